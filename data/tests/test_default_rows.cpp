// Default rows go only into an empty table and only when asked for; the settings
// row and the staff of every branch as a new database and later starts see them.
#include <gtest/gtest.h>

#include <functional>

#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTdefParam.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTversion.h"
#include "data/tests/DataTest.h"

namespace {

// The count query returns one row even for an empty table, so the first field can be read without
// a test for the end of the records.
qint64 countOf(const QString& table) {
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(U_CODE) from ") + table)
        .IdxField(1)
        .IntegerValue();
}

// Nothing is set up here: each test makes the tables it needs through checkTable.
class DefaultRowsTest : public DataTest {};

// The staff come after the branches in the list because their default rows are one per branch:
// with TBLshiten still empty, TBLstaff would have no branch to get a member for.
TEST_P(DefaultRowsTest, OnlyAnEmptyTableAskedForThemGetsThem) {
    const struct {
        const char* table;
        std::function<void(bool)> check;
        int rows;
    } tables[] = {
        {"TBLversion", [](bool f) { EXPECT_DONE(MSTversion().checkTable(f)); }, 1},
        {"TBLdefParam", [](bool f) { EXPECT_DONE(MSTdefParam().checkTable(f)); }, 1},
        {"TBLshiten", [](bool f) { EXPECT_DONE(MSTshiten().checkTable(f)); }, 1},
        {"TBLstaff", [](bool f) { EXPECT_DONE(MSTstaff().checkTable(f)); }, 1},
        {"TBLunit", [](bool f) { EXPECT_DONE(MSTunit().checkTable(f)); }, 19},
        {"TBLcatMoney", [](bool f) { EXPECT_DONE(MSTcatMoney().checkTable(f)); }, 10},
        {"TBLcatProd", [](bool f) { EXPECT_DONE(MSTcatProd().checkTable(f)); }, 2},
        {"TBLtax", [](bool f) { EXPECT_DONE(MSTtax().checkTable(f)); }, 4},
    };
    for (const auto& t : tables) {
        const QString name = QString::fromLatin1(t.table);
        // Without the flag the table is made but stays empty. The second call with the flag,
        // further down, shows that a filled table does not get its rows twice.
        t.check(false);
        EXPECT_EQ(countOf(name), 0) << t.table;
        t.check(true);
        EXPECT_EQ(countOf(name), t.rows) << t.table;
        t.check(true);
        EXPECT_EQ(countOf(name), t.rows) << t.table;
        exec(QStringLiteral("delete from ") + name);  // emptied in any way: the next start fills it again
        t.check(true);
        EXPECT_EQ(countOf(name), t.rows) << t.table;
    }
    // The default product categories leave their flag empty.
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(
                  QStringLiteral("select count(U_CODE) from TBLcatProd where FLGnoRakuten is null"))
                  .IdxField(1)
                  .IntegerValue(),
              2);
}

