#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>

#include <unistd.h>

#include <functional>

#include "lib/FLbaseSQL.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/OtherProgram.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/ResultAssertions.h"

namespace {

class DbTest : public CompanyTest {};

TEST_P(DbTest, TruncateIsRefusedOnlyAsAKeyword) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const int beeps = QUBRAseam::beepCount();
        EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("TrUnCaTe table T")));
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("truncate は互換性の問題で使用禁止")));
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    }
    QUBRAsilenceErrors quiet;  // refused even while reports are silenced
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("truncate T")));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('truncated cone')")));
}

TEST_P(DbTest, FailedStatementIsReportedOnceUnlessSilenced) {
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), 1);
        EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into NoSuchTable (a) values('x')")));
        ASSERT_EQ(dialogs.shown().size(), 1);
        const QUBRAdialogRequest& r = dialogs.shown().first();
        EXPECT_EQ(r.title, QStringLiteral("DB エラー"));
        const QStringList lines = r.text.split(u'\n');
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines[1], QStringLiteral("---------------"));
        EXPECT_EQ(lines[5], QStringLiteral("(insert into NoSuchTable (a) values('x');)"));
        EXPECT_TRUE(lines[6].startsWith(server() ? QStringLiteral("(MYSQL:") : QStringLiteral("(REAL:")));
        EXPECT_EQ(r.buttons.value(0), QStringLiteral("はい"));
    }
    DialogScript none;
    {
        QUBRAsilenceErrors quiet;
        EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into NoSuchTable (a) values('x')")));
    }
    EXPECT_FALSE(QUBRAdbFLGnoErrorOccured());
}

TEST_P(DbTest, SilencingBelongsToTheThreadThatSetIt) {
    QUBRAsilenceErrors quiet;
    bool otherSilenced = true;
    QThread* t = QThread::create([&] { otherSilenced = QUBRAdbFLGnoErrorOccured(); });
    t->start();
    t->wait();
    delete t;
    EXPECT_FALSE(otherSilenced);
}

TEST_P(DbTest, FailingSelectRetriesThenQuitsOrReturnsAnEmptyResult) {
    QUBRAsetSelectRetrySeconds(0.3);
    {
        QUBRAsilenceErrors quiet;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from NoSuchTable"));
        EXPECT_FALSE(rs.ok());
        EXPECT_EQ(rs.RecordCount(), 0);
        QUBRArecordSet r = rs;
        EXPECT_TRUE(r.EOF_());
        EXPECT_EQ(r.Field(QStringLiteral("x")).StringValue(), QString());  // reading "the first row" is safe
    }
    DialogScript dialogs;
    dialogs.button(QStringLiteral("データベースエラーが発生しました。プログラムを終了します。"), 1);
    EXPECT_QUITS_FATALLY(QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from NoSuchTable")));
    EXPECT_FALSE(QUBRAdbIsOpen());
    QUBRAsetSelectRetrySeconds(10);
}

// A read whose rows fail part way (a value the engine cannot work out, at the third row)
// is a failed select, never a shorter result: silenced, the caller is told it failed;
// otherwise it is reported and the program ends, as for any select that keeps failing.
TEST_P(DbTest, ASelectWhoseRowsFailPartWayFails) {
    QUBRAsetSelectRetrySeconds(0.3);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (k integer primary key, v bigint)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into T values(1,1),(2,-2),(3,-9223372036854775807-1),(4,4)")));
    const QString read = QStringLiteral("select k, abs(v) from T where k>? order by k");
    struct Case {
        const char* name;
        std::function<bool()> select;  // true: it gave its rows as whole
    };
    QList<qint64> handed;
    const Case cases[] = {
        {"into a result", [&] { return QUBRA_SYS_DBsqlSelectP(read, {0}).ok(); }},
        {"row by row",
         [&] {
             handed.clear();
             return QUBRA_SYS_DBsqlSelectRows(
                 read, {0}, [&](const QSqlQuery& q, bool) { handed << q.value(0).toLongLong(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int run = 0; run < 2; ++run) {
            QUBRAsilenceErrors quiet;
            EXPECT_FALSE(c.select());
        }
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データベースエラーが発生しました。プログラムを終了します。"), 1);
        EXPECT_QUITS_FATALLY(c.select());
        EXPECT_EQ(dialogs.shown().size(), 1);
        reopen();
    }
    // The local file hands on the rows before the failing one; the server fails the read whole.
    EXPECT_EQ(handed, server() ? QList<qint64>() : QList<qint64>({1, 2}));
    QUBRAsetSelectRetrySeconds(10);
}

TEST_P(DbTest, FieldReadingDecodesTokensAndMissingDates) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text, d DATETIME, n integer)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into T (m,d,n) values('a<QUBRARET>b<QUBRASQ>c','2024-02-29 13:05:09',7)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m,n) values('x',8)")));
    QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select m, d, max(n) from T group by m, d order by m"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field(QStringLiteral("m")).UTF8value(), QStringLiteral("a\rb'c"));
    EXPECT_EQ(rs.Field(QStringLiteral("d")).DateXvalue(), QStringLiteral("2024-02-29 13:05:09"));
    EXPECT_EQ(rs.Field(QStringLiteral("n")).IntegerValue(), 7);  // max(n) answers to n
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("d")).DateXvalue(), QStringLiteral("1900-01-01 00:00:00"));
}

