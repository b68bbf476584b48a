// A new company gets every table at version 78; an older one is migrated step by
// step to the same schema with its data moved as the steps say; a failing step
// stops without storing its number; a version the program does not match stops it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include "data/MSTschemaSetUp.h"
#include "data/WmigrationGage.h"
#include "data/WselectShitenForUpdate.h"
#include "data/tests/DataTest.h"
#include "data/tests/OldSchema.h"
#include "data/tests/SchemaReport.h"
#include "lib/PMqubra.h"
#include "lib/QUBRAseam.h"
#include "testsupport/MariaDbServer.h"

namespace {

const QString kOldMessage = QStringLiteral(
    "登録データのバージョンが古くなっています。処理が続行できません。理由が不明な場合は開発元にご連絡ください"
    "。");
const QString kNewMessage =
    QStringLiteral("新しいプログラムが公開されました。最新のプログラムを入手してそれをご利用ください。");

QStringList allTables() {
    QStringList out;
    for (const MSTschema* s : OldSchema::schemas()) out << s->table();
    out << QStringLiteral("TBLprintTEMP");
    return out;
}

// Every table's columns and indexes as the engine reports them (column order aside:
// a migrated table has its added columns at the end).
QMap<QString, QStringList> snapshot(bool server) {
    QMap<QString, QStringList> out;
    for (const QString& t : allTables()) {
        QStringList columns;
        for (const QString& c : SchemaReport::columns(t, server)) columns << c.toLower();
        columns.sort();
        out[t] = columns + SchemaReport::indexes(t, server);
    }
    return out;
}

// The cells of a one-column select, "null" for no value.
QStringList cells(const QString& sql) {
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    EXPECT_TRUE(rs.ok()) << sql.toStdString();
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QUBRAfield f = rs.IdxField(1);
        out << (f.isNull() ? QStringLiteral("null") : f.StringValue());
    }
    return out;
}
QStringList dates(const QString& sql) {
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) out << rs.IdxField(1).DateXvalue();
    return out;
}
QStringList flags(const QString& sql) {
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext())
        out << (rs.IdxField(1).isNull() ? QStringLiteral("null") : rs.IdxField(1).BooleanValue() ? "T" : "F");
    return out;
}

class MigrationTest : public DataTest {
protected:
    void dropAll() {
        QUBRAsilenceErrors quiet;
        for (const QString& t : allTables()) QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table ") + t);
    }
    void oldCompany(int version) {
        dropAll();
        ASSERT_EQ(OldSchema::build(version), QString());
    }
    // Runs the start-up's table creation and migration; true when it ended the program.
    static bool checkTablesQuits(MSTschemaSetUp& setUp) {
        try {
            setUp.checkTables();
        } catch (const QUBRAquitRequested&) {
            return true;
        }
        return false;
    }
    static int version() { return MSTschemaSetUp::storedVersion(); }
    // Opens the database again with a fresh script (a script of one's own removes the fixture's when it
    // ends).
    void reopenScripted() {
        reopen();
        dialogs_.reset();
        dialogs_ = std::make_unique<DialogScript>();
    }
};

