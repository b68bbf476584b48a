#include "stats/WcalcCatProdU2.h"

#include <QComboBox>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAexportWriter.h"
#include "stats/CategoryTableExport.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/WcalcCatProdU.h"

WcalcCatProdU2::WcalcCatProdU2(WcalcCatProdU* opener)
    : MultiMonthTableWindow(QStringLiteral("商品分類別集計"),
                            {QStringLiteral("商品分類順でならべる"), QStringLiteral("売上金額順でならべる"),
                             QStringLiteral("粗利金額順でならべる"), QStringLiteral("数量順でならべる")},
                            opener, [](const Inputs& in, CategoryTable& out) {
                                return CategoryTable::calculate(in.firstYM, in.months, in.sort, out);
                            }) {
    PMmonthCount->setToolTip(QStringLiteral(
        "一ヶ月だけの印刷は一ページを二列に分けて効率よく印刷しますので，A4/B5 縦がお勧めです。"));
}

WcalcCatProdU2::~WcalcCatProdU2() = default;

void WcalcCatProdU2::execSave() {
    if (const QUBRAresult written = CategoryTableExport::write(table()); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcCatProdU2::execPrint() {
    hide();
    CategoryTablePrintLayout(table(), QUBRAtoday()).exec();
    if (opener_) show();
}
