/*
 * Declares the columns, default rows and backup order of TBLcatProd and builds the schema and the
 * table object from them.
 */
#include "data/MSTcatProd.h"

namespace {

const MSTcolumn<DMSTcatProd> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTcatProd::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTcatProd::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTcatProd::U_CODE},
    {"no", "integer", &DMSTcatProd::No},
    {"name", "text", &DMSTcatProd::Name},
    {"FLGnoRakuten", "boolean", &DMSTcatProd::FLGnoRakuten},
};

// Names and values pair by position: in the second row '99' goes to no and 'その他' to name. A column
// added to one list needs its value in the other.
const MSTdefaultRow kDefaults[] = {{"no,name", "'1','通常商品'"}, {"no,name", "'99','その他'"}};

const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"}, {"U_CODE"},
                                   {"no"},         {"Name"},       {"FLGnoRakuten"}};

}  // namespace

const MSTschema& MSTcatProd::tableSchema() {
    static const MSTschema schema("TBLcatProd", kColumns, {}, kDefaults, kBackup);
    return schema;
}

MSTcatProd::MSTcatProd() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTcatProd::checkTable(bool fillDefaults) {
    return checkTableWithDefaults(fillDefaults);
}