TEST_P(MigrationTest, ANewDatabaseGetsEveryTableWithItsDefaultRowsAtVersion78) {
    dropAll();
    QUBRAsetNoErrorOccured(true);
    MSTschemaSetUp::startUp();
    EXPECT_FALSE(QUBRAdbFLGnoErrorOccured());
    EXPECT_EQ(version(), 78);
    for (const MSTschema* s : OldSchema::schemas()) {
        QStringList expected;
        for (const MSTschema::Column& c : s->columns())
            expected << SchemaReport::engineDefinition(c.name + u' ' + c.type, server());
        EXPECT_EQ(SchemaReport::columns(s->table(), server()), expected) << s->table().toStdString();
        QStringList indexes;
        for (const MSTschema::Index& i : s->indexes()) {
            const QString name = !server() && !i.localFileName.isEmpty() ? i.localFileName : i.name;
            indexes << (name + u'(' + i.columns + u')').toLower();
        }
        indexes.sort();
        EXPECT_EQ(SchemaReport::indexes(s->table(), server()), indexes) << s->table().toStdString();
    }
    EXPECT_EQ(SchemaReport::columns(QStringLiteral("TBLprintTEMP"), server()).size(), 1 + 13 * 3 + 3);
    const QMap<QString, int> rows = {
        {"TBLversion", 1}, {"TBLdefParam", 1}, {"TBLshiten", 1}, {"TBLunit", 19}, {"TBLcatMoney", 10},
        {"TBLcatProd", 2}, {"TBLtax", 4},      {"TBLstaff", 1},  {"TBLprod", 0},  {"TBLhead", 0}};
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        EXPECT_EQ(cells(QStringLiteral("select count(*) from ") + it.key()),
                  QStringList{QString::number(*it)})
            << it.key().toStdString();
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

TEST_P(MigrationTest, EveryStartVersionEndsWithTheSchemaOfANewDatabase) {
    dropAll();
    MSTschemaSetUp::startUp();
    const QMap<QString, QStringList> fresh = snapshot(server());
    // Each version before a data step, the edges, and a spread of the others.
    for (const int v : {0, 1, 6, 8, 16, 17, 20, 25, 26, 33, 40, 49, 51, 53, 54, 58, 59, 60, 64, 73, 77}) {
        oldCompany(v);
        MSTschemaSetUp setUp;
        ASSERT_FALSE(checkTablesQuits(setUp)) << v;
        EXPECT_EQ(version(), 78) << v;
        const QMap<QString, QStringList> migrated = snapshot(server());
        for (const QString& t : allTables())
            EXPECT_EQ(migrated.value(t), fresh.value(t)) << "from version " << v << ": " << t.toStdString();
    }
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

TEST_P(MigrationTest, DataStepsFromVersion1MoveTheSeededData) {
    oldCompany(1);
    for (const char* sql : {
             "insert into TBLcust(U_CODE,shitenU_CODE,URflgSellTEIKA) values(100,3,true)",
             "insert into TBLcust(U_CODE,shitenU_CODE,URflgSellTEIKA) values(101,0,false)",
             "insert into TBLcust(U_CODE,shitenU_CODE,X_updateDate) values(102,2,'2006-01-01 00:00:00')",
             "insert into TBLhead(U_CODE,Dcat,cust1U_CODE,date1,date2,date3,X_Dno,cust1Name) values(10,4,100,"
             "'2006-04-10 18:25:40','2006-04-01 00:00:00','2006-04-01 00:00:00','08-00012','abc')",
             "insert into TBLhead(U_CODE,Dcat,cust1U_CODE,date1,date2,date3) values(11,6,101,"
             "'2006-04-10 18:25:40','2006-04-11 09:00:00','2006-04-12 10:00:00')",
             "insert into TBLhead(U_CODE,Dcat,date1,date2) values(12,5,'2006-04-10 00:00:00','2006-04-10 "
             "00:00:00')",
             "insert into TBLhead(U_CODE,Dcat,memo) values(13,1,'rock''n''roll')",
             "insert into TBLhead(U_CODE,Dcat,cust1U_CODE) values(14,4,555)",
             "insert into TBLhead(U_CODE,Dcat,cust1U_CODE,date1) values(15,6,102,'2006-05-01 12:00:00')",
             "insert into "
             "TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat,prodKataban,prodName,prodPrice,prodGenka,prodCount,"
             "X_profit,X_searchStr) values(1,10,1,4,'ab-12',' xyz ',1000,300,2,100,'')",
             "insert into "
             "TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat,prodPrice,prodGenka,prodCount,X_profit,X_searchStr) "
             "values(2,10,2,4,500,100,1,200,'KEEP')",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat,prodPrice,prodCount,X_profit) "
             "values(3,10,2,4,0,0,300)",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat) values(4,-5,1,4)",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat) values(5,-5,3,4)",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat) values(6,11,1,6)",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat,X_searchStr) values(7,12,1,5,'')",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat) values(8,13,1,1)",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat) values(9,99,1,7)",
             "insert into TBLmeisai(U_CODE,U_U_CODE,no,X_Dcat) values(10,14,1,4)",
             "insert into TBLprod(U_CODE,ZAIKOstartNum) values(1,5)",
             "insert into TBLprod(U_CODE,ZAIKOstartNum) values(2,0)",
             "insert into TBLprod(U_CODE,ZAIKOstartNum) values(3,-2)",
             "insert into TBLmotoP(U_CODE,beforeCount,beforeRepair) values(1,10,20)",
             "insert into TBLmotoP(U_CODE,beforeCount,beforeRepair,FLGbeforeRepair) values(2,11,21,false)",
             "insert into TBLmotoP(U_CODE,beforeCount,beforeRepair,FLGbeforeRepair) values(3,12,22,true)",
         })
        exec(QString::fromUtf8(sql));

    MSTschemaSetUp setUp;
    ASSERT_FALSE(checkTablesQuits(setUp));
    EXPECT_EQ(version(), 78);

    // Step 2: one last line per slip, by no and then U_CODE, unsaved slips too.
    EXPECT_EQ(flags("select FLGlastMeisai from TBLmeisai order by U_CODE"),
              QStringList({"F", "F", "T", "F", "T", "T", "T", "T", "T", "T"}));
    // Step 9 summed the lines' profits before step 59 recomputed the lines.
    EXPECT_EQ(cells("select X_profit from TBLhead where U_CODE in (10,13,14) order by U_CODE"),
              QStringList({"600", "0", "0"}));
    EXPECT_EQ(cells("select X_profit from TBLmeisai where U_CODE<4 order by U_CODE"),
              QStringList({"400", "400", "null"}));
    // Steps 17 and 18.
    EXPECT_EQ(flags("select X_FLGinvalidData from TBLhead order by U_CODE"),
              QStringList({"T", "F", "F", "F", "F", "F"}));
    // Step 21: the partner's branch on sales and purchases, 1 without one, 0 on money lines.
    EXPECT_EQ(cells("select shitenU_CODE from TBLmeisai order by U_CODE"),
              QStringList({"3", "3", "3", "null", "null", "1", "0", "null", "0", "1"}));
    // Step 26: purchase dates at midnight, the supplier's mark lowered only to an earlier date.
    EXPECT_EQ(dates("select date1 from TBLhead where U_CODE=11") +
                  dates("select date2 from TBLhead where U_CODE=11") +
                  dates("select date3 from TBLhead where U_CODE=11") +
                  dates("select date1 from TBLhead where U_CODE=10"),
              QStringList({"2006-04-10 00:00:00", "2006-04-11 00:00:00", "2006-04-12 00:00:00",
                           "2006-04-10 18:25:40"}));
    EXPECT_EQ(dates("select X_updateDate from TBLcust where U_CODE in (101,102) order by U_CODE"),
              QStringList({"2006-04-10 00:00:00", "2006-01-01 00:00:00"}));
    // Step 41.
    EXPECT_EQ(cells("select URpricePat from TBLcust order by U_CODE"), QStringList({"1", "null", "null"}));
    EXPECT_EQ(cells("select URpriceRatio from TBLcust order by U_CODE"), QStringList({"1", "null", "null"}));
    // Step 50: goods lines without a search text; the stored name keeps its spaces.
    EXPECT_EQ(cells("select X_searchStr from TBLmeisai where U_CODE in (1,2,3,7) order by U_CODE"),
              QStringList({"/AB12/XYZ/", "KEEP", "///", ""}));
    EXPECT_EQ(cells("select prodName from TBLmeisai where U_CODE=1"), QStringList{" xyz "});
    // Step 52.
    EXPECT_EQ(flags("select FLGpostedAccount from TBLhead order by U_CODE"),
              QStringList({"T", "T", "T", "T", "T", "T"}));
    // Step 54: the one branch gets every product's opening stock, 0 and negative too.
    const QString triple = server() ? QStringLiteral("concat(prodU_CODE,':',shitenU_CODE,':',no)")
                                    : QStringLiteral("prodU_CODE||':'||shitenU_CODE||':'||no");
    EXPECT_EQ(
        cells(QStringLiteral("select ") + triple + QStringLiteral(" from TBLmotoPfirst order by prodU_CODE")),
        QStringList({"1:1:5", "2:1:0", "3:1:-2"}));
    // Step 60 (after 55): the slip number leads the search text.
    EXPECT_EQ(cells("select X_SearchStr from TBLhead where U_CODE in (10,13) order by U_CODE"),
              QStringList({"/0800012/ABC////", "////ROCKNROLL//"}));
    // Step 74.
    EXPECT_EQ(cells("select beforeReal from TBLmotoP order by U_CODE"), QStringList({"10", "11", "22"}));
    // The closing repair gives every customer the no-claim stamp.
    EXPECT_EQ(dates("select X_updateDateStart from TBLcust order by U_CODE"),
              QStringList(3, QStringLiteral("1900-01-01 00:00:00")));
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

