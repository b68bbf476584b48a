#pragma once

#include "stats/MultiMonthTableWindow.h"

class WcalcCatProdU;

// 商品分類別集計 over several months: the multi-month table of the product categories from
// the start month of the monthly category window that opened it. It closes with its
// opener.
class WcalcCatProdU2 : public MultiMonthTableWindow {
    Q_OBJECT

public:
    explicit WcalcCatProdU2(WcalcCatProdU* opener);
    ~WcalcCatProdU2() override;

protected:
    void execSave() override;
    void execPrint() override;
};
