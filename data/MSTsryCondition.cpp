/*
 * Maps the columns of TBLsryCondition to the fields of DMSTsryCondition and builds the schema from
 * which the table is created when missing.
 */
#include "data/MSTsryCondition.h"

namespace {

// The searches in the header name prodU_CODE, conditionNo, no and U_CODE in their SQL text, so a
// rename here must be repeated there.
const MSTcolumn<DMSTsryCondition> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTsryCondition::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTsryCondition::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTsryCondition::U_CODE},
    {"prodU_CODE", "integer", &DMSTsryCondition::prodU_CODE},
    {"conditionNo", "integer", &DMSTsryCondition::conditionNo},
    {"no", "integer", &DMSTsryCondition::no},
    {"name", "text", &DMSTsryCondition::name},
};

}  // namespace

const MSTschema& MSTsryCondition::tableSchema() {
    static const MSTschema schema("TBLsryCondition", kColumns, {}, {}, {});
    return schema;
}

MSTsryCondition::MSTsryCondition() : MSTtable(tableSchema(), kColumns) {}

void MSTsryCondition::checkTable() {
    createTable();
}