TEST_P(MigrationTest, LineProfitAndEarlierStageFromVersion58) {
    oldCompany(58);
    for (const char* sql : {
             "insert into TBLmeisai(U_CODE,prodPrice,prodGenka,prodCount,PreStageU_CODE) "
             "values(1,1000,300,2,7)",
             "insert into TBLmeisai(U_CODE,prodPrice,prodCount,PreStageU_CODE) values(2,1000,2,1)",
             "insert into TBLmeisai(U_CODE,PreStageU_CODE) values(3,0)",
             "insert into TBLmeisai(U_CODE,PreStageU_CODE) values(4,-3)",
             "insert into TBLmeisai(U_CODE) values(5)",
         })
        exec(QString::fromUtf8(sql));
    MSTschemaSetUp setUp;
    ASSERT_FALSE(checkTablesQuits(setUp));
    EXPECT_EQ(cells("select X_profit from TBLmeisai where U_CODE<3 order by U_CODE"),
              QStringList({"400", "null"}));
    EXPECT_EQ(cells("select PreStageU_CODE from TBLmeisai order by U_CODE"),
              QStringList({"0", "0", "0", "-3", "null"}));
}

TEST_P(MigrationTest, OpeningStockGoesToThePickedBranchOnceAndCancelMovesNothing) {
    for (const bool cancel : {false, true}) {
        oldCompany(53);
        exec("insert into TBLshiten(U_CODE,no,name,FLGclose) values(7,2,'支店B',false)");
        exec("insert into TBLshiten(U_CODE,no,name,FLGclose) values(8,1,'本社',false)");
        exec("insert into TBLshiten(U_CODE,no,name,FLGclose) values(9,3,'閉鎖店',true)");
        exec("insert into TBLprod(U_CODE,ZAIKOstartNum) values(1,5)");
        exec("insert into TBLprod(U_CODE,ZAIKOstartNum) values(2,3)");
        // An earlier run stopped after moving product 1.
        exec("insert into TBLmotoPfirst(prodU_CODE,shitenU_CODE,no) values(1,7,5)");
        DialogScript dialogs;
        dialogs.path(QStringLiteral("在庫設定変更"), cancel ? QString() : QStringLiteral("支店B"));
        MSTschemaSetUp setUp;
        ASSERT_FALSE(checkTablesQuits(setUp));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, QUBRAdialogKind::Choice);
        EXPECT_EQ(dialogs.shown()[0].buttons, QStringList({"本社", "支店B", "閉鎖店"}));
        EXPECT_EQ(cells("select prodU_CODE from TBLmotoPfirst where shitenU_CODE=7 order by prodU_CODE"),
                  cancel ? QStringList{"1"} : QStringList({"1", "2"}));
        EXPECT_EQ(cells("select count(*) from TBLmotoPfirst"), cancel ? QStringList{"1"} : QStringList{"2"});
        EXPECT_EQ(version(), 78);
    }
}

