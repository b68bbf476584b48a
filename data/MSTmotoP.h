#pragma once

#include "data/DMSTmotoP.h"
#include "data/MSTtable.h"

// The stock ledger table TBLmotoP: per product, branch and month at most one row.
class MSTmotoP : public MSTtable<DMSTmotoP> {
public:
    MSTmotoP();
    static const MSTschema& tableSchema();

    // Creates the table and whichever of its two indexes are missing; never adds rows.
    void checkTable();
};
