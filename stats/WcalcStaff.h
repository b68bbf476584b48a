#pragma once

#include "controls/ReportWindowFrame.h"

class EFnumINT;
class LBqueryList;
class QComboBox;
class QLabel;

// 担当者別集計: for a period of slip dates and one slip kind, every staff member's amount
// and gross profit as first and as second member under a split rule, the period's
// totals, and the slips of the member selected; a double-click opens the slip.
class WcalcStaff : public ReportWindowFrame {
    Q_OBJECT

public:
    WcalcStaff();
    ~WcalcStaff() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WcalcStaff* open();

    LBqueryList* LBlistStaff;
    LBqueryList* LBlistDetail;
    EFdate* EFdateStart;
    EFdate* EFdateEnd;
    QComboBox* PMcondition;
    EFnumINT* EFratio;
    QLabel* STcond1;
    QLabel* STcond2;
    QComboBox* PMcondition2;
    QPushButton* PBexecCalc;
    QLabel* STinfo;

    // The slip kind of the last slip list loaded; its double-click opens slips of it.
    int DenCat = 0;

protected:
    void load() override;
    bool printable() const override { return false; }
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Conditions {
        QDate first, last;
        int rule = 0, ratio = 0, kind = 0;
    };
    // The conditions as the fields show them; none (the focus moved to the field at
    // fault) when they cannot be used.
    std::optional<Conditions> conditions();
    void PMcondition_Change(int index);
    void LBlistStaff_Change();
    void LBlistDetail_DoubleClick();
};
