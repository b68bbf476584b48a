#pragma once

#include <QPointer>

#include "stats/CategoryMonthWindow.h"

class WcalcCatProdU2;

// 商品分類別集計: one month's sales, gross profit and rate per product category with the
// month's totals. "印刷" opens the multi-month table of the categories from the month
// the fields name; it closes with this window.
class WcalcCatProdU : public CategoryMonthWindow {
    Q_OBJECT

public:
    WcalcCatProdU();
    ~WcalcCatProdU() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WcalcCatProdU* open();

    // The multi-month window while it is open.
    WcalcCatProdU2* multiMonth() const;

protected:
    void showEvent(QShowEvent* event) override;
    Reader reader() const override;
    void LBlist_doneLoadData() override;
    bool printable() const override;
    void printList() override;

private:
    void Event_Open();

    bool opened_ = false;
};
