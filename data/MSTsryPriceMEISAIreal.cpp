/*
 * Maps the columns of TBLsryPriceMEISAIreal to the fields of DMSTsryPriceMEISAIreal and supplies
 * the schema from which the table is created when missing.
 */
#include "data/MSTsryPriceMEISAIreal.h"

namespace {

const MSTcolumn<DMSTsryPriceMEISAIreal> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTsryPriceMEISAIreal::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTsryPriceMEISAIreal::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTsryPriceMEISAIreal::U_CODE},
    {"U_U_CODE", "integer", &DMSTsryPriceMEISAIreal::U_U_CODE},
    {"processU_CODE", "integer", &DMSTsryPriceMEISAIreal::processU_CODE},
    {"tankaType", "integer", &DMSTsryPriceMEISAIreal::tankaType},
    {"price", "double", &DMSTsryPriceMEISAIreal::price},
};

}  // namespace

const MSTschema& MSTsryPriceMEISAIreal::tableSchema() {
    // A function-local static, so the schema is built once, on first use, and the returned
    // reference stays valid for later callers.
    static const MSTschema schema("TBLsryPriceMEISAIreal", kColumns, {}, {}, {});
    return schema;
}

MSTsryPriceMEISAIreal::MSTsryPriceMEISAIreal() : MSTtable(tableSchema(), kColumns) {}

void MSTsryPriceMEISAIreal::checkTable() {
    createTable();
}
