#include "stats/WcalcCustU2.h"

#include <QCheckBox>
#include <QDate>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "stats/CategoryTableExport.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/CustomerTable.h"
#include "stats/WcalcCustU.h"

WcalcCustU2::WcalcCustU2(WcalcCustU* opener)
    : MultiMonthTableWindow(QStringLiteral("得意先別集計"),
                            {QStringLiteral("取引先ふりかな順でならべる"), QStringLiteral("売上金額順でならべる"),
                             QStringLiteral("粗利金額順でならべる")},
                            opener, [](const Inputs& in, CategoryTable& out) {
                                return CustomerTable::calculate(in.firstYM, in.months, in.sort, in.showAll, out);
                            }) {}

WcalcCustU2::~WcalcCustU2() = default;

QString WcalcCustU2::fileName(const CategoryTable& table) {
    return QStringLiteral("得意先別売上データ") +
           QUBRAformat::date(QDate(table.year(), table.month(), 1), u"yyyy-MM-dd") + QStringLiteral(".txt");
}

QStringList WcalcCustU2::fileLines(const CategoryTable& table) {
    return CategoryTableExport::lines(table, false);
}

bool WcalcCustU2::showAll() const {
    const auto* opener = qobject_cast<const WcalcCustU*>(opener_.data());
    return opener && opener->CBdispAllCust->isChecked();
}

void WcalcCustU2::execSave() {
    if (const QUBRAresult written = CategoryTableExport::write(fileName(table()), fileLines(table()));
        written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcCustU2::execPrint() {
    hide();
    CategoryTablePrintLayout::customers(table(), QUBRAtoday()).exec();
    if (opener_) show();
}
