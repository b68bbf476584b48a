/*
 * Declares the columns, default rows and backup order of TBLcatMoney and builds the schema and the
 * table object from them.
 */
#include "data/MSTcatMoney.h"

namespace {

const MSTcolumn<DMSTcatMoney> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTcatMoney::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTcatMoney::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTcatMoney::U_CODE},
    {"name", "text", &DMSTcatMoney::name},
};

// Each value is SQL text that carries its own quotes; the other columns are not named and get
// nothing from here.
const MSTdefaultRow kDefaults[] = {
    {"name", "'現金'"},     {"name", "'小切手'"},     {"name", "'振込'"},     {"name", "'手形'"},
    {"name", "'相殺'"},     {"name", "'振込手数料'"}, {"name", "'商品値引'"}, {"name", "'入金値引'"},
    {"name", "'支払値引'"}, {"name", "'送料'"},
};

const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"}, {"U_CODE"}, {"Name"}};

}  // namespace

const MSTschema& MSTcatMoney::tableSchema() {
    // Built on the first call and shared from then on.
    static const MSTschema schema("TBLcatMoney", kColumns, {}, kDefaults, kBackup);
    return schema;
}

MSTcatMoney::MSTcatMoney() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTcatMoney::checkTable(bool fillDefaults) {
    return checkTableWithDefaults(fillDefaults);
}
