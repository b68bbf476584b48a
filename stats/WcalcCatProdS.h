#pragma once

#include "stats/CategoryMonthWindow.h"

// 商品分類別集計（仕入）: one month's purchases per product category, dated and kinded by
// their slip headers, with the month's total. It prints nothing.
class WcalcCatProdS : public CategoryMonthWindow {
    Q_OBJECT

public:
    WcalcCatProdS();
    ~WcalcCatProdS() override;

    // Opens the window in the application object's slot and starts it, or brings the
    // open one forward.
    static WcalcCatProdS* open();
    // The working month into the fields, and its calculation.
    void start();

protected:
    Reader reader() const override;
    void LBlist_doneLoadData() override;
    bool printable() const override { return false; }
};
