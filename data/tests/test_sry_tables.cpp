// The five process price tables of the SRY edition: created with exactly their
// columns and no index, every field written and read back, and the shared shape
// of their operations (blank inserts, aggregates, the re-pointing of a line); and
// only a company that carries them has them.
#include <gtest/gtest.h>

#include <functional>

#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTsryProcessName.h"
#include "data/MSTschemaSetUp.h"
#include "data/MSTtableRegistry.h"
#include "data/TableObjects.h"
#include "data/tests/DataTest.h"
#include "data/tests/RowValues.h"
#include "data/tests/SchemaReport.h"
#include "testsupport/TablesHeld.h"

namespace {

class SryTableTest : public DataTest {};

TEST_P(SryTableTest, EveryTableHasTheColumnsOfItsLayoutAndNoIndex) {
    // The own columns are those that follow the two stamps and U_CODE, which all five tables
    // share. The create function goes through the table's own class.
    struct Layout {
        const char* table;
        const char* own;
        std::function<void()> create;
    };
    const Layout layouts[] = {
        {"TBLsryCondition", "prodU_CODE integer,conditionNo integer,no integer,name text",
         [] { MSTsryCondition().checkTable(); }},
        {"TBLsryProcessName",
         "prodU_CODE integer,condition1U_CODE integer,condition2U_CODE integer,condition3U_CODE integer,no "
         "integer,name text",
         [] { MSTsryProcessName().checkTable(); }},
        {"TBLsryPrice", "processNameU_CODE integer,prodU_CODE integer,hakei double,price double",
         [] { MSTsryPrice().checkTable(); }},
        {"TBLsryPriceMEISAI",
         "U_U_CODE integer,prodU_CODE integer,condition1U_CODE integer,condition2U_CODE "
         "integer,condition3U_CODE "
         "integer,hakei double,tankaNC double,tankaHAND double,rate double,price double",
         [] { MSTsryPriceMEISAI().checkTable(); }},
        {"TBLsryPriceMEISAIreal", "U_U_CODE integer,processU_CODE integer,tankaType integer,price double",
         [] { MSTsryPriceMEISAIreal().checkTable(); }},
    };
    // checkTable must leave the shared no-error flag as it found it, whichever way it stood, so
    // the tables go through it with the flag off and on. The doubled call also has it meet a table
    // that already exists.
    for (const bool before : {false, true}) {
        QUBRAsetNoErrorOccured(before);
        for (const Layout& l : layouts) {
            l.create();
            l.create();
            EXPECT_EQ(QUBRAdbFLGnoErrorOccured(), before) << l.table;
        }
        // The second round sets the flag to true, so it is put back before the schema is read.
        QUBRAsetNoErrorOccured(false);
    }
    for (const Layout& l : layouts) {
        const QString table = QString::fromLatin1(l.table);
        // One layout text serves both engines: expectedColumns is told which engine is in use and
        // gives the columns to compare with what the database reports.
        EXPECT_EQ(
            SchemaReport::columns(table, server()),
            SchemaReport::expectedColumns(QStringLiteral("DATEcreate DATETIME,DATEmodify DATETIME,U_CODE "
                                                         "integer not null primary key auto_increment,") +
                                              QLatin1String(l.own),
                                          server()))
            << l.table;
        EXPECT_TRUE(SchemaReport::indexes(table, server()).isEmpty()) << l.table;
    }
}

// For each table, RowValues writes one row, a search with no column list and no condition reads it
// back, and the fields are compared with what was written. GIVEN is passed only a field's name, so
// each part keeps the local names r and given. A column added to one of these records needs its
// own GIVEN here, or its reading goes unchecked.
TEST_P(SryTableTest, EveryFieldOfEveryRecord) {
    {
        MSTsryCondition t;
        t.checkTable();
        const RowValues given(t, 0);
        ASSERT_TRUE(given.ok());
        t.searchData(QString(), QString());
        ASSERT_EQ(t.recordCount, 1);
        const DMSTsryCondition& r = t.dat[0];
        // The only row of a new table has code 1, and its stamps are checked together with that
        // code.
        expectStamps(r, 1);
        GIVEN(prodU_CODE), GIVEN(no), GIVEN(name), GIVEN(conditionNo);
    }
    {
        MSTsryProcessName t;
        t.checkTable();
        const RowValues given(t, 10);
        ASSERT_TRUE(given.ok());
        t.searchData(QString(), QString());
        ASSERT_EQ(t.recordCount, 1);
        const DMSTsryProcessName& r = t.dat[0];
        expectStamps(r, 1);
        GIVEN(prodU_CODE), GIVEN(no), GIVEN(name), GIVEN(condition1U_CODE), GIVEN(condition2U_CODE);
        GIVEN(condition3U_CODE);
    }
    {
        MSTsryPrice t;
        t.checkTable();
        const RowValues given(t, 20);
        ASSERT_TRUE(given.ok());
        t.searchData(QString(), QString());
        ASSERT_EQ(t.recordCount, 1);
        const DMSTsryPrice& r = t.dat[0];
        expectStamps(r, 1);
        GIVEN(processNameU_CODE), GIVEN(price), GIVEN(hakei), GIVEN(prodU_CODE);
    }
    {
        MSTsryPriceMEISAI t;
        t.checkTable();
        const RowValues given(t, 30);
        ASSERT_TRUE(given.ok());
        t.searchData(QString(), QString());
        ASSERT_EQ(t.recordCount, 1);
        const DMSTsryPriceMEISAI& r = t.dat[0];
        expectStamps(r, 1);
        GIVEN(U_U_CODE), GIVEN(rate), GIVEN(tankaHAND), GIVEN(tankaNC), GIVEN(price), GIVEN(prodU_CODE);
        GIVEN(condition1U_CODE), GIVEN(condition2U_CODE), GIVEN(condition3U_CODE), GIVEN(hakei);
    }
    MSTsryPriceMEISAIreal t;
    t.checkTable();
    const RowValues given(t, 40);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QString());
    ASSERT_EQ(t.recordCount, 1);
    const DMSTsryPriceMEISAIreal& r = t.dat[0];
    expectStamps(r, 1);
    GIVEN(U_U_CODE), GIVEN(tankaType), GIVEN(price), GIVEN(processU_CODE);
}

