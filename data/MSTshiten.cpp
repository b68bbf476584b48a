#include "data/MSTshiten.h"

namespace {

const MSTcolumn<DMSTshiten> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTshiten::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTshiten::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTshiten::U_CODE},
    {"no", "integer", &DMSTshiten::No},
    {"name", "text", &DMSTshiten::Name},
    {"FLGclose", "boolean", &DMSTshiten::FLGclose},
};

const MSTdefaultRow kDefaults[] = {{"no,name,FLGclose", "'1','本社',false"}};

const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"}, {"U_CODE"},
                                   {"no"},         {"name"},       {"FLGclose"}};

}  // namespace

const MSTschema& MSTshiten::tableSchema() {
    static const MSTschema schema("TBLshiten", kColumns, {}, kDefaults, kBackup);
    return schema;
}

MSTshiten::MSTshiten() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTshiten::checkTable(bool fillDefaults) {
    return checkTableWithDefaults(fillDefaults);
}