TEST_P(DefaultRowsTest, TheSettingsRowOfANewDatabase) {
    // The same object is used for the check and the search, so its recordCount shows what the
    // check itself left in memory.
    MSTdefParam params;
    ASSERT_DONE(params.checkTable(true));
    EXPECT_EQ(params.recordCount, 0);  // inserted after the search: the start-up searches again
    params.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(params.recordCount, 1);
    const DMSTdefParm& p = params.dat[0];
    EXPECT_EQ(p.U_CODE, 1);
    // The dates come from the program's own clock, which the tests can set, so they can be
    // compared exactly.
    EXPECT_EQ(p.DATEcreate, kNow);
    EXPECT_EQ(p.DATEmodify, kNow);
    EXPECT_EQ(
        QList<bool>({p.Pcalc1, p.Pcalc2, p.Pcalc3, p.printDef1, p.printDef2, p.printDef3, p.printDef4,
                     p.printDef5, p.printDef6, p.printDef7, p.UcustCat, p.UuseFixPrice, p.FLGmemoPrint}),
        QList<bool>({false, false, true, true, true, true, false, false, false, false, true, true, true}));
    // machineSerial starts at 1, the last code counted as used, so the first temporary slip code
    // drawn is -2.
    EXPECT_EQ(QList<qint32>({p.PsTax, p.PuTax, p.SlimitDay, p.SpayMonth, p.SpayDay, p.Stax1, p.Stax2,
                             p.ScalcRaise, p.UlimitDay, p.UincomeMonth, p.UincomeDay, p.Utax1, p.Utax2,
                             p.UcalcRaise, p.paperTypeUS, p.machineSerial}),
              QList<qint32>({1, 1, 31, 1, 31, 1, 0, 1, 31, 1, 31, 1, 0, 1, 0, 1}));

    // Every other column holds no value; printerFont holds the empty text, not NULL.
    const QUBRArecordSet raw = QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from TBLdefParam"));
    // The 33 columns that get a value. A column added to the table with a default belongs in this
    // list; one without a default raises the count of nulls below.
    const QStringList given = {"DATEcreate",    "DATEmodify",   "U_CODE",     "Pcalc1",       "Pcalc2",
                               "Pcalc3",        "printDef1",    "printDef2",  "printDef3",    "printDef4",
                               "printDef5",     "printDef6",    "printDef7",  "PsTax",        "PuTax",
                               "SlimitDay",     "SpayMonth",    "SpayDay",    "Stax1",        "Stax2",
                               "ScalcRaise",    "UcustCat",     "UlimitDay",  "UincomeMonth", "UincomeDay",
                               "Utax1",         "Utax2",        "UcalcRaise", "UuseFixPrice", "paperTypeUS",
                               "machineSerial", "FLGmemoPrint", "printerFont"};
    int nulls = 0;
    for (const QString& column : raw.columnNames()) {
        // Read from the raw record, since a number field of the typed record shows 0 for a column
        // that holds no value.
        const bool isNull = raw.Field(column).isNull();
        EXPECT_EQ(isNull, !given.contains(column, Qt::CaseInsensitive)) << column.toStdString();
        nulls += isNull;
    }
    // 33 given columns and 39 nulls make 72 columns. The count also fails if the record set names
    // no columns at all, where the loop would check nothing and pass.
    EXPECT_EQ(nulls, 39);
    // The local file keeps booleans as the texts 'true'/'false', the server as 1/0.
    EXPECT_EQ(raw.Field(QStringLiteral("Pcalc3")).StringValue(),
              server() ? QStringLiteral("1") : QStringLiteral("true"));
    EXPECT_EQ(raw.Field(QStringLiteral("Pcalc1")).StringValue(),
              server() ? QStringLiteral("0") : QStringLiteral("false"));
}

// A search that finds nothing still leaves dat[0] readable, so recordCount is what tells a missing
// row from one full of zeros.
TEST_P(DefaultRowsTest, AMissingSettingsRowReadsAsBlankAndTheStartUpPutsItBack) {
    MSTdefParam params;
    ASSERT_DONE(params.checkTable(true));
    exec(QStringLiteral("delete from TBLdefParam"));
    params.searchData(QString(), QStringLiteral("where U_CODE='1'"));
    EXPECT_EQ(params.recordCount, 0);
    EXPECT_EQ(params.dat[0].SlimitDay, 0);  // a blank record, no crash
    ASSERT_DONE(params.checkTable(true));
    // The check inserts the row after its own search, so the row has to be searched for again
    // before it can be read.
    params.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(params.recordCount, 1);
    EXPECT_EQ(params.dat[0].SlimitDay, 31);
}

