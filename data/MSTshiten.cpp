/*
 * Ties the columns of TBLshiten to the fields of DMSTshiten, with the default row and the backup
 * columns, in one schema that the constructor hands to the shared table code. codesInOrder stands
 * apart from this and runs its own select.
 */
#include "data/MSTshiten.h"

#include "lib/QUBRAdb.h"

namespace {

const MSTcolumn<DMSTshiten> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTshiten::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTshiten::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTshiten::U_CODE},
    {"no", "integer", &DMSTshiten::No},
    {"name", "text", &DMSTshiten::Name},
    {"FLGclose", "boolean", &DMSTshiten::FLGclose},
};

// The values are SQL text matched by position to the column list, so text needs its own quotes
// inside the string.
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

std::optional<QVector<qint64>> MSTshiten::codesInOrder() {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLshiten order by no,U_CODE"));
    // A failed select gives nullopt, while an empty table gives an empty list.
    if (!rs.ok()) return std::nullopt;
    QVector<qint64> codes;
    codes.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i)
        codes << QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue();
    return codes;
}
