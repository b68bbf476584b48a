#include "data/MSTstaff.h"

#include "data/MSTshiten.h"
#include "lib/QUBRAdb.h"

namespace {

const MSTcolumn<DMSTstaff> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTstaff::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTstaff::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTstaff::U_CODE},
    {"NoInShiten", "integer", &DMSTstaff::NoInShiten},
    {"name", "text", &DMSTstaff::Name},
    {"FLGretire", "boolean", &DMSTstaff::FLGretire},
    {"shitenU_CODE", "integer", &DMSTstaff::shitenU_CODE},
};

const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"}, {"U_CODE"},   {"shitenU_CODE"},
                                   {"NoInShiten"}, {"Name"},       {"FLGretire"}};

}  // namespace

const MSTschema& MSTstaff::tableSchema() {
    static const MSTschema schema("TBLstaff", kColumns, {}, {}, kBackup);
    return schema;
}

MSTstaff::MSTstaff() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTstaff::checkTable(bool fillDefaults) {
    createTable();
    // A branch table object of its own, so the shared one's results stay as they were.
    MSTshiten branches;
    branches.searchData(QString(), QStringLiteral("order by no,U_CODE"));
    for (int i = 0; i < branches.recordCount; ++i) {
        const qint32 branch = branches.dat[i].U_CODE;
        searchDataP(QString(), QStringLiteral("where shitenU_CODE=?"), {branch});
        if (recordCount < 1 && fillDefaults) {
            const QUBRAresult r = insertData(QStringLiteral("NoInShiten,name,FLGretire,shitenU_CODE"),
                                             QStringLiteral("'1','担当者',false,") + QUBRAsq(branch));
            if (r.failed()) return r;
        }
    }
    return {};
}