TEST_P(MigrationTest, AFailingStepStopsWithoutItsVersionAndARestartResumes) {
    oldCompany(51);
    exec("insert into TBLhead(U_CODE,Dcat) values(1,4)");
    // A trigger that refuses every change of a slip header: step 52 cannot mark the slips.
    const QString trigger = server() ? QStringLiteral(
                                           "create trigger TRGrefuse before update on TBLhead for each row "
                                           "signal sqlstate '45000' set message_text='refused by test'")
                                     : QStringLiteral(
                                           "create trigger TRGrefuse before update on TBLhead begin "
                                           "select raise(abort,'refused by test'); end");
    QSqlQuery q(QUBRAdbConnection());
    ASSERT_TRUE(q.exec(trigger)) << q.lastError().text().toStdString();

    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        MSTschemaSetUp setUp;
        EXPECT_TRUE(checkTablesQuits(setUp));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("ステップ 52")));
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("refused by test")));
        EXPECT_FALSE(QUBRAdbIsOpen());
    }
    reopenScripted();
    EXPECT_EQ(version(), 51);
    // The step's column stays on the server (its DDL commits by itself); the local file rolls it back too.
    if (server()) {
        EXPECT_EQ(flags("select FLGpostedAccount from TBLhead"), QStringList{"null"});
    }

    QSqlQuery drop(QUBRAdbConnection());
    ASSERT_TRUE(drop.exec(QStringLiteral("drop trigger TRGrefuse")));
    MSTschemaSetUp setUp;
    ASSERT_FALSE(checkTablesQuits(setUp));
    EXPECT_EQ(version(), 78);
    EXPECT_EQ(flags("select FLGpostedAccount from TBLhead"), QStringList{"T"});
}

