/*
 * Declares the unit table's columns, default rows and backup columns, which one shared schema
 * object ties together, and reads the unit names back as a look-up by code.
 */
#include "data/MSTunit.h"

namespace {

const MSTcolumn<DMSTunit> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTunit::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTunit::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTunit::U_CODE},
    {"name", "text", &DMSTunit::Name},
};

// Only the name is given; U_CODE comes from auto_increment.
const MSTdefaultRow kDefaults[] = {
    {"name", "'台'"},  {"name", "'個'"}, {"name", "'式'"}, {"name", "'本'"},  {"name", "'枚'"},
    {"name", "'冊'"},  {"name", "'件'"}, {"name", "'束'"}, {"name", "'Set'"}, {"name", "'m'"},
    {"name", "'cm'"},  {"name", "'Km'"}, {"name", "'g'"},  {"name", "'Kg'"},  {"name", "'Ton'"},
    {"name", "'cm2'"}, {"name", "'m2'"}, {"name", "'時'"}, {"name", "'分'"},
};

const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"}, {"U_CODE"}, {"Name"}};

}  // namespace

const MSTschema& MSTunit::tableSchema() {
    static const MSTschema schema("TBLunit", kColumns, {}, kDefaults, kBackup);
    return schema;
}

MSTunit::MSTunit() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTunit::checkTable(bool fillDefaults) {
    return checkTableWithDefaults(fillDefaults);
}

QHash<qint32, QString> MSTunit::LIBnames() {
    // The order serves dat alone, as a QHash keeps none. U_CODE is the primary key, so no insert
    // replaces an earlier name; without rows the hash is empty.
    searchData(QStringLiteral("U_CODE,name"), QStringLiteral("order by U_CODE"));
    QHash<qint32, QString> names;
    for (int i = 0; i < recordCount; ++i) names.insert(dat[i].U_CODE, dat[i].Name);
    return names;
}
