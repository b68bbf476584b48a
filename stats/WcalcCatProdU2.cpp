/*
 * Calculates, saves and prints the category table for several months; work() fills the table
 * through the base class, and the other two methods read it from there.
 */
#include "stats/WcalcCatProdU2.h"

#include <QComboBox>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAexportWriter.h"
#include "stats/CategoryTableExport.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/WcalcCatProdU.h"

WcalcCatProdU2::WcalcCatProdU2(WcalcCatProdU* opener)
    : MultiMonthStatsTable(QStringLiteral("商品分類別集計"), QStringLiteral("商品分類順でならべる"), opener) {
    PMmonthCount->setToolTip(QStringLiteral(
        "一ヶ月だけの印刷は一ページを二列に分けて効率よく印刷しますので，A4/B5 縦がお勧めです。"));
}

WcalcCatProdU2::~WcalcCatProdU2() = default;

// The choices are copied into the job as it is built, so changing the fields during a run does not
// affect it.
QUBRAjobRunner::Work WcalcCatProdU2::work() {
    return tableWork([in = choice()](CategoryTable& out) {
        return CategoryTable::calculate(in.firstYM, in.months, in.sort, out);
    });
}

// Only a failed write is told; success passes without a message here.
void WcalcCatProdU2::execSave() {
    if (const QUBRAresult written = CategoryTableExport::write(table()); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcCatProdU2::printTable() {
    CategoryTablePrintLayout(table(), QUBRAtoday()).exec();
}
