/*
 * Maps the columns of TBLsryProcessName to the fields of DMSTsryProcessName and builds the schema
 * from which the table is created when missing.
 */
#include "data/MSTsryProcessName.h"

namespace {

// searchProcesses compares prodU_CODE and the three condition columns with "=", so a row with a
// null in one of them is not found by it.
const MSTcolumn<DMSTsryProcessName> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTsryProcessName::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTsryProcessName::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTsryProcessName::U_CODE},
    {"prodU_CODE", "integer", &DMSTsryProcessName::prodU_CODE},
    {"condition1U_CODE", "integer", &DMSTsryProcessName::condition1U_CODE},
    {"condition2U_CODE", "integer", &DMSTsryProcessName::condition2U_CODE},
    {"condition3U_CODE", "integer", &DMSTsryProcessName::condition3U_CODE},
    {"no", "integer", &DMSTsryProcessName::no},
    {"name", "text", &DMSTsryProcessName::name},
};

}  // namespace

const MSTschema& MSTsryProcessName::tableSchema() {
    static const MSTschema schema("TBLsryProcessName", kColumns, {}, {}, {});
    return schema;
}

MSTsryProcessName::MSTsryProcessName() : MSTtable(tableSchema(), kColumns) {}

void MSTsryProcessName::checkTable() {
    createTable();
}