TEST_P(DbTest, TransactionIsAllOrNothing) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        ASSERT_TRUE(tx.started());
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('lost')")));
    }  // no commit: rolled back, lock released
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('kept')")));
        EXPECT_DONE(tx.commit());
    }
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field(QStringLiteral("m")).StringValue(), QStringLiteral("kept"));
}

int rowsOf(const QString& table) {
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from ") + table).RecordCount();
}

// A unit opened inside another on the same connection joins it: its commit keeps nothing
// until the outer unit's does, and the outer rollback takes its writes along (on the
// server a second LOCK TABLES would have committed them). A joined part left without its
// commit makes the whole unit roll back.
TEST_P(DbTest, AUnitOpenedInsideAnotherJoinsIt) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table U (m text)")));
    const auto unit = [](bool commitInner, bool commitOuter) {
        QUBRAtransaction outer({QStringLiteral("T"), QStringLiteral("U")});
        EXPECT_TRUE(outer.started());
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('outer')")));
        {
            QUBRAtransaction inner({QStringLiteral("U")}, {QStringLiteral("T")});
            EXPECT_TRUE(inner.started());
            EXPECT_TRUE(inner.joined());
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into U (m) values('inner')")));
            EXPECT_EQ(rowsOf(QStringLiteral("T")), 1);
            if (commitInner) {
                EXPECT_DONE(inner.commit());
            }
        }
        EXPECT_TRUE(QUBRAinTransaction());
        const QUBRAresult done = commitOuter ? outer.commit() : QUBRAresult();
        return done;
    };
    EXPECT_DONE(unit(true, false));  // the outer unit rolls back
    EXPECT_EQ(rowsOf(QStringLiteral("T")) + rowsOf(QStringLiteral("U")), 0);
    EXPECT_FAILED(unit(false, true));
    EXPECT_EQ(rowsOf(QStringLiteral("T")) + rowsOf(QStringLiteral("U")), 0);
    EXPECT_DONE(unit(true, true));
    EXPECT_EQ(rowsOf(QStringLiteral("T")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("U")), 1);
    EXPECT_FALSE(QUBRAinTransaction());
}

