#pragma once

#include "data/DMSTunit.h"
#include "data/MSTtable.h"

// The unit table TBLunit (台, 個, m, Kg, …).
class MSTunit : public MSTtable<DMSTunit> {
public:
    MSTunit();
    static const MSTschema& tableSchema();

    // Creates the table when missing and loads it in key order; an empty table gets
    // the 19 default units when fillDefaults is true.
    QUBRAresult checkTable(bool fillDefaults);
};
