#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <thread>

#include "lib/QUBRAbusyCursor.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/QuitAssertions.h"

namespace {

const QString kReport = QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。");

// A second connection to the company, as another workstation would have.
class OtherWorkstation {
public:
    OtherWorkstation() : name_(QStringLiteral("other_workstation_%1").arg(++count_)) {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(QUBRAdbConnection(), name_);
        if (db.driverName() == QLatin1String("QSQLITE"))
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=300"));
        db.open();
        if (db.driverName() != QLatin1String("QSQLITE")) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET SESSION lock_wait_timeout=2"));
            q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=2"));
        }
    }
    ~OtherWorkstation() {
        { QSqlDatabase::database(name_, false).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    // True when the statement ran, i.e. nobody holds the table.
    bool run(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql);
    }

private:
    QString name_;
    static inline int count_ = 0;
};

class FailureTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    }
    int rows() { return QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T")).RecordCount(); }
};

// How each case makes its unit of work fail; it returns the unit's result.
struct FailureCase {
    const char* name;
    bool onServer;
    bool onLocalFile;
    std::function<QUBRAresult(FailureTest&)> fail;
    // False where another workstation holds the tables throughout (a begin that waited in vain).
    bool othersFree = true;
    // What the user is told.
    QString told = kReport;
};

QUBRAresult failingStatement(FailureTest&) {
    QUBRAtransaction tx({QStringLiteral("T")});
    QUBRAresult r = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('lost')"));
    if (r.ok()) r = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into NoSuchTable (m) values('x')"));
    EXPECT_TRUE(r.failed());
    // A caller that commits anyway gets the failure and nothing is kept.
    return tx.commit();
}

QUBRAresult failingLock(FailureTest&) {
    QUBRAtransaction tx({QStringLiteral("T"), QStringLiteral("NoSuchTable")});
    EXPECT_FALSE(tx.started());
    // While the guard lives, nothing may be written outside a transaction.
    EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('outside')")));
    return tx.commit();
}

QUBRAresult failingBegin(FailureTest&) {
    // Another workstation is writing; this one gives up quickly instead of after 30 s.
    OtherWorkstation other;
    EXPECT_TRUE(other.run(QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("PRAGMA busy_timeout=200")));
    QUBRAresult r;
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        EXPECT_FALSE(tx.started());
        EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('outside')")));
        r = tx.commit();
    }
    other.run(QStringLiteral("ROLLBACK"));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("PRAGMA busy_timeout=30000")));
    return r;
}

QUBRAresult failingCommitOnLocalFile(FailureTest&) {
    // A deferred foreign key is checked only at COMMIT.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("PRAGMA foreign_keys=ON")));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table P (id integer primary key)")));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("create table C (p integer references P(id) deferrable initially deferred)")));
    QUBRAtransaction tx({QStringLiteral("T")});
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('lost')")));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into C (p) values(5)")));
    return tx.commit();
}

QUBRAresult failingCommitOnServer(FailureTest&) {
    const qint64 id =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select CONNECTION_ID()")).IdxField(1).IntegerValue();
    QUBRAtransaction tx({QStringLiteral("T")});
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('lost')")));
    // The connection is cut between the last statement and the commit.
    OtherWorkstation other;
    EXPECT_TRUE(other.run(QStringLiteral("KILL CONNECTION %1").arg(id)));
    EXPECT_TRUE(MariaDbServer::instance().sessionEnds(id));
    return tx.commit();
}

const FailureCase kCases[] = {
    {"statement", true, true, failingStatement},
    {"lock", true, false, failingLock},
    {"begin", false, true, failingBegin, false},
    {"commit", false, true, failingCommitOnLocalFile},
    // A connection cut under the unit: the server has undone it; the program connects again.
    {"commit", true, false, failingCommitOnServer, true,
     QStringLiteral("接続し直しましたので，もう一度行ってください。")},
};