TEST_P(MigrationTest, AnAlterDeniedToTheAccountStopsTheMigration) {
    if (!server()) GTEST_SKIP() << "the local file has no accounts";
    oldCompany(61);
    MariaDbServer& db = MariaDbServer::instance();
    const QString grants = QStringLiteral("`qubra\\_talvex%`.* ");
    ASSERT_TRUE(db.adminExec(QStringLiteral("REVOKE ALTER ON ") + grants +
                             QStringLiteral("FROM 'qubra'@'127.0.0.1'")));
    reopenScripted();  // privileges of a database are read when the connection starts
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        MSTschemaSetUp setUp;
        EXPECT_TRUE(checkTablesQuits(setUp));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("ステップ 62")));
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("RKTNcategoryAuto")));
    }
    ASSERT_TRUE(db.adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON ") + grants +
                             QStringLiteral("TO 'qubra'@'127.0.0.1'")));
    reopenScripted();
    EXPECT_EQ(version(), 61);
}

// In the local file another workstation's step holds the file's write lock; this
// one waits for it and then finds the steps done.
TEST_P(MigrationTest, AnotherWorkstationsStepsAreNotRunAgain) {
    if (server()) GTEST_SKIP() << "the server's named lock: AnotherWorkstationsMigrationIsWaitedFor";
    oldCompany(73);
    exec("insert into TBLmotoP(U_CODE,beforeCount,beforeRepair,FLGbeforeRepair) values(1,5,9,true)");
    const QString file = QUBRAdbConnection().databaseName();
    std::atomic<bool> holding{false};
    std::thread other([&] {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otherStation"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            // Its steps 74 to 78, as far as this test looks at them.
            q.exec(QStringLiteral("alter table TBLcust add column X_updateDateStart timestamp"));
            q.exec(QStringLiteral("update TBLversion set versionSerial=78"));
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            q.exec(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otherStation"));
    });
    while (!holding) std::this_thread::yield();
    MSTschemaSetUp setUp;
    const bool quit = checkTablesQuits(setUp);
    other.join();
    EXPECT_FALSE(quit);
    EXPECT_EQ(version(), 78);
    // Step 74 ran on neither: this workstation did not run it again.
    EXPECT_FALSE(SchemaReport::columns(QStringLiteral("TBLmotoP"), false)
                     .join(u',')
                     .contains(QLatin1String("beforeReal")));
}

TEST_P(MigrationTest, AnotherWorkstationsMigrationIsWaitedFor) {
    if (!server()) GTEST_SKIP() << "the local file: AnotherWorkstationsStepsAreNotRunAgain";
    oldCompany(77);
    // A second connection, as another workstation, holds the migration lock.
    {
        QSqlDatabase other =
            QSqlDatabase::cloneDatabase(QUBRAdbConnection(), QStringLiteral("otherWorkstation"));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("select GET_LOCK('talvex_migrate_qubra_talvex_01',0)")) &&
                    q.next());
        ASSERT_EQ(q.value(0).toInt(), 1);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        MSTschemaSetUp setUp;
        setUp.lockWaitSeconds = 1;
        EXPECT_TRUE(checkTablesQuits(setUp));
        EXPECT_EQ(dialogs.shown().size(), 1);
        reopenScripted();
        EXPECT_EQ(version(), 77);
        // The other one finished: the lock is free and the version is read again under it.
        QSqlQuery(other).exec(QStringLiteral("update TBLversion set versionSerial=78"));
        QSqlQuery(other).exec(QStringLiteral("select RELEASE_LOCK('talvex_migrate_qubra_talvex_01')"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otherWorkstation"));
    MSTschemaSetUp setUp;
    EXPECT_FALSE(checkTablesQuits(setUp));
    EXPECT_EQ(version(), 78);
}

TEST_P(MigrationTest, TheVersionGuardLetsOnlyAMatchingProgramGoOn) {
    struct Case {
        int stored;  // -1: no version row
        bool startUp;
        QString message;  // empty: goes on
    };
    const Case cases[] = {
        {78, true, {}},           {78, false, {}},         {77, true, {}},           {0, true, {}},
        {77, false, kOldMessage}, {79, true, kNewMessage}, {79, false, kNewMessage}, {-1, false, kOldMessage},
    };
    MSTversion().checkTable(true);
    for (const Case& c : cases) {
        exec(c.stored < 0 ? QStringLiteral("update TBLversion set U_CODE=2")
                          : QStringLiteral("update TBLversion set U_CODE=1,versionSerial=%1").arg(c.stored));
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const int beeps = QUBRAseam::beepCount();
        bool quit = false;
        try {
            EXPECT_TRUE(MSTschemaSetUp::versionCheck(c.startUp));
        } catch (const QUBRAquitRequested&) {
            quit = true;
        }
        EXPECT_EQ(quit, !c.message.isEmpty()) << c.stored << c.startUp;
        if (!c.message.isEmpty()) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].text, c.message);
            EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
            EXPECT_FALSE(QUBRAdbIsOpen());
            reopenScripted();
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
        }
    }
}

