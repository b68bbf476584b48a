#pragma once

#include "controls/PMcodeList.h"
#include "data/MSTstaff.h"

// The staff filter of the register report: "総合計" (every member, 0), then each member
// of the working branch and then of the other branches as "name のみ", retired members
// last within each group and marked "【退職】 ".
class PMstaffForPOSreport : public PMcodeList {
    Q_OBJECT

public:
    explicit PMstaffForPOSreport(QWidget* parent = nullptr);

    // The workstation's working branch; set it before the popup opens.
    void setWorkingShiten(int shitenU_CODE) { workingShiten_ = shitenU_CODE; }

    void Event_Open() override;

private:
    void addStaff(bool otherBranches);

    MSTstaff MSTstaff_;
    int workingShiten_ = 0;
};
