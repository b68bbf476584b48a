/*
 * Calculates the customer table over several months and saves or prints it. takeChoices() has to
 * run before work(), which passes on the showAll_ stored there.
 */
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
    : MultiMonthStatsTable(QStringLiteral("得意先別集計"), QStringLiteral("取引先ふりかな順でならべる"), opener,
                            false),
      monthly_(opener) {}

WcalcCustU2::~WcalcCustU2() = default;

// Name and lines depend on the table alone, so both can be had without a window.
QString WcalcCustU2::fileName(const CategoryTable& table) {
    return QStringLiteral("得意先別売上データ") +
           QUBRAformat::date(QDate(table.year(), table.month(), 1), u"yyyy-MM-dd") + QStringLiteral(".txt");
}

QStringList WcalcCustU2::fileLines(const CategoryTable& table) {
    return CategoryTableExport::lines(table, QString(), false);
}

// monthly_ is a QPointer and turns null once the opener is destroyed; the choice is then false,
// which lists only customers with figures.
void WcalcCustU2::takeChoices() {
    showAll_ = monthly_ && monthly_->CBdispAllCust->isChecked();
}

// Both choices are copied, so the calculation reads no member of the window while it runs.
QUBRAjobRunner::Work WcalcCustU2::work() {
    return tableWork([in = choice(), all = showAll_](CategoryTable& out) {
        return CustomerTable::calculate(in.firstYM, in.months, in.sort, all, out);
    });
}

void WcalcCustU2::execSave() {
    if (const QUBRAresult written = CategoryTableExport::write(fileName(table()), fileLines(table()));
        written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcCustU2::printTable() {
    CategoryTablePrintLayout::customers(table(), QUBRAtoday()).exec();
}
