#pragma once

#include "data/DMSTversion.h"
#include "data/MSTtable.h"

// The version table TBLversion: one row, U_CODE 1, whose versionSerial is the
// number of the last schema step applied to the data.
class MSTversion : public MSTtable<DMSTversion> {
public:
    // The schema version of data this program creates or has migrated.
    static constexpr int kSchemaVersion = 78;

    MSTversion();
    static const MSTschema& tableSchema();

    // Creates the table when missing and loads its rows; an empty table gets the
    // version row (U_CODE 1, 78) when fillDefaults is true
    // (MSTtableBase::insertMissingDefaultRows).
    QUBRAresult checkTable(bool fillDefaults);
};