// A joined part that locks a table its outer unit does not is a programming error: in the
// tests it throws; the program refuses the whole unit, tells the user once and keeps nothing.
TEST_P(DbTest, AJoinedUnitThatLocksMoreThanItsOuterIsRefused) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table U (m text)")));
    {
        QUBRAtransaction outer({QStringLiteral("T")}, {QStringLiteral("U")});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('outer')")));
        EXPECT_THROW(QUBRAtransaction({QStringLiteral("U")}), QUBRAprogrammingError);
        EXPECT_THROW(QUBRAtransaction({}, {QStringLiteral("V")}), QUBRAprogrammingError);
        QUBRAtransaction reads({}, {QStringLiteral("T"), QStringLiteral("U")});
        EXPECT_TRUE(reads.started());
    }
    EXPECT_EQ(rowsOf(QStringLiteral("T")), 0);

    QUBRAseam::setProgrammingErrorHook({});
    DialogScript dialogs;
    dialogs.button(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), 1);
    {
        QUBRAtransaction outer({QStringLiteral("T")});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('outer')")));
        QUBRAtransaction inner({QStringLiteral("U"), QStringLiteral("T")});
        EXPECT_FALSE(inner.started());
        EXPECT_FAILED(inner.result());
        EXPECT_FAILED(outer.commit());
    }
    QUBRAseam::setProgrammingErrorHook([](const QString& what) { throw QUBRAprogrammingError(what); });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("U WRITE")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("T")), 0);
}

TEST_P(DbTest, WorkerThreadUsesItsOwnConnection) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    bool failed = true;
    QThread* t = QThread::create([&] {
        failed = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('from worker')")).failed();
    });
    t->start();
    t->wait();
    delete t;
    EXPECT_FALSE(failed);
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T")).RecordCount(), 1);
}

// A prepared write stores every kind of value exactly as a statement with the same
// values bound does, and a refused one is told once like any other statement.
TEST_P(DbTest, APreparedWriteStoresValuesAsABoundStatementDoes) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "create table T (k integer, n integer, t text, i integer, d double, stamp datetime)")));
    const QVector<QVariantList> rows = {
        {QVariant(), QVariant(), QVariant(), QVariant()},
        {QString(), 0, 0.0, QDateTime()},
        {QStringLiteral(""), qint64(1) << 40, -0.125, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))},
        {QStringLiteral("O'Brien, Ltd \\ 𠮷\r\n"), 42, 12.3456789, QStringLiteral("2024-02-29 13:05:09")},
        {true, false, 1e300, QVariant()},
        {QByteArray("bytes"), -7, 3, QVariant()},
    };
    const QString insert = QStringLiteral("insert into T (k,n,t,i,d,stamp) values(?,?,?,?,?,?)");
    {
        QUBRApreparedStatement prepared(insert);
        ASSERT_TRUE(prepared.valid());
        for (int n = 0; n < rows.size(); ++n) {
            ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(insert, QVariantList{1, n} + rows[n]));
            ASSERT_DONE(prepared.exec(QVariantList{2, n} + rows[n]));
            EXPECT_EQ(prepared.rowsAffected(), 1);
        }
    }
    // On the local file, the kind each value is stored as too.
    const QString columns =
        server() ? QStringLiteral("t, i, d, stamp")
                 : QStringLiteral("t, i, d, stamp, typeof(t), typeof(i), typeof(d), typeof(stamp)");
    const auto stored = [&](int k) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select ") + columns + QStringLiteral(" from T where k=? order by n"), {k});
        QStringList out;
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (const QVariant& v : rs.row(r)) out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return out;
    };
    EXPECT_EQ(stored(2), stored(1));
    EXPECT_EQ(stored(2).size(), rows.size() * (server() ? 4 : 8));

    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create unique index T_k on T (k, n)")));
    DialogScript dialogs;
    dialogs.button(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), 1);
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        QUBRApreparedStatement prepared(insert);
        EXPECT_DONE(prepared.exec({3, 0, QStringLiteral("kept only with the unit"), 1, 0.0, QVariant()}));
        const QUBRAresult twice = prepared.exec({3, 0, QStringLiteral("twice"), 1, 0.0, QVariant()});
        EXPECT_FAILED(twice);
        EXPECT_TRUE(
            twice.message().contains(server() ? QStringLiteral("Duplicate") : QStringLiteral("UNIQUE")))
            << twice.message().toStdString();
        EXPECT_FAILED(tx.commit());
    }
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(stored(3).isEmpty());
}