// A decision written under a line's temporary code moves to the stored line, with
// its creation stamp kept; blank inserts write nothing; aggregates fill the field
// named inside them.
TEST_P(SryTableTest, TheSharedShape) {
    MSTsryPriceMEISAI decisions;
    decisions.checkTable();
    // Half-width and full-width spaces both count as blank, in the column list here and in the
    // values below.
    EXPECT_FAILED(decisions.insertData(QStringLiteral(" 　"), QStringLiteral("'1'")));
    EXPECT_FAILED(decisions.insertData(QStringLiteral("U_U_CODE"), QStringLiteral("　")));
    // An aggregate gives one row even over an empty table. Its NULL reads as 0 in U_CODE, the
    // field named inside max, which also shows that neither refused insert left a row.
    decisions.searchData(QStringLiteral("max(U_CODE)"), QString());
    ASSERT_EQ(decisions.recordCount, 1);
    EXPECT_EQ(decisions.dat[0].U_CODE, 0);

    // The decision is stored under -12, the temporary code of a line not yet saved. prodU_CODE is
    // left out on purpose of the check below that a column never written reads as 0.
    ASSERT_DONE(decisions.insertData(
        QStringLiteral(
            "U_U_CODE,condition1U_CODE,condition2U_CODE,condition3U_CODE,tankaNC,tankaHAND,rate,hakei,price"),
        QStringLiteral("'-12','1','0','3','4500','3800','100','12.3456','9000'")));
    // Half a minute passes between writing and moving the decision, so that a kept DATEcreate and
    // a renewed DATEmodify can be told apart.
    QUBRAsetClock(kNow.addSecs(30));
    // The new values come first and the condition second. The other way round, it would look for
    // rows under 55 and move nothing.
    ASSERT_DONE(decisions.updateData(QStringLiteral("U_U_CODE='55'"), QStringLiteral("U_U_CODE='-12'")));
    decisions.searchData(QString(), QStringLiteral("where U_U_CODE='55'"));
    ASSERT_EQ(decisions.recordCount, 1);
    EXPECT_EQ(decisions.dat[0].DATEcreate, kNow);
    EXPECT_EQ(decisions.dat[0].DATEmodify, kNow.addSecs(30));
    // hakei keeps all four decimals, unlike the amounts of a slip line, which come back with
    // three.
    EXPECT_EQ(decisions.dat[0].hakei, 12.3456);
    EXPECT_EQ(decisions.dat[0].prodU_CODE, 0);  // never written
    // Nothing is left under -12, yet the count still gives one row. The plain U_U_CODE beside it
    // is NULL and reads as 0, where a row left behind would show -12. DATEcreate was not asked
    // for, so it stays invalid.
    decisions.searchData(QStringLiteral("count(*),U_U_CODE"), QStringLiteral("where U_U_CODE='-12'"));
    ASSERT_EQ(decisions.recordCount, 1);
    EXPECT_EQ(decisions.dat[0].U_U_CODE, 0);
    EXPECT_FALSE(decisions.dat[0].DATEcreate.isValid());
}

