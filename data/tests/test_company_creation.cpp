// A company's tables and default rows are made all or nothing: a failure part-way
// (a full disk, a refused row) leaves no partial table and one result to tell, and
// the next start completes the company. A table whose default rows were cut short
// gets the ones it never had; what the user changed or deleted stays so.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "data/MSTschemaSetUp.h"
#include "data/tests/DataTest.h"
#include "data/tests/OldSchema.h"

namespace {

const QString kPrepareFailed = QStringLiteral("データベースの準備に失敗しました。処理が続行できません。\n");

const QStringList kUnits = {"台", "個", "式", "本", "枚",  "冊",  "件", "束", "Set", "m",
                            "cm", "Km", "g",  "Kg", "Ton", "cm2", "m2", "時", "分"};

// The master tables and how many default rows each has (the staff: one per branch).
const struct {
    const char* table;
    int rows;
} kMasters[] = {{"TBLversion", 1},   {"TBLdefParam", 1}, {"TBLshiten", 1}, {"TBLunit", 19},
                {"TBLcatMoney", 10}, {"TBLcatProd", 2},  {"TBLtax", 4},    {"TBLstaff", 1}};

::testing::AssertionResult done(const MSTschemaSetUp::Result& r) {
    if (r.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.message().toStdString();
}

// "U_CODE:column" of every row in key order.
QStringList rowsOf(const QString& table, const QString& column = QStringLiteral("name")) {
    QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,%1 from %2 order by U_CODE").arg(column, table));
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) out << rs.IdxField(1).StringValue() + u':' + rs.IdxField(2).UTF8value();
    return out;
}

QStringList keyed(const QStringList& names, const QList<int>& keys) {
    QStringList out;
    for (int k : keys) out << QString::number(k) + u':' + names.at(k - 1);
    return out;
}

QList<int> oneTo(int n) {
    QList<int> out;
    for (int k = 1; k <= n; ++k) out << k;
    return out;
}

int countOf(const QString& table) {
    return int(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + table).IdxField(1).IntegerValue());
}

