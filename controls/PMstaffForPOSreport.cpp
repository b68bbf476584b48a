/*
 * Refills the filter at each opening, in a fixed order: the total row, the working branch, then
 * the others. addStaff() searches and adds in one step, so its two calls alone set the group
 * order.
 */
#include "controls/PMstaffForPOSreport.h"

PMstaffForPOSreport::PMstaffForPOSreport(QWidget* parent) : PMcodeList(parent) {}

void PMstaffForPOSreport::addStaff(bool otherBranches) {
    MSTstaff_.searchRetiredLast(workingShiten_, otherBranches);
    for (int i = 0; i < MSTstaff_.recordCount; ++i) {
        const DMSTstaff& s = MSTstaff_.dat[i];
        addCodeRow(s.U_CODE, s.Name + QStringLiteral(" のみ") +
                                 (s.FLGretire ? QStringLiteral("【退職】 ") : QString()));
    }
}

void PMstaffForPOSreport::Event_Open() {
    opened_ = true;
    INTdataCount = 0;
    U_CODE.clear();
    clear();
    addCodeRow(0, QStringLiteral("総合計"));
    addStaff(false);
    addStaff(true);
    setValue(0);
}