// The start-up creates the tables, the table objects include them and the backup has a
// file for them only while they are on; objects made while they were on go at the next
// creation with them off.
TEST_P(SryTableTest, OnlyACompanyThatCarriesThemHasThem) {
    const QStringList names = {"TBLsryCondition", "TBLsryProcessName", "TBLsryPrice", "TBLsryPriceMEISAI",
                               "TBLsryPriceMEISAIreal"};
    // Kept outside the loop, so that the objects made in the round with the tables on are still
    // there for the last creation with them off.
    TableObjects objects;
    // Reads the five members again at each call, since createTableObjects changes them in between.
    const auto made = [&] {
        return QVector<bool>{bool(objects.MSTsryCondition), bool(objects.MSTsryProcessName),
                             bool(objects.MSTsryPrice), bool(objects.MSTsryPriceMEISAI),
                             bool(objects.MSTsryPriceMEISAIreal)};
    };
    // Off comes first, so the check that the tables are missing runs before any round has created
    // them.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        // The switch has to be set before the start-up, the registry and the table objects are
        // asked, as all three depend on it.
        const MSTprocessPriceTablesScope scope(on);
        ASSERT_TRUE(MSTschemaSetUp::startUp().ok);
        // A table that does not exist reports no columns, so an empty list stands for a missing
        // table.
        for (const QString& table : names)
            EXPECT_EQ(SchemaReport::columns(table, server()).isEmpty(), !on) << table.toStdString();
        QStringList listed;
        for (const MSTregisteredTable& t : MSTtableRegistry::processPriceTables())
            listed << t.schema->table();
        // The lists are compared in order, so the registry must also give the tables in the order
        // of names.
        EXPECT_EQ(listed, on ? names : QStringList());
        EXPECT_EQ(MSTtableRegistry::processPriceTable(QStringLiteral("TBLsryPrice")) != nullptr, on);
        // Even while they are on, the general backup list does not know these tables; they are
        // found through processPriceTable alone.
        EXPECT_EQ(MSTtableRegistry::backedUp(QStringLiteral("TBLsryPrice")), nullptr);
        objects.createTableObjects();
        EXPECT_EQ(made(), QVector<bool>(5, on));
    }
    // The last round left all five objects made. Creating again with the tables off must remove
    // them, not just skip making new ones.
    const MSTprocessPriceTablesScope off(false);
    objects.createTableObjects();
    EXPECT_EQ(made(), QVector<bool>(5, false));
}

// Another workstation's process price save holds its table locked while a start that carries
// the tables runs: the start makes none of them again, so it waits on none.
TEST_P(SryTableTest, AStartBesideAHeldProcessPriceTableDoesNotWaitForIt) {
    if (!server()) GTEST_SKIP() << "the local file has no table locks of its own";
    const MSTprocessPriceTablesScope on(true);
    // This first start creates the tables, so the second one, run beside the lock, finds them all
    // in place.
    ASSERT_TRUE(MSTschemaSetUp::startUp().ok);
    // Holds a write lock on TBLsryPrice, so a statement of the start that touched this table would
    // have to wait.
    TablesHeld save(QUBRAdbConnection().databaseName(), QStringLiteral("TBLsryPrice WRITE"), 6);
    ASSERT_TRUE(save.held());
    const MSTschemaSetUp::Result started = MSTschemaSetUp::startUp();
    ASSERT_TRUE(started.ok) << started.message().toStdString();
    // Asked before letGo, because only a lock still held at this point shows that the start
    // finished beside it and not after it.
    EXPECT_TRUE(save.stillHeld()) << "the start came through only once the save had let go";
    save.letGo();
    // The start must not have been seen waiting at all. The lock still being held would not rule
    // out a wait on its own.
    EXPECT_EQ(save.waitsSeen(), QStringList());
}

TALVEX_BOTH_ENGINES(SryTableTest);

}  // namespace
