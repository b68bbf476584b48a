#include "data/MSTsryPrice.h"

#include "data/MSTcolumnNames.h"

namespace {

const MSTcolumn<DMSTsryPrice> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTsryPrice::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTsryPrice::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTsryPrice::U_CODE},
    {"processNameU_CODE", "integer", &DMSTsryPrice::processNameU_CODE},
    {"prodU_CODE", "integer", &DMSTsryPrice::prodU_CODE},
    {"hakei", "double", &DMSTsryPrice::hakei},
    {"price", "double", &DMSTsryPrice::price},
};

}  // namespace

const MSTschema& MSTsryPrice::tableSchema() {
    static const MSTschema schema("TBLsryPrice", kColumns, {}, {}, {});
    return schema;
}

MSTsryPrice::MSTsryPrice() : MSTtable(tableSchema(), kColumns) {}

void MSTsryPrice::checkTable() {
    createTable();
}

QStringList MSTcolumnNames(const MSTfields<DMSTsryPrice>& fields) {
    return MSTnamesOf<DMSTsryPrice>(kColumns, fields);
}
