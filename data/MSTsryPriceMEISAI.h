#pragma once

#include "data/DMSTsryPriceMEISAI.h"
#include "data/MSTtable.h"

// The price decisions of slip lines in the SRY edition (TBLsryPriceMEISAI). It is read and written through
// the shared operations only and has no backup block of its own: the edition's backup reads it through
// searchData.
class MSTsryPriceMEISAI : public MSTtable<DMSTsryPriceMEISAI> {
public:
    MSTsryPriceMEISAI();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

private:
    using MSTtableBase::backUp;
};