// A prepared write still alive when the company closes: the file is closed for real
// (nothing left in its write-ahead log), and the statement no longer runs.
TEST_P(DbTest, ClosingTheCompanyEndsItsPreparedWrites) {
    if (server()) GTEST_SKIP() << "the server's statements end with their session";
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    const QString file = QUBRAdbConnection().databaseName();
    QUBRApreparedStatement prepared(QStringLiteral("insert into T (m) values(?)"));
    ASSERT_DONE(prepared.exec({QStringLiteral("before")}));
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    QUBRA_SYS_DBclose();
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    reopen();
    {
        QUBRAsilenceErrors quiet;
        EXPECT_FAILED(prepared.exec({QStringLiteral("after")}));
    }
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T")).RecordCount(), 1);
}

// A search run again and again with other values reads what is stored at that moment:
// after writes of this connection and of another, inside its own rows, once the table is
// made anew with other columns, and once the company has been opened again.
TEST_P(DbTest, ASearchRunAgainReadsWhatIsStoredNow) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (k integer, m text)")));
    const QString search = QStringLiteral("select * from T where k=? order by m");
    const auto rows = [&](int k) {
        QStringList out;
        EXPECT_TRUE(QUBRA_SYS_DBsqlSelectRows(search, {k}, [&](const QSqlQuery& q, bool) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c) values << q.value(c).toString();
            out << values.join(u'/');
        }));
        return out;
    };
    EXPECT_TRUE(rows(1).isEmpty());
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T values(1,'a'),(1,'b'),(2,'c')")));
    EXPECT_EQ(rows(1), QStringList({QStringLiteral("1/a"), QStringLiteral("1/b")}));
    EXPECT_EQ(rows(2), QStringList({QStringLiteral("2/c")}));

    // Another connection's row is seen by the next run: the last one holds nothing open.
    QThread* other = QThread::create(
        [] { ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T values(2,'d')"))); });
    other->start();
    other->wait();
    delete other;
    EXPECT_EQ(rows(2), QStringList({QStringLiteral("2/c"), QStringLiteral("2/d")}));

    // The same search inside its own rows, and the outer one still whole.
    QStringList outer, inner;
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelectRows(search, {1}, [&](const QSqlQuery& q, bool) {
        outer << q.value(1).toString();
        inner << rows(2);
    }));
    EXPECT_EQ(outer, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(inner.size(), 4);
    EXPECT_EQ(rows(1).size(), 2);

    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table T")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (k integer, m text, n integer)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T values(1,'e',5)")));
    EXPECT_EQ(rows(1), QStringList({QStringLiteral("1/e/5")}));

    QUBRA_SYS_DBclose();
    reopen();
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update T set n=6")));
    EXPECT_EQ(rows(1), QStringList({QStringLiteral("1/e/6")}));
}

// On the server a search with values is kept prepared for its next run, but for one that
// reads a derived table: that is prepared afresh at each run, so that the server decides about
// the derived table for the values of that run (a statement prepared before keeps what it
// decided at its first run, which may read many times the rows).
TEST_P(DbTest, TheServerPreparesASearchOfADerivedTableAfreshAtEachRun) {
    if (!server()) GTEST_SKIP() << "the local file keeps its searches while its schema stands";
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (k integer, m text)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T values(1,'a'),(2,'b')")));
    const auto prepares = [] {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("show session status like 'Com_stmt_prepare'"));
        EXPECT_EQ(rs.RecordCount(), 1);
        return rs.RecordCount() == 1 ? rs.IdxField(2).IntegerValue() : -1;
    };
    const struct {
        const char* search;
        qint64 prepared;
    } cases[] = {
        {"select m from T where k=?", 1},
        {"select D.m from T join (select k,max(m) m from T where k<=? group by k) D on D.k=T.k where T.k=1",
         3},
        {"select m from T where k in (select max(k) from T where k<=?)", 1},
        {"select D.m from T,(  SELECT k,m from T where k<=?) D where D.k=T.k and T.k=1", 3},
        {"select m from T where m='join (select' and k=? or k=1 and m='a'", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        const qint64 before = prepares();
        for (int k : {1, 2, 1})
            EXPECT_EQ(QUBRA_SYS_DBsqlSelectP(QString::fromLatin1(c.search), {k}).RecordCount(), 1);
        EXPECT_EQ(prepares() - before, c.prepared);
    }
}

