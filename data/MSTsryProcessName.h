#pragma once

#include "data/DMSTsryProcessName.h"
#include "data/MSTtable.h"

// The process names of the SRY edition (TBLsryProcessName). It is read and written through the shared
// operations only and has no backup block of its own: the edition's backup reads it through searchData.
class MSTsryProcessName : public MSTtable<DMSTsryProcessName> {
public:
    MSTsryProcessName();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

private:
    using MSTtableBase::backUp;
};
