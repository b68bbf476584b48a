#include "stats/WcalcProdU2.h"

#include <QCheckBox>

#include "controls/PMcatProd2.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "stats/ProductTableExport.h"
#include "stats/ProductTablePrintLayout.h"
#include "stats/WcalcProdU.h"

WcalcProdU2::WcalcProdU2(WcalcProdU* opener)
    : MultiMonthStatsWindow(QStringLiteral("商品別集計"), QStringLiteral("商品マスタ順でならべる"), opener),
      monthly_(opener) {}

WcalcProdU2::~WcalcProdU2() = default;

void WcalcProdU2::takeChoices(int firstYM, int months, int sort) {
    ProductTable c;
    c.firstYM = firstYM;
    c.months = months;
    c.sort = sort;
    if (monthly_) {
        c.category = monthly_->PMcatProdForChice->getValue();
        c.categoryName = monthly_->PMcatProdForChice->currentText();
        c.allProducts = monthly_->CBdispAllProd->isChecked();
    }
    choice_ = c;
}

QUBRAjobRunner::Work WcalcProdU2::work() {
    auto result = std::make_shared<ProductTable>();
    running_ = result;
    return [result, choice = choice_](QUBRAjobContext&) {
        // A failure is told once, on the window's thread, after the rollback.
        QUBRAsilenceErrors quiet;
        return ProductTable::calculate(choice, *result);
    };
}

void WcalcProdU2::keepResult() {
    const auto result = std::move(running_);
    table_ = *result;
}

void WcalcProdU2::execSave() {
    if (const QUBRAresult written = ProductTableExport::write(table_); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcProdU2::printTable() {
    ProductTablePrintLayout(table_, QUBRAtoday()).exec();
}