// Another program on the same data (a second instance, a newer version migrating it) may
// change a table's columns between two runs of a search: the next run reads the columns
// the table has then, whether this program's search or another statement meets the
// change first.
TEST_P(DbTest, ASearchRunAgainReadsTheColumnsAnotherProgramGaveTheTable) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (k integer, m text)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T values(1,'a')")));
    const auto joined = [](const QVector<QVariant>& row) {
        QStringList values;
        for (const QVariant& v : row) values << v.toString();
        return values.join(u'/');
    };
    const auto search = [&] {
        QStringList out;
        EXPECT_TRUE(QUBRA_SYS_DBsqlSelectRows(QStringLiteral("select * from T where k=?"), {1},
                                              [&](const QSqlQuery& q, bool) {
                                                  QVector<QVariant> row;
                                                  for (int c = 0; c < q.record().count(); ++c)
                                                      row << q.value(c);
                                                  out << joined(row);
                                              }));
        return out;
    };
    const auto plain = [&] {
        QStringList out;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from T where k=1"));
        for (int i = 0; i < rs.RecordCount(); ++i) out << joined(rs.row(i));
        return out;
    };
    const QStringList first = {QStringLiteral("1/a")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(search(), first);
        ASSERT_EQ(plain(), first);
    }

    struct Case {
        const char* name;
        QStringList other;  // what the other program runs
        bool plainFirst;    // the select without values meets the change first
        QString row;
    };
    const Case cases[] = {
        {"a column added",
         {QStringLiteral("alter table T add column n integer"), QStringLiteral("update T set n=5")},
         false,
         QStringLiteral("1/a/5")},
        {"another added, met first by another select",
         {QStringLiteral("alter table T add column o text"), QStringLiteral("update T set o='x'")},
         true,
         QStringLiteral("1/a/5/x")},
        {"a column dropped", {QStringLiteral("alter table T drop column m")}, false, QStringLiteral("1/5/x")},
        {"the table made anew",
         {QStringLiteral("drop table T"), QStringLiteral("create table T (z text, k integer)"),
          QStringLiteral("insert into T values('z',1)")},
         true,
         QStringLiteral("z/1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString output;
        ASSERT_TRUE(runInOtherProgram(c.other, &output)) << output.toStdString();
        const QStringList expected = {c.row};
        if (c.plainFirst) {
            EXPECT_EQ(plain(), expected);
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(search(), expected);
            EXPECT_EQ(plain(), expected);
        }
    }
}

TALVEX_BOTH_ENGINES(DbTest);

// A table class asked for no table is a fault of the program: it stops like any other fatal fault.
TEST(FatalStop, TableQueryWithoutATableNameEndsTheProgram) {
    struct Nameless : FLbaseSQL {
        void load() { loadFile(QString(), QString(), QString()); }
    } nameless;
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    EXPECT_QUITS_FATALLY(nameless.load());
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("テーブル名が指定されていません")));
}

TEST(DbOpen, DatabaseNameCarriesTwoDigitNumber) {
    EXPECT_EQ(QUBRAserverDatabaseName(7, true), QStringLiteral("qubra_talvex_07"));
    EXPECT_EQ(QUBRAserverDatabaseName(12, true), QStringLiteral("qubra_talvex_12"));
    EXPECT_EQ(QUBRAserverDatabaseName(7, false), QStringLiteral("qubra_talvex"));
}

