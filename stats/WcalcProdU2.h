#pragma once

#include "stats/MultiMonthStatsWindow.h"
#include "stats/ProductTable.h"

class WcalcProdU;

// 商品別集計 over several months: the products' table from the start month of the
// monthly product window that opened it, of that window's category and all-products
// choice as the run begins.
class WcalcProdU2 : public MultiMonthStatsTable<ProductTable> {
    Q_OBJECT

public:
    explicit WcalcProdU2(WcalcProdU* opener);
    ~WcalcProdU2() override;

protected:
    QUBRAjobRunner::Work work() override;
    void takeChoices() override;
    void execSave() override;
    void printTable() override;

private:
    QPointer<WcalcProdU> monthly_;
    ProductTable choice_;
};
