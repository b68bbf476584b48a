// A new company gets every table at version 78; an older one is migrated step by
// step to the same schema with its data moved as the steps say; a failing step
// stops without storing its number; a version the program does not match stops it.
// What the migration has to say or ask goes to its host, here a fake one.
#include <gtest/gtest.h>

#include <QMap>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <thread>

#include "data/MSTschemaSetUp.h"
#include "data/tests/DataTest.h"
#include "data/tests/OldSchema.h"
#include "data/tests/SchemaReport.h"
#include "lib/QUBRAseam.h"
#include "testsupport/MariaDbServer.h"

namespace {

const QString kOldMessage = QStringLiteral(
    "登録データのバージョンが古くなっています。処理が続行できません。理由が不明な場合は開発元にご連絡ください"
    "。");
const QString kNewMessage =
    QStringLiteral("新しいプログラムが公開されました。最新のプログラムを入手してそれをご利用ください。");
const QString kNoBranchNotice =
    QStringLiteral("支店マスタが一件も登録されていません。これは異常です。アップデートは行われません");
const QString kPrepareFailed = QStringLiteral("データベースの準備に失敗しました。処理が続行できません。\n");

// Stands in for the program's windows: notes what the migration tells it and gives
// a set answer to the branch question.
struct FakeHost : MSTmigrationHost {
    qint32 answer = -1;
    int asked = 0;
    QStringList seen;
    QStringList notices;