// Each way a unit of work can fail reaches its caller and is told once, after the
// rollback: while the message is up, another workstation can write the tables.
TEST_P(FailureTest, EveryFailureIsReturnedAndToldOnceAfterTheRollback) {
    for (const FailureCase& c : kCases) {
        if (server() ? !c.onServer : !c.onLocalFile) continue;
        SCOPED_TRACE(c.name);
        if (!QUBRAdbIsOpen() || (std::string(c.name) == "commit" && !server())) reopen();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from T")));
        bool othersCouldWrite = false;
        DialogScript dialogs;
        dialogs.button(c.told, 1).whenShown([&](const QUBRAdialogRequest&) {
            OtherWorkstation other;
            othersCouldWrite = other.run(QStringLiteral("insert into T (m) values('other')"));
        });
        const QUBRAresult r = c.fail(*this);
        EXPECT_TRUE(r.failed());
        EXPECT_TRUE(r.reported());
        EXPECT_FALSE(r.message().isEmpty());
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(othersCouldWrite, c.othersFree);
        // Only the other workstation's row is there.
        EXPECT_EQ(rows(), c.othersFree ? 1 : 0);
    }
}

// A worker connection whose session set-up fails is not used: its statements fail
// with the set-up's message and write nothing; the program's own connection is untouched.
TEST_P(FailureTest, WorkerConnectionWithABrokenSetUpIsRefused) {
    QUBRAsetExtraSessionStatementsForTesting({QStringLiteral("select * from NoSuchSetUpTable")});
    DialogScript dialogs;
    dialogs.button(kReport, 1);
    QUBRAresult fromWorker;
    QThread* t = QThread::create(
        [&] { fromWorker = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('worker')")); });
    t->start();
    // The worker's report is shown on this thread, so this thread must keep serving it.
    while (!t->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete t;
    QUBRAsetExtraSessionStatementsForTesting({});
    EXPECT_TRUE(fromWorker.failed());
    EXPECT_TRUE(fromWorker.message().contains(QStringLiteral("NoSuchSetUpTable")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().text.contains(QStringLiteral("NoSuchSetUpTable")));
    EXPECT_EQ(rows(), 0);
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('main')")));
    EXPECT_EQ(rows(), 1);
}

// The program's own connection is refused the same way: the program stops at opening.
TEST_P(FailureTest, OwnConnectionWithABrokenSetUpStopsTheOpening) {
    QUBRAsetExtraSessionStatementsForTesting({QStringLiteral("select * from NoSuchSetUpTable")});
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データベースエラーが発生しました。プログラムを終了します。"), 1)
            .acknowledgeNotices();
        EXPECT_QUITS_FATALLY(QUBRA_SYS_DBopen());
    }
    QUBRAsetExtraSessionStatementsForTesting({});
    reopen();
    EXPECT_EQ(rows(), 0);
}

TALVEX_BOTH_ENGINES(FailureTest);

}  // namespace

namespace {

// Waiting behind another workstation's write shows the wait cursor, and only while it waits.
TEST(BusyCursor, ALockWaitShowsTheWaitCursor) {
    QTemporaryDir dir;
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.filePathData = dir.path() + u'/';
    QUBRAruntimeDefSys.FLGuseStyle = false;
    {
        DialogScript notices;
        notices.acknowledgeNotices();
        QUBRA_SYS_DBopen();
    }
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    std::atomic<bool> holding{false};
    std::atomic<int> seen{0};
    const QString file = dir.path() + QStringLiteral("/TALVEX.rsd");
    std::thread other([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            holding = true;
            for (int i = 0; i < 30; ++i) {
                QThread::msleep(20);
                seen = std::max(seen.load(), QUBRAbusyCursor::active());
            }
            q.exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    });
    while (!holding) QThread::msleep(5);
    EXPECT_EQ(QUBRAbusyCursor::active(), 0);
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        EXPECT_TRUE(tx.started());
        EXPECT_EQ(QUBRAbusyCursor::active(), 0);
        EXPECT_DONE(tx.commit());
    }
    other.join();
    EXPECT_EQ(seen, 1);
    QUBRA_SYS_DBclose();
}

}  // namespace