TEST(DbOpen, LocalFileIsCreatedWithNoticeAndUnwritableFolderQuits) {
    QTemporaryDir dir;
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.filePathData = dir.path() + u'/';
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        QUBRA_SYS_DBopen();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("データベースファイルが存在しないため新規に作成します")));
        EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/TALVEX.rsd")));
        EXPECT_TRUE(QUBRAdbFLGrealSQL);
        QUBRA_SYS_DBclose();
    }
    QUBRAruntimeDefSys.filePathData = dir.path() + QStringLiteral("/missing/folder/");
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    EXPECT_QUITS_FATALLY(QUBRA_SYS_DBopen());
    // One thing said: no notice of a creation that then fails.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("データベースファイルが作成できません。")))
        << dialogs.shown()[0].text.toStdString();
}

// A damaged, foreign or unwritable company file ends the start with words that name the
// file and say what to do, the engine's own text below them; nothing is made in its place.
TEST(DbOpen, ADamagedOrUnwritableFileIsNamedInPlainWords) {
    QTemporaryDir dir;
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.filePathData = dir.path() + u'/';
    const QString file = dir.filePath(QStringLiteral("TALVEX.rsd"));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        QUBRA_SYS_DBopen();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
        for (int i = 0; i < 2000; ++i)
            ASSERT_DONE(
                QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into T values(?)"), {QString(200, u'x')}));
        QUBRA_SYS_DBclose();
    }
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray good = whole.readAll();
    whole.close();
    QByteArray random(40000, '\0');
    for (qsizetype i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        QByteArray bytes;
        QFileDevice::Permissions file, folder;
        const char* says;
        const char* engine;
    } cases[] = {
        {"random bytes",
         random,
         {},
         {},
         " は壊れているか，このプログラムのデータベースファイルではない",
         "file is not a database"},
        {"cut in half", good.left(good.size() / 2), {}, {}, " は壊れているか", "malformed"},
        {"read-only file", good, QFileDevice::ReadOwner, {}, " を読み書きできません", ""},
        {"read-only folder",
         good,
         {},
         QFileDevice::ReadOwner | QFileDevice::ExeOwner,
         " を読み書きできません",
         ""},
    };
    const QFileDevice::Permissions open =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (root && (c.file || c.folder)) continue;  // permissions do not hold for root
        QFile::setPermissions(dir.path(), open);
        QFile::remove(file);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        if (c.file) QFile::setPermissions(file, c.file);
        if (c.folder) QFile::setPermissions(dir.path(), c.folder);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_QUITS_FATALLY(QUBRA_SYS_DBopen());
        QFile::setPermissions(dir.path(), open);
        QFile::setPermissions(file, open);
        EXPECT_TRUE(dialogs.wasShown(QDir::toNativeSeparators(file) + QString::fromUtf8(c.says)))
            << (dialogs.shown().isEmpty() ? std::string() : dialogs.shown().back().text.toStdString());
        EXPECT_TRUE(dialogs.wasShown(QString::fromUtf8(c.engine)));
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), c.bytes) << "the file is left as it was";
    }
}

TEST(DbOpen, ServerDatabaseNumberOutsideRangeIsRefused) {
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.FLGuseStyle = true;
    QUBRAruntimeDefSys.filePathData = QStringLiteral("127.0.0.1");
    QUBRAdbFLGmultiCompany = true;
    for (int dbNo : {0, 100, 123}) {
        QUBRAruntimeDefSys.dbNo = dbNo;
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_QUITS_FATALLY(QUBRA_SYS_DBopen()) << dbNo;
        EXPECT_TRUE(dialogs.wasShown(
            QStringLiteral("データベース番号 %1 は使用できません（1 から 99 まで）。").arg(dbNo)))
            << dbNo;
    }
}

}  // namespace