    void begin() override { seen << QStringLiteral("begin"); }
    void step(int number) override { seen << QString::number(number); }
    void end() override { seen << QStringLiteral("end"); }
    qint32 chooseBranch() override {
        ++asked;
        return answer;
    }
    void notice(const QString& text) override { notices << text; }
};

// A set-up that went through, or the message it would have shown.
::testing::AssertionResult done(const MSTschemaSetUp::Result& r) {
    if (r.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.message().toStdString();
}

// A trigger that refuses every insert (or update) of a table with "refused by test".
QString refusingTrigger(bool server, const char* what, const char* table) {
    const QString w = QLatin1String(what), t = QLatin1String(table);
    return server ? QStringLiteral(
                        "create trigger TRGrefuse before %1 on %2 for each row "
                        "signal sqlstate '45000' set message_text='refused by test'")
                        .arg(w, t)
                  : QStringLiteral(
                        "create trigger TRGrefuse before %1 on %2 begin "
                        "select raise(abort,'refused by test'); end")
                        .arg(w, t);
}

QStringList allTables() {
    QStringList out;
    for (const MSTschema* s : OldSchema::schemas()) out << s->table();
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
        // A table the company does not have yet cannot be dropped; that is fine.
        for (const QString& t : allTables())
            QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table ") + t).ignore();
    }
    void oldCompany(int version) {
        dropAll();
        ASSERT_EQ(OldSchema::build(version), QString());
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
    ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
    EXPECT_FALSE(QUBRAdbFLGnoErrorOccured());
    EXPECT_EQ(version(), 78);
    for (const MSTschema* s : OldSchema::schemas()) {
        // The scratch table's defaults are read by its own test (test_layouts).
        if (s->table() == QStringLiteral("TBLprintTEMP")) continue;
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
    ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
    const QMap<QString, QStringList> fresh = snapshot(server());
    // Each version before a data step, the edges, and a spread of the others.
    for (const int v : {0, 1, 6, 8, 16, 17, 20, 25, 26, 33, 40, 49, 51, 53, 54, 58, 59, 60, 64, 73, 77}) {
        oldCompany(v);
        MSTschemaSetUp setUp;
        ASSERT_TRUE(done(setUp.checkTables())) << v;
        EXPECT_EQ(version(), 78) << v;
        const QMap<QString, QStringList> migrated = snapshot(server());
        for (const QString& t : allTables())
            EXPECT_EQ(migrated.value(t), fresh.value(t)) << "from version " << v << ": " << t.toStdString();
    }
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

// Indexes that the lists' queries read, declared after a company was made, are made for
// that company when the program starts it, silently and without a migration step.
TEST_P(MigrationTest, AnExistingCompanyGetsTheListIndexesAtStart) {
    dropAll();
    ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
    const struct {
        const char* table;
        const char* index;
        const char* columns;
    } added[] = {{"TBLhead", "IDX_HEAD_DCAT_DATE1", "dcat,date1"},
                 {"TBLhead", "IDX_HEAD_DCAT_INVALID", "dcat,x_flginvaliddata,date1"},
                 {"TBLmeisai", "IDX_MEISAI_CUST_DCAT", "custu_code,x_dcat"},
                 {"TBLmeisai", "IDX_MEISAI_PROD_DATE", "produ_code,x_ddate"},
                 {"TBLmeisai", "IDX_MEISAI_DCAT_DATE", "x_dcat,x_ddate"},
                 {"TBLmeisai", "IDX_MEISAI_ORDER_DCAT", "prestageu_code,x_dcat,x_ddate"},
                 {"TBLprice", "IDX_PRICE_CUST_PROD", "u_codec,u_codep,datemodify"},
                 {"TBLprice", "IDX_PRICE_PROD", "u_codep"},
                 {"TBLmotoPfirst", "IDX_MOTOPFIRST_PROD", "produ_code,shitenu_code"},
                 {"TBLcust", "IDX_CUST_MARK", "x_updatedate"},
                 {"TBLcust", "IDX_CUST_STAMP", "datemodify"},
                 {"TBLprod", "IDX_PROD_MARK", "x_updatedate"},
                 {"TBLprod", "IDX_PROD_STAMP", "datemodify"}};
    auto has = [&](const auto& a) {
        const QString entry =
            (QString::fromLatin1(a.index) + u'(' + QString::fromLatin1(a.columns) + u')').toLower();
        return SchemaReport::indexes(QString::fromLatin1(a.table), server()).contains(entry);
    };
    for (const auto& a : added) {
        ASSERT_TRUE(has(a)) << a.index;
        const QString drop = QStringLiteral("drop index ") + QString::fromLatin1(a.index);
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
            server() ? drop + QStringLiteral(" on ") + QString::fromLatin1(a.table) : drop));
        ASSERT_FALSE(has(a)) << a.index;
    }
    reopenScripted();
    ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
    EXPECT_EQ(version(), 78);
    for (const auto& a : added) EXPECT_TRUE(has(a)) << a.index;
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
    ASSERT_TRUE(done(setUp.checkTables()));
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
    ASSERT_TRUE(done(setUp.checkTables()));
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
        FakeHost host;
        host.answer = cancel ? -1 : 7;
        MSTschemaSetUp setUp;
        setUp.host = &host;
        ASSERT_TRUE(done(setUp.checkTables()));
        EXPECT_EQ(host.asked, 1);
        EXPECT_TRUE(host.notices.isEmpty());
        EXPECT_EQ(cells("select prodU_CODE from TBLmotoPfirst where shitenU_CODE=7 order by prodU_CODE"),
                  cancel ? QStringList{"1"} : QStringList({"1", "2"}));
        EXPECT_EQ(cells("select count(*) from TBLmotoPfirst"), cancel ? QStringList{"1"} : QStringList{"2"});
        EXPECT_EQ(version(), 78);
    }
}

// Step 54 asks only when there is a choice, and tells when there is no branch at all;
// without an answer (no host: no window to ask) nothing moves. The steps after it
// run all the same.
TEST_P(MigrationTest, BranchQuestionAndNoticeGoToTheHost) {
    struct Case {
        const char* what;
        QStringList branches;  // U_CODE:no
        bool withHost;
        qint32 answer;
        int asked;
        QStringList notices;
        QStringList moved;  // prodU_CODE:shitenU_CODE
    };
    const Case cases[] = {
        {"no branch", {}, true, 7, 0, {kNoBranchNotice}, {}},
        {"one branch", {"4:1"}, true, 7, 0, {}, {"1:4", "2:4"}},
        {"two branches", {"4:1", "7:2"}, true, 7, 1, {}, {"1:7", "2:7"}},
        {"two branches, no host", {"4:1", "7:2"}, false, 7, 0, {}, {}},
        {"no branch, no host", {}, false, 7, 0, {}, {}},
    };
    const QString pair = server() ? QStringLiteral("concat(prodU_CODE,':',shitenU_CODE)")
                                  : QStringLiteral("prodU_CODE||':'||shitenU_CODE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        oldCompany(53);
        for (const QString& b : c.branches)
            exec(QStringLiteral("insert into TBLshiten(U_CODE,no,name,FLGclose) values(%1,%2,'支店',false)")
                     .arg(b.section(u':', 0, 0), b.section(u':', 1, 1)));
        exec("insert into TBLprod(U_CODE,ZAIKOstartNum) values(1,5)");
        exec("insert into TBLprod(U_CODE,ZAIKOstartNum) values(2,3)");
        FakeHost host;
        host.answer = c.answer;
        MSTschemaSetUp setUp;
        if (c.withHost) setUp.host = &host;
        // The migration alone: the table creation would give an empty branch table its default row.
        ASSERT_TRUE(done(setUp.migrate()));
        EXPECT_EQ(host.asked, c.asked);
        EXPECT_EQ(host.notices, c.notices);
        EXPECT_EQ(cells(QStringLiteral("select ") + pair +
                        QStringLiteral(" from TBLmotoPfirst order by prodU_CODE")),
                  c.moved);
        EXPECT_EQ(version(), 78);
    }
}

// The host sees the migration begin, each step done and its end; nothing when
// there is nothing to migrate.
TEST_P(MigrationTest, TheHostFollowsTheSteps) {
    for (const int start : {78, 73}) {
        oldCompany(start);
        FakeHost host;
        MSTschemaSetUp setUp;
        setUp.host = &host;
        ASSERT_TRUE(done(setUp.checkTables()));
        EXPECT_EQ(host.seen,
                  start == 78 ? QStringList() : QStringList({"begin", "74", "75", "76", "77", "78", "end"}));
    }
}

TEST_P(MigrationTest, AFailingStepStopsWithoutItsVersionAndARestartResumes) {
    oldCompany(51);
    exec("insert into TBLhead(U_CODE,Dcat) values(1,4)");
    // A trigger that refuses every change of a slip header: step 52 cannot mark the slips.
    QSqlQuery q(QUBRAdbConnection());
    ASSERT_TRUE(q.exec(refusingTrigger(server(), "update", "TBLhead"))) << q.lastError().text().toStdString();

    {
        FakeHost host;
        MSTschemaSetUp setUp;
        setUp.host = &host;
        const MSTschemaSetUp::Result r = setUp.checkTables();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.step, 52);
        EXPECT_TRUE(r.message().startsWith(QStringLiteral(
            "バージョンアップのためのデータ更新に失敗しました（ステップ 52）。処理が続行できません。\n")))
            << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(QStringLiteral("refused by test")));
        // The host is let go (its window hidden) after the failed step; telling the user is the caller's.
        EXPECT_EQ(host.seen.last(), QStringLiteral("end"));
        EXPECT_TRUE(QUBRAdbIsOpen());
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
    ASSERT_TRUE(done(setUp.checkTables()));
    EXPECT_EQ(version(), 78);
    EXPECT_EQ(flags("select FLGpostedAccount from TBLhead"), QStringList{"T"});
}

