/*
 * Builds, saves and prints the product table over several months, using the filters of the monthly
 * window that opened it. takeChoices gathers the settings into choice_, and work hands the job a
 * copy of them, so takeChoices has to run first.
 */
#include "stats/WcalcProdU2.h"

#include <QCheckBox>

#include "controls/PMcatProd2.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAexportWriter.h"
#include "stats/ProductTableExport.h"
#include "stats/ProductTablePrintLayout.h"
#include "stats/WcalcProdU.h"

WcalcProdU2::WcalcProdU2(WcalcProdU* opener)
    : MultiMonthStatsTable(QStringLiteral("商品別集計"), QStringLiteral("商品マスタ順でならべる"), opener),
      monthly_(opener) {}

WcalcProdU2::~WcalcProdU2() = default;

void WcalcProdU2::takeChoices() {
    ProductTable c;
    c.firstYM = choice().firstYM;
    c.months = choice().months;
    c.sort = choice().sort;
    // monthly_ is a QPointer and turns null once the opener is destroyed; the category and
    // all-products fields then keep ProductTable's defaults.
    if (monthly_) {
        c.category = monthly_->PMcatProdForChice->getValue();
        c.categoryName = monthly_->PMcatProdForChice->currentText();
        c.allProducts = monthly_->CBdispAllProd->isChecked();
    }
    choice_ = c;
}

QUBRAjobRunner::Work WcalcProdU2::work() {
    return tableWork([choice = choice_](ProductTable& out) { return ProductTable::calculate(choice, out); });
}

void WcalcProdU2::execSave() {
    // Only a failed write brings up a message here.
    if (const QUBRAresult written = ProductTableExport::write(table()); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}

void WcalcProdU2::printTable() {
    ProductTablePrintLayout(table(), QUBRAtoday()).exec();
}
