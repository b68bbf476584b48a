#pragma once

#include "stats/CategoryTable.h"
#include "stats/MultiMonthStatsWindow.h"

class WcalcCatProdU;

// 商品分類別集計 over several months: the categories' table from the start month of the
// monthly category window that opened it.
class WcalcCatProdU2 : public MultiMonthStatsTable<CategoryTable> {
    Q_OBJECT

public:
    explicit WcalcCatProdU2(WcalcCatProdU* opener);
    ~WcalcCatProdU2() override;

protected:
    QUBRAjobRunner::Work work() override;
    void execSave() override;
    void printTable() override;
};