TEST_P(MigrationTest, AnAlterDeniedToTheAccountStopsTheMigration) {
    if (!server()) GTEST_SKIP() << "the local file has no accounts";
    oldCompany(61);
    MariaDbServer& db = MariaDbServer::instance();
    const QString grants = QStringLiteral("`qubra\\_talvex%`.* ");
    {
        const auto grantAgain = qScopeGuard([&] {
            EXPECT_TRUE(db.adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON ") + grants +
                                     QStringLiteral("TO 'qubra'@'127.0.0.1'")));
        });
        // Taken after the open, which tells a right missing then: privileges of a database are
        // read when the connection starts, and again at its next USE.
        ASSERT_TRUE(db.adminExec(QStringLiteral("REVOKE ALTER ON ") + grants +
                                 QStringLiteral("FROM 'qubra'@'127.0.0.1'")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("use ") + QUBRAdbConnection().databaseName()));
        MSTschemaSetUp setUp;
        const MSTschemaSetUp::Result r = setUp.checkTables();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message().contains(QStringLiteral("ステップ 62")));
        EXPECT_TRUE(r.message().contains(QStringLiteral("RKTNcategoryAuto")));
    }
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
    const MSTschemaSetUp::Result r = setUp.checkTables();
    other.join();
    EXPECT_TRUE(done(r));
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
        MSTschemaSetUp setUp;
        setUp.lockWaitSeconds = 1;
        const MSTschemaSetUp::Result r = setUp.checkTables();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message().startsWith(kPrepareFailed)) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(QStringLiteral("GET_LOCK")));
        reopenScripted();
        EXPECT_EQ(version(), 77);
        // The other one finished: the lock is free and the version is read again under it.
        QSqlQuery(other).exec(QStringLiteral("update TBLversion set versionSerial=78"));
        QSqlQuery(other).exec(QStringLiteral("select RELEASE_LOCK('talvex_migrate_qubra_talvex_01')"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otherWorkstation"));
    MSTschemaSetUp setUp;
    EXPECT_TRUE(done(setUp.checkTables()));
    EXPECT_EQ(version(), 78);
}

TEST_P(MigrationTest, TheVersionGuardLetsOnlyAMatchingProgramGoOn) {
    using Outcome = MSTschemaSetUp::VersionCheck::Outcome;
    struct Case {
        int stored;  // -1: no version row
        bool startUp;
        Outcome outcome;
        QString message;  // empty: goes on
    };
    const Case cases[] = {
        {78, true, Outcome::GoOn, {}},
        {78, false, Outcome::GoOn, {}},
        {77, true, Outcome::GoOn, {}},
        {0, true, Outcome::GoOn, {}},
        {77, false, Outcome::DataTooOld, kOldMessage},
        {79, true, Outcome::NewerProgramPublished, kNewMessage},
        {79, false, Outcome::NewerProgramPublished, kNewMessage},
        {-1, false, Outcome::DataTooOld, kOldMessage},
    };
    ASSERT_DONE(MSTversion().checkTable(true));
    for (const Case& c : cases) {
        exec(c.stored < 0 ? QStringLiteral("update TBLversion set U_CODE=2")
                          : QStringLiteral("update TBLversion set U_CODE=1,versionSerial=%1").arg(c.stored));
        const int beeps = QUBRAseam::beepCount();
        const MSTschemaSetUp::VersionCheck check = MSTschemaSetUp::versionCheck(c.startUp);
        EXPECT_EQ(check.outcome, c.outcome) << c.stored << c.startUp;
        EXPECT_EQ(check.goOn(), c.message.isEmpty()) << c.stored << c.startUp;
        EXPECT_EQ(check.message(), c.message) << c.stored << c.startUp;
        // Telling the user and ending the program are the caller's: no beep, no dialog, still open.
        EXPECT_EQ(QUBRAseam::beepCount(), beeps);
        EXPECT_TRUE(QUBRAdbIsOpen());
    }
}

TEST_P(MigrationTest, ANewerDatabaseStopsTheStartUpBeforeAnyTableIsMade) {
    dropAll();
    ASSERT_DONE(MSTversion().checkTable(true));
    exec("update TBLversion set versionSerial=79");
    FakeHost host;
    const MSTschemaSetUp::Result r = MSTschemaSetUp::startUp(&host);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), kNewMessage);
    EXPECT_TRUE(host.seen.isEmpty());
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_FALSE(SchemaReport::columns(QStringLiteral("TBLhead"), server()).size());
}

// A version row that cannot be written stops the start-up with the engine's reason,
// instead of letting the database pass for an older one.
TEST_P(MigrationTest, AVersionRowThatCannotBeWrittenStopsTheStartUp) {
    dropAll();
    ASSERT_DONE(MSTversion().checkTable(false));
    QSqlQuery q(QUBRAdbConnection());
    ASSERT_TRUE(q.exec(refusingTrigger(server(), "insert", "TBLversion")))
        << q.lastError().text().toStdString();
    DialogScript dialogs;
    dialogs.acknowledgeNotices();  // the library reports the refused insert itself
    const MSTschemaSetUp::Result r = MSTschemaSetUp::startUp();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message().startsWith(kPrepareFailed)) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("refused by test")));
    EXPECT_TRUE(r.message().contains(QStringLiteral("TBLversion"))) << r.message().toStdString();
    EXPECT_FALSE(dialogs.wasShown(kPrepareFailed.trimmed()));
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_FALSE(SchemaReport::columns(QStringLiteral("TBLhead"), server()).size());
}

TALVEX_BOTH_ENGINES(MigrationTest);

}  // namespace
