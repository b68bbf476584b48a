#pragma once

#include "stats/CategoryMonthWindow.h"

// 仕入先別集計: one month's purchases of every supplier, dated and kinded by the slip
// headers, with the month's total. It prints nothing.
class WcalcCustS : public CategoryMonthWindow {
    Q_OBJECT

public:
    WcalcCustS();
    ~WcalcCustS() override;

    // Opens the window in the application object's slot and starts it, or brings the
    // open one forward.
    static WcalcCustS* open();
    // The working month into the fields, and its calculation.
    void start();

protected:
    Reader reader() const override;
    void LBlist_doneLoadData() override;
    bool printable() const override { return false; }
};
