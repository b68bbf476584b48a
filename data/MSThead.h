#pragma once

#include "data/DMSThead.h"
#include "data/MSTtable.h"

// The slip header table TBLhead: one row per slip of every kind, with its eight
// indexes. The slip's lines are in TBLmeisai under U_U_CODE = the header's U_CODE.
class MSThead : public MSTtable<DMSThead> {
public:
    MSThead();
    static const MSTschema& tableSchema();

    // Creates the table and whichever of its indexes are missing; never adds rows.
    void checkTable();

    // Counts one print run of the slip: printNo rises by one in one statement (a
    // slip never printed has NULL there), so two workstations printing at once
    // both count. True when the statement failed.
    bool LIBcountPrintRun(qint32 headU_CODE);
};