class CompanyCreationTest : public DataTest {
protected:
    static QStringList tables() {
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
            QUBRAdbFLGrealSQL
                ? QStringLiteral("select name from sqlite_master where type='table' and name like 'TBL%'")
                : QStringLiteral(
                      "select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA=database()"));
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) out << rs.IdxField(1).StringValue();
        out.sort();
        return out;
    }

    static void run(const QString& sql) {
        QSqlQuery q(QUBRAdbConnection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // Refuses an insert into the table whose key is `key`, as a disk that fills up there would.
    void refuseRow(const char* table, int key) {
        const QString t = QLatin1String(table);
        run(server()
                ? QStringLiteral("create trigger TRGrefuse before insert on %1 for each row begin if "
                                 "NEW.U_CODE=%2 then signal sqlstate '45000' set message_text='refused by "
                                 "test'; end if; end")
                      .arg(t)
                      .arg(key)
                : QStringLiteral("create trigger TRGrefuse before insert on %1 when NEW.U_CODE=%2 begin "
                                 "select raise(abort,'refused by test'); end")
                      .arg(t)
                      .arg(key));
    }

    // Every table of a company, each master table with all its default rows by their keys.
    void expectComplete() {
        QStringList all;
        for (const MSTschema* s : OldSchema::schemas()) all << s->table();
        const QStringList present = tables();
        for (const QString& t : all) EXPECT_TRUE(present.contains(t)) << t.toStdString();
        for (const auto& m : kMasters) {
            const QString t = QLatin1String(m.table);
            if (t == QLatin1String("TBLstaff")) {
                EXPECT_EQ(rowsOf(t, QStringLiteral("shitenU_CODE")), QStringList{"1:1"});
                continue;
            }
            QStringList keys;
            for (int k : oneTo(m.rows)) keys << QStringLiteral("%1:%1").arg(k);
            EXPECT_EQ(rowsOf(t, QStringLiteral("U_CODE")), keys) << m.table;
        }
        EXPECT_EQ(rowsOf(QStringLiteral("TBLunit")), keyed(kUnits, oneTo(19)));
        EXPECT_EQ(rowsOf(QStringLiteral("TBLcatProd"), QStringLiteral("no")), (QStringList{"1:1", "2:99"}));
        EXPECT_EQ(MSTschemaSetUp::storedVersion(), 78);
    }
};

// A new local company on a disk that fills up at every point of its creation in turn:
// each start fails with the one result the start-up tells, and leaves nothing of the
// company; the first start with room enough makes all of it.
TEST_P(CompanyCreationTest, ACompanyMadeOnAFullDiskIsLeftWithoutTablesAndMadeWholeOnceThereIsRoom) {
    if (server()) GTEST_SKIP() << "the page limit is the local file's";
    const QStringList before = tables();
    QSqlQuery pages(QUBRAdbConnection());
    ASSERT_TRUE(pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next());
    const int used = pages.value(0).toInt();
    QStringList failedAt;
    int limit = used + 1;
    for (;; ++limit) {
        ASSERT_LT(limit, used + 1000) << "the creation never fitted";
        run(QStringLiteral("PRAGMA max_page_count=%1").arg(limit));
        const MSTschemaSetUp::Result r = MSTschemaSetUp::startUp();
        if (r.ok) break;
        EXPECT_TRUE(r.message().startsWith(kPrepareFailed)) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(QLatin1String("full"))) << r.message().toStdString();
        EXPECT_EQ(tables(), before) << "page limit " << limit;
        failedAt << r.statement.section(u'(', 0, 0);
    }
    // It ran out everywhere a page is taken: from the first table (the version row not
    // yet written) past the master tables with their rows to the last table and the
    // indexes. (Rows fit in their table's first page; a refused row is the next test.)
    for (const char* statement : {"CREATE TABLE TBLversion", "CREATE TABLE TBLunit", "CREATE TABLE TBLstaff",
                                  "create index IDX_U_U_CODE on TBLmeisai", "CREATE TABLE TBLprintTEMP"})
        EXPECT_TRUE(failedAt.contains(QLatin1String(statement))) << statement;
    expectComplete();

    reopen();  // a later start on a disk with room finds nothing to do
    ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
    expectComplete();
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

// A row refused part-way through a table's default rows leaves the table without any
// of them (and, on the local file, without anything else of the start); the next start
// gives it all of them.
TEST_P(CompanyCreationTest, ATablesDefaultRowsAreWrittenWhollyOrNotAtAll) {
    const struct {
        const char* table;
        int refusedKey;
    } cases[] = {{"TBLunit", 19}, {"TBLcatMoney", 10}, {"TBLcatProd", 2}, {"TBLtax", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        for (const QString& t : tables()) exec(QStringLiteral("drop table ") + t);
        for (const MSTschema* s : OldSchema::schemas())
            if (s->table() == table) exec(s->createStatement());
        refuseRow(c.table, c.refusedKey);
        const QStringList before = tables();

        const MSTschemaSetUp::Result r = MSTschemaSetUp::startUp();
        ASSERT_FALSE(r.ok);
        EXPECT_TRUE(r.message().startsWith(kPrepareFailed)) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(QLatin1String("refused by test"))) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(QStringLiteral("insert into ") + table))
            << r.message().toStdString();
        EXPECT_EQ(countOf(table), 0);
        if (server()) {
            // Each table made before it has its rows: its own transaction was through.
            for (const auto& m : kMasters) {
                const QString t = QLatin1String(m.table);
                if (t != table && tables().contains(t)) {
                    EXPECT_EQ(countOf(t), m.rows) << m.table;
                }
            }
        } else {
            EXPECT_EQ(tables(), before);
        }

        run(QStringLiteral("drop trigger TRGrefuse"));
        ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
        expectComplete();
    }
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

// A company whose units were cut short by an earlier program (5 of 19, one insert after
// another) gets the units it never had at the next start, with their own keys, and
// keeps what the user did meanwhile.
TEST_P(CompanyCreationTest, ACutShortTableGetsTheDefaultRowsItNeverHadAndKeepsWhatTheUserDid) {
    const struct {
        const char* what;
        QStringList userDid;
        QStringList expected;
    } cases[] = {
        {"nothing", {}, keyed(kUnits, oneTo(19))},
        {"renamed unit 3",
         {QStringLiteral("update TBLunit set name='ケース' where U_CODE=3")},
         QStringList(keyed(kUnits, oneTo(19)))
             .replaceInStrings(QStringLiteral("3:式"), QStringLiteral("3:ケース"))},
        {"deleted unit 5",
         {QStringLiteral("delete from TBLunit where U_CODE=5")},
         keyed(kUnits, QList<int>{1, 2, 3, 4} + oneTo(19).mid(5))},
        // The user's own unit took the key of default 6, which is then never added.
        {"added a unit of their own",
         {QStringLiteral("insert into TBLunit(name) values('箱')")},
         QStringList(keyed(kUnits, oneTo(19)))
             .replaceInStrings(QStringLiteral("6:冊"), QStringLiteral("6:箱"))},
    };
    ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("drop table TBLunit"));
        exec(MSTunit::tableSchema().createStatement());
        MSTunit units;
        for (int n = 0; n < 5; ++n) {
            const MSTschema::DefaultRow& row = MSTunit::tableSchema().defaultRows().at(n);
            ASSERT_DONE(units.insertData(row.columns, row.values));
        }
        for (const QString& sql : c.userDid) run(sql);
        for (int start = 0; start < 2; ++start) {
            reopen();
            ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
            EXPECT_EQ(rowsOf(QStringLiteral("TBLunit")), c.expected) << "start " << start + 1;
        }
    }
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

// In a company that was made whole, default rows the user renamed or deleted stay as
// the user left them, start after start.
TEST_P(CompanyCreationTest, DefaultRowsTheUserChangedOrDeletedStaySo) {
    ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
    for (const char* sql : {"update TBLunit set name='ケース' where U_CODE=2",
                            "delete from TBLunit where U_CODE=19", "delete from TBLunit where U_CODE=7",
                            "update TBLshiten set name='東京本店'", "delete from TBLcatMoney where U_CODE=10",
                            "delete from TBLcatProd where no=99", "delete from TBLtax where U_CODE=1"})
        run(QString::fromUtf8(sql));
    const QStringList units = rowsOf(QStringLiteral("TBLunit"));
    for (int start = 0; start < 2; ++start) {
        reopen();
        ASSERT_TRUE(done(MSTschemaSetUp::startUp()));
        EXPECT_EQ(rowsOf(QStringLiteral("TBLunit")), units);
        EXPECT_TRUE(units.contains(QStringLiteral("2:ケース")));
        EXPECT_EQ(units.size(), 17);
        EXPECT_EQ(rowsOf(QStringLiteral("TBLshiten")), QStringList{"1:東京本店"});
        EXPECT_EQ(countOf(QStringLiteral("TBLcatMoney")), 9);
        EXPECT_EQ(rowsOf(QStringLiteral("TBLcatProd"), QStringLiteral("no")), QStringList{"1:1"});
        EXPECT_EQ(rowsOf(QStringLiteral("TBLtax"), QStringLiteral("rate")).size(), 3);
    }
    EXPECT_TRUE(dialogs_->shown().isEmpty());
}

TALVEX_BOTH_ENGINES(CompanyCreationTest);

}  // namespace
