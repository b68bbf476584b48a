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
#include "lib/QUBRAsessionLease.h"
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

// While another workstation holds a table (a rebuild holding a ledger), a statement waiting
// behind it is asked about every second or so: every look is asked on one connection kept
// for them, not on a new connection to the server each time.
TEST_P(SlowServerTest, TheLooksAtAStatementWaitingBehindAnotherWorkstationsLockShareOneConnection) {
    DialogScript none;
    // (Once the lease's own connection is there.)
    const qint64 own = connectionId();
    ASSERT_TRUE(waitFor([own] { return QUBRAsessionLease::holds(own); }));
    int looks = 0;
    {
        const TableHeld other(QStringLiteral("T"), 8);
        ASSERT_TRUE(other.held());
        const int before = relay_->accepted();
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('after')")));
        looks = relay_->accepted() - before;
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_LE(looks, 1) << "one connection for every look";
    EXPECT_TRUE(none.shown().isEmpty());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Server, SlowServerTest, ::testing::Values(Engine::MariaDB), engineName);
