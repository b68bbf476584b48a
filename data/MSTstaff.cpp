/*
 * Declares the columns and backup layout of TBLstaff and holds its staff searches and its check.
 * checkTable() hands the work to MSTtableCreation, which calls back findLackingRows() and
 * checkRows(); both are the same walk over the branches in rowsOfBranches(). The searches differ
 * in order, in how they treat retired staff, and in whether they join TBLshiten.
 */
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

// The order and spelling here are the backup block's own: shitenU_CODE precedes NoInShiten and
// "Name" has a capital, unlike in kColumns.
const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"}, {"U_CODE"},   {"shitenU_CODE"},
                                   {"NoInShiten"}, {"Name"},       {"FLGretire"}};

}  // namespace

const MSTschema& MSTstaff::tableSchema() {
    // Every table object keeps a reference to this schema, so it has to be static. No default rows
    // are declared because they depend on the branches; rowsOfBranches() makes them.
    static const MSTschema schema("TBLstaff", kColumns, {}, {}, kBackup);
    return schema;
}

MSTstaff::MSTstaff() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTstaff::checkTable(bool fillDefaults) {
    return checkTableAndRows(fillDefaults);
}

QStringList MSTstaff::checkedTables() const {
    // rowsOfBranches() reads the branch list before it inserts staff, so the lock has to cover
    // both tables.
    return {tableSchema().table(), MSTshiten::tableSchema().table()};
}

QUBRAresult MSTstaff::checkRows(bool fillDefaults) {
    return rowsOfBranches(fillDefaults, nullptr);
}

QUBRAresult MSTstaff::findLackingRows(bool& lacking) {
    lacking = false;
    return rowsOfBranches(false, &lacking);
}

QUBRAresult MSTstaff::rowsOfBranches(bool fillDefaults, bool* lacking) {
    const std::optional<QVector<qint64>> branches = MSTshiten::codesInOrder();
    if (!branches) return QUBRAresult::failure(MSTshiten::tableSchema().table(), QUBRAlastErrorText());
    for (const qint64 branch : *branches) {
        searchDataP(QString(), QStringLiteral("where shitenU_CODE=?"), {branch});
        // Must come before recordCount is looked at: a failed search must not pass for a branch
        // without staff.
        if (!resultRs.ok())
            return QUBRAresult::failure(QStringLiteral("select * from TBLstaff where shitenU_CODE=?"),
                                        QUBRAlastErrorText());
        // recordCount decides, not dat.size(), as an empty search leaves one blank record in dat.
        // With branches 1, 2, 3 and staff only in 1 and 3, just the second pass sets lacking or
        // inserts a row.
        if (recordCount < 1 && lacking) *lacking = true;
        if (recordCount < 1 && fillDefaults) {
            const QUBRAresult r = insertData(QStringLiteral("NoInShiten,name,FLGretire,shitenU_CODE"),
                                             QStringLiteral("'1','担当者',false,") + QUBRAsq(branch));
            if (r.failed()) return r;
        }
    }
    return {};
}

void MSTstaff::searchOfBranch(qint32 shitenU_CODE) {
    // The condition starts with a comma because it follows "from TBLstaff" and adds a second
    // table. Only TBLstaff.* is selected, since TBLshiten has a U_CODE too. The join leaves out
    // staff whose branch has no row.
    searchDataP(QStringLiteral("TBLstaff.*"),
                QStringLiteral(",TBLshiten where (TBLstaff.shitenU_CODE=TBLshiten.U_CODE) and "
                               "(TBLstaff.shitenU_CODE=?) order by TBLstaff.FLGretire,TBLstaff.NoInShiten"),
                {shitenU_CODE});
}

void MSTstaff::searchOfOtherBranches(qint32 shitenU_CODE) {
    searchDataP(QStringLiteral("TBLstaff.*"),
                QStringLiteral(",TBLshiten where (TBLstaff.shitenU_CODE=TBLshiten.U_CODE) and "
                               "not(TBLstaff.shitenU_CODE=?) order by TBLshiten.no,TBLstaff.NoInShiten"),
                {shitenU_CODE});
}

void MSTstaff::searchRetiredLast(qint32 shitenU_CODE, bool otherBranches) {
    // Without the join, staff whose branch row is missing are found too. Other branches' staff
    // come mixed, not grouped by branch, so U_CODE settles the order of two people who are both
    // number 1.
    searchDataP(QString(),
                (otherBranches ? QStringLiteral("where not(shitenU_CODE=?)")
                               : QStringLiteral("where (shitenU_CODE=?)")) +
                    QStringLiteral(" order by FLGretire,NoInShiten,U_CODE"),
                {shitenU_CODE});
}

void MSTstaff::searchNumbered(qint32 shitenU_CODE) {
    searchDataP(QString(), QStringLiteral("where shitenU_CODE=? order by NoInShiten"), {shitenU_CODE});
}
