/*
 * Declares the version table and its single default row, and leaves creating, filling and loading
 * it to the table base class.
 */
#include "data/MSTversion.h"

namespace {

const MSTcolumn<DMSTversion> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTversion::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTversion::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTversion::U_CODE},
    {"versionSerial", "integer", &DMSTversion::versionSerial},
    {"STRpassword", "text", &DMSTversion::STRpassword},
};

// The 78 is text inside the SQL values and does not follow kSchemaVersion, which is also 78; a new
// schema number has to be entered in both.
const MSTdefaultRow kDefaults[] = {{"versionSerial,STRpassword", "'78',''"}};

const MSTbackupColumn kBackup[] = {
    {"DATEcreate"}, {"DATEmodify"}, {"U_CODE"}, {"versionSerial"}, {"STRpassword"}};

}  // namespace

const MSTschema& MSTversion::tableSchema() {
    static const MSTschema schema("TBLversion", kColumns, {}, kDefaults, kBackup);
    return schema;
}

MSTversion::MSTversion() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTversion::checkTable(bool fillDefaults) {
    return checkTableWithDefaults(fillDefaults);
}