TEST_P(MigrationTest, ANewerDatabaseStopsTheStartUpBeforeAnyTableIsMade) {
    dropAll();
    MSTversion().checkTable(true);
    exec("update TBLversion set versionSerial=79");
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    EXPECT_THROW(MSTschemaSetUp::startUp(), QUBRAquitRequested);
    EXPECT_TRUE(dialogs.wasShown(kNewMessage));
    reopenScripted();
    EXPECT_FALSE(SchemaReport::columns(QStringLiteral("TBLhead"), server()).size());
}

// The real picker: the lowest-numbered branch first, Return and Escape do nothing,
// OK keeps the branch chosen, Cancel gives -1.
TEST_P(MigrationTest, BranchPickerWindowAnswersOnlyItsButtons) {
    MSTshiten().checkTable(true);  // 本社, no 1
    exec("insert into TBLshiten(no,name,FLGclose) values(0,'先頭店',true)");
    exec("insert into TBLshiten(no,name,FLGclose) values(5,'末尾店',false)");
    const QStringList codes = cells("select U_CODE from TBLshiten order by no");
    const RealDialogs real;  // the real window answers
    for (const bool cancel : {false, true}) {
        WselectShitenForUpdate picker;
        EXPECT_EQ(QString::number(picker.returnU_CODE), codes[0]);
        QTimer::singleShot(0, &picker, [&] {
            QTest::keyClick(&picker, Qt::Key_Escape);
            QTest::keyClick(picker.PBok, Qt::Key_Return);
            EXPECT_TRUE(picker.isVisible());
            picker.PMshiten1->setFocus();
            QTest::keyClick(picker.PMshiten1, Qt::Key_Down);
            QTest::keyClick(picker.PMshiten1, Qt::Key_Down);
            QTest::mouseClick(cancel ? picker.PBcancel : picker.PBok, Qt::LeftButton);
        });
        EXPECT_EQ(picker.mainLoop(), cancel ? -1 : codes[2].toInt());
    }
}

// The progress window is open, application-modal, only while steps run, and shows them.
TEST_P(MigrationTest, TheProgressWindowIsModalWhileTheStepsRun) {
    struct Watch : WmigrationGage {
        QStringList seen;
        void step(int number) override {
            WmigrationGage::step(number);
            seen << QStringLiteral("%1:%2:%3")
                        .arg(number)
                        .arg(PB01->value())
                        .arg(isVisible() && QApplication::activeModalWidget() == this ? "modal"
                                                                                      : "not modal");
        }
    };
    for (const int start : {78, 73}) {
        oldCompany(start);
        Watch gage;
        MSTschemaSetUp setUp;
        setUp.progress = &gage;
        ASSERT_FALSE(checkTablesQuits(setUp));
        EXPECT_EQ(gage.seen, start == 78 ? QStringList()
                                         : QStringList({"74:74:modal", "75:75:modal", "76:76:modal",
                                                        "77:77:modal", "78:78:modal"}));
        EXPECT_FALSE(gage.isVisible());
        EXPECT_EQ(gage.ST01->text(),
                  start == 78 ? QString() : QStringLiteral("バージョンアップのためデータ更新中です..."));
    }
}

TALVEX_BOTH_ENGINES(MigrationTest);

}  // namespace
