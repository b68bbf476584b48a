#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/tests/ServerWaitFixtures.h"
#include "lib/tests/SessionSetupHelpers.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace sessionSetup;

// A server whose every new session's set-up gets no answer: on the window's thread the count
// runs out to the box, whose 再接続 connects once the line carries again; a worker's
// statements fail once their own wait is over, each told as a lost connection, the outage
// logged once; the worker's next statement, the line back, is done.
TEST_P(SlowServerTest, ASetUpThatNeverGetsAnAnswerEndsInTheBoxOrAFailedWorker) {
    QUBRAsetReconnectSeconds(8);
    const auto allHeld = [this](const char* sent) { relay_->holdAnswersAt(sent, 1000); };
    const auto lineBack = [this] { relay_->holdAnswersAt(std::string(), 0); };
    for (const auto& s : {kSetUp[1], kSetUp[4]}) {
        SCOPED_TRACE(s.statement);
        {
            SCOPED_TRACE("on the window's thread");
            DialogScript dialogs;
            dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 1);
            dialogs.whenShown([&](const QUBRAdialogRequest&) { lineBack(); });
            kill(connectionId());
            allHeld(s.sent);
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("接続エラー"));
        }
        {
            SCOPED_TRACE("on a worker");
            const int before = rows();
            DialogScript dialogs;
            // Each write that was not done is told, as on the window's thread.
            dialogs.button(QStringLiteral("ただいまの操作は行われませんでした。"), 1);
            dialogs.button(QStringLiteral("ただいまの操作は行われませんでした。"), 1);
            const LogLines log("connection lost");
            allHeld(s.sent);
            QUBRAresult first, second, afterwards;
            onAWorker([&] {
                first = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
                second = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
                lineBack();
                afterwards = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
            });
            EXPECT_TRUE(first.failed());
            EXPECT_TRUE(first.lostConnectionTold());
            EXPECT_TRUE(second.failed());
            EXPECT_DONE(afterwards);
            EXPECT_EQ(rows(), before + 1);
            EXPECT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
        }
    }
}

// Another session holds a table's lock for `seconds`, from a connection of its own straight
// to the server, while it lives.
class TableHeld {
public:
    TableHeld(const QString& table, int seconds) {
        thread_ = QThread::create([table, seconds, this] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), kName);
                db.setHostName(QStringLiteral("127.0.0.1"));
                db.setPort(MariaDbServer::instance().port());
                db.setDatabaseName(QUBRAdbConnection().databaseName());
                db.setUserName(QString::fromUtf8(qgetenv("TALVEX_DB_USER")));
                db.setPassword(QString::fromUtf8(qgetenv("TALVEX_DB_PASSWORD")));
                QSqlQuery q(db);
                held_ = db.open() && q.exec(QStringLiteral("LOCK TABLES %1 WRITE").arg(table));
                taken_ = true;
                QThread::sleep(seconds);
                q.exec(QStringLiteral("UNLOCK TABLES"));
                db.close();
            }
            QSqlDatabase::removeDatabase(kName);
        });
        thread_->start();
        while (!taken_) QThread::msleep(10);
    }
    ~TableHeld() {
        thread_->wait();
        delete thread_;
    }
    TableHeld(const TableHeld&) = delete;
    TableHeld& operator=(const TableHeld&) = delete;
    bool held() const { return held_; }

private:
    static constexpr const char* kName = "other_workstation_lock";
    QThread* thread_ = nullptr;
    std::atomic<bool> taken_{false}, held_{false};
};

// A server that greets a new connection slowly (later than the client's old bound of a few
// seconds, well within its 60 s) is reached: the company opens through it, the window open
// meanwhile painted and counting the wait down, and statements
// that wait on another workstation's table lock longer than the watch's bounds (its wait,
// its probe's slow greeting, what a dead line takes) complete with their sessions, on the
// window's thread and on a worker at once: the server shows them at work.
TEST_P(SlowServerTest, AStatementWaitingOnAnotherSessionsLockIsNotCutWhileTheServerGreetsSlowly) {
    DialogScript none;
    relay_->setDelayMs(6000);
    {
        PaintedWindow window;
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        window.startWatching();
        QUBRA_SYS_DBopen();
        const QString line = QStringLiteral("データベースサーバーの応答を待っています（あと %1 秒）");
        EXPECT_TRUE(window.linesSeen.contains(line.arg(60))) << window.linesSeen.join(u'\n').toStdString();
        EXPECT_TRUE(window.linesSeen.contains(line.arg(57))) << window.linesSeen.join(u'\n').toStdString();
    }
    ASSERT_EQ(rows(), 0);
    const qint64 session = connectionId();
    std::atomic<bool> connected{false}, go{false};
    std::atomic<qint64> workerBefore{0}, workerAfter{0};
    QUBRAresult onTheWorker;
    QThread* worker = QThread::create([&] {
        workerBefore = connectionId();
        connected = true;
        while (!go) QThread::msleep(10);
        onTheWorker = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('worker')"));
        workerAfter = connectionId();
    });
    worker->start();
    while (!connected) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    {
        const TableHeld other(QStringLiteral("T"), int(QUBRAstatementWatch::deadLineSeconds() + 5));
        ASSERT_TRUE(other.held());
        go = true;
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('window')")));
    }
    while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete worker;
    relay_->setDelayMs(0);
    EXPECT_DONE(onTheWorker);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(connectionId(), session) << "never cut";
    EXPECT_EQ(workerAfter.load(), workerBefore.load()) << "the worker's statement is never cut";
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Server, SlowServerTest, ::testing::Values(Engine::MariaDB), engineName);
