#pragma once

#include "controls/ReportWindowFrame.h"

class EFnumINT;
class QProgressBar;
class QPushButton;
class QUBRAlistBox;

// A statistics window of one month: the year and month with their steps, "計算" and the
// busy indicator, where every monthly statistics window has them; the window adds its
// lists below.
class MonthStatsWindow : public ReportWindowFrame {
    Q_OBJECT

public:
    EFnumINT* EFyear;
    EFnumINT* EFmonth;
    QPushButton* PBbefore;
    QPushButton* PBnext;
    QPushButton* PBexecCalc;
    QProgressBar* PW01;

protected:
    explicit MonthStatsWindow(const Config& config, QWidget* parent = nullptr);
    // Escape in `list` clears its selection and puts the cursor into the month field; the
    // key still goes on to the list.
    void escapeToMonth(QUBRAlistBox* list);
};
