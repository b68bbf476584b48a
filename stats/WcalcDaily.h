#pragma once

#include <memory>

#include "controls/ReportWindowFrame.h"
#include "stats/DailySums.h"

class EFnumINT;
class QLabel;
class QPushButton;
class QUBRAlistBox;

// 日次集計: a month's sales, gross profit and rate day by day, the 1st to the 17th in the
// left list and the 18th to the month's end in the right, with the month's totals under
// the right list. A run (on the job runner, "計算中" showing meanwhile) first holds the
// fields to 2000 .. 2099 and 1 .. 12 and keeps them as the working month, so the figures
// are those of the month the fields show; a field left is held and kept the same way.
// It prints nothing.
class WcalcDaily : public ReportWindowFrame {
    Q_OBJECT

public:
    WcalcDaily();
    ~WcalcDaily() override;

    // Opens the window in the application object's slot and starts it, or brings the
    // open one forward.
    static WcalcDaily* open();
    // Shows the window, calculates the month in the fields and focuses the month.
    void start();

    EFnumINT* EFyear;
    EFnumINT* EFmonth;
    QPushButton* PBbefore;
    QPushButton* PBnext;
    QLabel* STmsgInCalc;
    QUBRAlistBox* LBlist1;
    QUBRAlistBox* LBlist2;
    QLabel* STsell;
    QLabel* STprofit;
    QLabel* STrate;

protected:
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override { return false; }

private:
    std::shared_ptr<DailySums::Month> running_;
};
