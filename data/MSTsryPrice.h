#pragma once

#include "data/DMSTsryPrice.h"
#include "data/MSTtable.h"

// The process prices by blade diameter of the SRY edition (TBLsryPrice). It is read and written through the
// shared operations only and has no backup block of its own: the edition's backup reads it through
// searchData.
class MSTsryPrice : public MSTtable<DMSTsryPrice> {
public:
    MSTsryPrice();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

private:
    using MSTtableBase::backUp;
};
