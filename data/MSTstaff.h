#pragma once

#include "data/DMSTstaff.h"
#include "data/MSTtable.h"

// The staff table TBLstaff. Staff belong to a branch, are numbered within it and
// are never deleted, only marked retired.
class MSTstaff : public MSTtable<DMSTstaff> {
public:
    MSTstaff();
    static const MSTschema& tableSchema();

    // Creates the table when missing; with fillDefaults, every branch (closed ones
    // too, in the order of their number) that has no staff member, retired or not,
    // gets the default staff member "担当者" numbered 1, all or nothing (staff are
    // never deleted, so a branch without any was never given one). dat then holds the
    // last branch's search. A failure is returned, not reported.
    QUBRAresult checkTable(bool fillDefaults);

    QUBRAresult checkRows(bool fillDefaults) override;
    QUBRAresult findLackingRows(bool& lacking) override;

    // The staff of a branch into dat, working ones first, each by its number; then
    // (otherBranches) the staff of every other branch by branch number and number.
    void searchOfBranch(qint32 shitenU_CODE);
    // The staff of a branch into dat by number alone, retired ones in their place.
    void searchNumbered(qint32 shitenU_CODE);
    void searchOfOtherBranches(qint32 shitenU_CODE);
    // The staff of a branch (otherBranches: of every other branch) into dat, working ones
    // first, each by number and key.
    void searchRetiredLast(qint32 shitenU_CODE, bool otherBranches);
    QStringList checkedTables() const override;

private:
    // checkRows, or with `lacking` set where a branch has no staff member.
    QUBRAresult rowsOfBranches(bool fillDefaults, bool* lacking);
};
