#pragma once

#include "data/DMSTmotoPfirst.h"
#include "data/MSTtable.h"

// The opening-stock table TBLmotoPfirst: per product and branch one row, kept so
// by its writers (readers take the first row by U_CODE).
class MSTmotoPfirst : public MSTtable<DMSTmotoPfirst> {
public:
    MSTmotoPfirst();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();
};
