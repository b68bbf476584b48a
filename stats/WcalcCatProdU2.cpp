#include "stats/WcalcCatProdU2.h"

#include <QComboBox>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "stats/CategoryTableExport.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/WcalcCatProdU.h"

WcalcCatProdU2::WcalcCatProdU2(WcalcCatProdU* opener)
    : MultiMonthStatsWindow(QStringLiteral("商品分類別集計"), QStringLiteral("商品分類順でならべる"), opener) {
    PMmonthCount->setToolTip(QStringLiteral(
        "一ヶ月だけの印刷は一ページを二列に分けて効率よく印刷しますので，A4/B5 縦がお勧めです。"));
}

WcalcCatProdU2::~WcalcCatProdU2() = default;

void WcalcCatProdU2::takeChoices(int firstYM, int months, int sort) {
    inputs_ = {firstYM, months, sort};
}

QUBRAjobRunner::Work WcalcCatProdU2::work() {
    auto result = std::make_shared<CategoryTable>();
    running_ = result;
    return [result, in = inputs_](QUBRAjobContext&) {
        // A failure is told once, on the window's thread, after the rollback.
        QUBRAsilenceErrors quiet;
        return CategoryTable::calculate(in.firstYM, in.months, in.sort, *result);
    };
}

void WcalcCatProdU2::keepResult() {
    const auto result = std::move(running_);
    table_ = *result;
}

void WcalcCatProdU2::execSave() {
    if (const QUBRAresult written = CategoryTableExport::write(table_); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcCatProdU2::printTable() {
    CategoryTablePrintLayout(table_, QUBRAtoday()).exec();
}
