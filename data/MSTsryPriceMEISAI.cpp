/*
 * Maps the columns of TBLsryPriceMEISAI to the fields of DMSTsryPriceMEISAI and builds the one
 * schema used both by the constructor and for creating the table.
 */
#include "data/MSTsryPriceMEISAI.h"

namespace {

// Creation acts only on a missing table, so a column added here reaches an existing database only
// through a migration step as well.
const MSTcolumn<DMSTsryPriceMEISAI> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTsryPriceMEISAI::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTsryPriceMEISAI::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTsryPriceMEISAI::U_CODE},
    {"U_U_CODE", "integer", &DMSTsryPriceMEISAI::U_U_CODE},
    {"prodU_CODE", "integer", &DMSTsryPriceMEISAI::prodU_CODE},
    {"condition1U_CODE", "integer", &DMSTsryPriceMEISAI::condition1U_CODE},
    {"condition2U_CODE", "integer", &DMSTsryPriceMEISAI::condition2U_CODE},
    {"condition3U_CODE", "integer", &DMSTsryPriceMEISAI::condition3U_CODE},
    {"hakei", "double", &DMSTsryPriceMEISAI::hakei},
    {"tankaNC", "double", &DMSTsryPriceMEISAI::tankaNC},
    {"tankaHAND", "double", &DMSTsryPriceMEISAI::tankaHAND},
    {"rate", "double", &DMSTsryPriceMEISAI::rate},
    {"price", "double", &DMSTsryPriceMEISAI::price},
};

}  // namespace

const MSTschema& MSTsryPriceMEISAI::tableSchema() {
    // Built on the first call and then shared by every instance; the last two empty lists mean no
    // default rows and no backup columns.
    static const MSTschema schema("TBLsryPriceMEISAI", kColumns, {}, {}, {});
    return schema;
}

MSTsryPriceMEISAI::MSTsryPriceMEISAI() : MSTtable(tableSchema(), kColumns) {}

void MSTsryPriceMEISAI::checkTable() {
    createTable();
}