TEST_P(DefaultRowsTest, AnUpdateOfTheSettingsRowChangesItsColumnsInTheDatabaseOnly) {
    MSTdefParam params;
    ASSERT_DONE(params.checkTable(true));
    params.searchData(QString(), QStringLiteral("where U_CODE='1'"));
    // The clock moves on a day so that the date written by the update can be told from the date of
    // creation, which must stay.
    QUBRAsetClock(kNow.addDays(1));
    // updateData takes the bare condition, while searchData takes the whole clause with its
    // "where".
    ASSERT_DONE(params.updateData(QStringLiteral("sealX='3',sealY='8'"), QStringLiteral("U_CODE='1'")));
    // The object that made the update still holds the row as it was read. Code that needs the new
    // values has to search again, as the second object does below.
    EXPECT_EQ(params.dat[0].sealX, 0);
    MSTdefParam fresh;
    fresh.searchData(QString(), QStringLiteral("where U_CODE='1'"));
    EXPECT_EQ(fresh.dat[0].sealX, 3);
    EXPECT_EQ(fresh.dat[0].sealY, 8);
    EXPECT_EQ(fresh.dat[0].DATEmodify, kNow.addDays(1));
    EXPECT_EQ(fresh.dat[0].DATEcreate, kNow);
    EXPECT_EQ(fresh.dat[0].SlimitDay, 31);
}

// Staff are filled branch by branch, unlike the other default rows: a branch without staff gets a
// member even when the table already holds rows.
TEST_P(DefaultRowsTest, EveryBranchWithoutStaffGetsTheDefaultStaffMember) {
    MSTshiten branches;
    ASSERT_DONE(branches.checkTable(true));
    MSTstaff staff;
    ASSERT_DONE(staff.checkTable(true));
    staff.searchData(QString(), QString());
    ASSERT_EQ(staff.recordCount, 1);
    EXPECT_EQ(staff.dat[0].U_CODE, 1);
    EXPECT_EQ(staff.dat[0].NoInShiten, 1);
    EXPECT_EQ(staff.dat[0].Name, QStringLiteral("担当者"));
    EXPECT_FALSE(staff.dat[0].FLGretire);
    EXPECT_EQ(staff.dat[0].shitenU_CODE, 1);
    EXPECT_EQ(staff.dat[0].DATEcreate, staff.dat[0].DATEmodify);

    // Branches 2..5 numbered 5, 3, 4 (closed) and 6; the last has only a retired member.
    for (const char* values : {"'5','b5',false", "'3','b3',false", "'4','b4',true", "'6','b6',false"})
        ASSERT_DONE(branches.insertData(QStringLiteral("no,name,FLGclose"), QString::fromLatin1(values)));
    // This member gets key 2. Being retired, they still count as the staff of branch 5, which
    // therefore gets no default member.
    ASSERT_DONE(staff.insertData(QStringLiteral("name,FLGretire,NoInShiten,shitenU_CODE"),
                                 QStringLiteral("'退職者',true,'1','5'")));
    ASSERT_DONE(staff.checkTable(false));
    EXPECT_EQ(countOf(QStringLiteral("TBLstaff")), 2);
    ASSERT_DONE(staff.checkTable(true));
    // Leaves out the first default member (key 1) and the retired one (key 2), so only the rows
    // just added are read.
    staff.searchData(QString(), QStringLiteral("where U_CODE>'2' order by U_CODE"));
    ASSERT_EQ(staff.recordCount, 3);  // in the order of the branch numbers: 3, 4, 5
    // Branch keys 3, 4 and 2 have the numbers 3, 4 and 5: the rows are added by number, not by
    // key. The closed branch, key 4, gets its member too.
    EXPECT_EQ(staff.dat[0].shitenU_CODE, 3);
    EXPECT_EQ(staff.dat[1].shitenU_CODE, 4);
    EXPECT_EQ(staff.dat[2].shitenU_CODE, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(staff.dat[i].Name, QStringLiteral("担当者"));
    // One first member, one retired and three added make 5. Another check adds none, since each
    // branch now has someone.
    ASSERT_DONE(staff.checkTable(true));
    EXPECT_EQ(countOf(QStringLiteral("TBLstaff")), 5);
}

TALVEX_BOTH_ENGINES(DefaultRowsTest);

}  // namespace
