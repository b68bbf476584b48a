#pragma once

#include <memory>

#include "stats/MultiMonthStatsWindow.h"
#include "stats/ProductTable.h"

class WcalcProdU;

// 商品別集計 over several months: the products' table from the start month of the
// monthly product window that opened it, of that window's category and all-products
// choice as the run begins.
class WcalcProdU2 : public MultiMonthStatsWindow {
    Q_OBJECT

public:
    explicit WcalcProdU2(WcalcProdU* opener);
    ~WcalcProdU2() override;

    // The table of the last run that ended.
    const ProductTable& table() const { return table_; }

protected:
    QUBRAjobRunner::Work work() override;
    void takeChoices(int firstYM, int months, int sort) override;
    void keepResult() override;
    void execSave() override;
    void printTable() override;

private:
    QPointer<WcalcProdU> monthly_;
    ProductTable choice_;
    std::shared_ptr<ProductTable> running_;
    ProductTable table_;
};
