#pragma once

#include "data/MSTstaff.h"
#include "controls/PMcodeList.h"

// The staff popup: "(なし)", then the working branch's staff (active first), then the
// staff of every other branch in branch order. Retired members carry "【退職】 ".
class PMstaff : public PMcodeList {
    Q_OBJECT

public:
    explicit PMstaff(QWidget* parent = nullptr);

    // The workstation's working branch (shitenU_CODE of the machine defaults); set it
    // before the popup opens.
    void setWorkingShiten(int shitenU_CODE) { workingShiten_ = shitenU_CODE; }

    void Event_Open() override;

private:
    void addStaff();

    MSTstaff MSTstaff_;
    int workingShiten_ = 0;
};
