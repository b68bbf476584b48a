/*
 * Refills the popup at each opening. addStaff() adds whatever the last search left in the shared
 * MSTstaff_, so it must follow each search before the next one starts.
 */
#include "controls/PMstaff.h"

PMstaff::PMstaff(QWidget* parent) : PMcodeList(parent) {}

void PMstaff::addStaff() {
    for (int i = 0; i < MSTstaff_.recordCount; ++i) {
        const DMSTstaff& s = MSTstaff_.dat[i];
        addCodeRow(s.U_CODE, s.FLGretire ? QStringLiteral("【退職】 ") + s.Name : s.Name);
    }
}

void PMstaff::Event_Open() {
    opened_ = true;
    INTdataCount = 0;
    U_CODE.clear();
    clear();
    addCodeRow(0, QStringLiteral("(なし)"));
    MSTstaff_.searchOfBranch(workingShiten_);
    addStaff();
    MSTstaff_.searchOfOtherBranches(workingShiten_);
    addStaff();
    setValue(0);
}
