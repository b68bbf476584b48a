#pragma once

#include "data/DMSTsryCondition.h"
#include "data/MSTtable.h"

// The price conditions of the SRY edition (TBLsryCondition). It is read and written through the shared
// operations only and has no backup block of its own: the edition's backup reads it through searchData.
class MSTsryCondition : public MSTtable<DMSTsryCondition> {
public:
    MSTsryCondition();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

private:
    using MSTtableBase::backUp;
};
