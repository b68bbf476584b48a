#include "data/MSTmotoP.h"

#include "data/MSTcolumnNames.h"

namespace {

const MSTcolumn<DMSTmotoP> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTmotoP::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTmotoP::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTmotoP::U_CODE},
    {"prodU_CODE", "integer", &DMSTmotoP::prodU_CODE},
    {"shitenU_CODE", "integer", &DMSTmotoP::shitenU_CODE},
    {"targetYM", "integer", &DMSTmotoP::targetYM},
    {"beforeCount", "integer", &DMSTmotoP::beforeCount},
    {"beforeRepair", "integer", &DMSTmotoP::beforeRepair},
    {"beforeReal", "integer", &DMSTmotoP::beforeReal},
    {"FLGbeforeRepair", "boolean", &DMSTmotoP::FLGbeforeRepair},
    {"inNo", "integer", &DMSTmotoP::inNo},
    {"outNo", "integer", &DMSTmotoP::outNo},
    {"total", "integer", &DMSTmotoP::total},
};

// The slip lines' product index has this name already; in the local file, where
// index names are global, this table's index needs a name of its own.
const MSTindexDef kIndexes[] = {{"IDX_PRODU_CODE", "prodU_CODE", "IDX_MOTOP_PRODU_CODE"},
                                {"IDX_TARGETYM", "targetYM"},
                                // Each product's latest month on or before a chosen one, and that
                                // month's rows (the stock list).
                                {"IDX_MOTOP_PRODYM", "prodU_CODE,targetYM"}};

// beforeReal came last to the table and stands last in the block.
const MSTbackupColumn kBackup[] = {{"DATEcreate"},      {"DATEmodify"}, {"U_CODE"},      {"prodU_CODE"},
                                   {"shitenU_CODE"},    {"targetYM"},   {"beforeCount"}, {"beforeRepair"},
                                   {"FLGbeforeRepair"}, {"inNo"},       {"outNo"},       {"total"},
                                   {"beforeReal"}};

}  // namespace

const MSTschema& MSTmotoP::tableSchema() {
    static const MSTschema schema("TBLmotoP", kColumns, kIndexes, {}, kBackup);
    return schema;
}

MSTmotoP::MSTmotoP() : MSTtable(tableSchema(), kColumns) {}

QStringList MSTcolumnNames(const MSTfields<DMSTmotoP>& fields) {
    return MSTnamesOf<DMSTmotoP>(kColumns, fields);
}

void MSTmotoP::checkTable() {
    createTable();
}
