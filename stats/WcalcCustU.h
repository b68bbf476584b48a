#pragma once

#include <QPointer>

#include "stats/CategoryMonthWindow.h"

class QCheckBox;
class WcalcCustU2;

// 得意先別集計: one month's sales, gross profit and rate per sales customer with the
// month's totals; only the customers with figures in the month unless "全顧客表示" is
// ticked for the next run. "印刷" opens the multi-month customer table from the month
// the fields name; it closes with this window.
class WcalcCustU : public CategoryMonthWindow {
    Q_OBJECT

public:
    WcalcCustU();
    ~WcalcCustU() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WcalcCustU* open();
    // The multi-month window while it is open.
    WcalcCustU2* multiMonth() const;

    QCheckBox* CBdispAllCust;

protected:
    void showEvent(QShowEvent* event) override;
    Reader reader() const override;
    void LBlist_doneLoadData() override;
    bool printable() const override;
    void printList() override;

private:
    bool opened_ = false;
};
