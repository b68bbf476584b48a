#pragma once

#include "data/DMSTsryPriceMEISAIreal.h"
#include "data/MSTtable.h"

// The per-process prices of slip lines in the SRY edition (TBLsryPriceMEISAIreal). It is read and written
// through the shared operations only and has no backup block of its own: the edition's backup reads it
// through searchData.
class MSTsryPriceMEISAIreal : public MSTtable<DMSTsryPriceMEISAIreal> {
public:
    MSTsryPriceMEISAIreal();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

private:
    using MSTtableBase::backUp;
};
