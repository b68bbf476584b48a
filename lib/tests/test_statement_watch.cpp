#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAnoLockWait.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAtransaction.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/tests/ServerWaitFixtures.h"
#include "testsupport/LogLines.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/WaitFor.h"

namespace {

// What the window's thread says while a pass it waits for stops at its next step.
const QString kMeanwhile = QStringLiteral("止まりしだい閉じます。");

// Rows of 200 bytes each, `count` of them, in table W.
void fillW(int count) {
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table W (m text)")));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into W (m) select repeat('x', 200) from seq_1_to_%1").arg(count)));
}

// The statement watch's look-up holds its connection to the server open.
bool keptProbeOpen() {
    return QSqlDatabase::connectionNames().contains(QStringLiteral("talvex_kept_probe"));
}

int rowsOfW() {
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from W")).RecordCount();
}

// Neither a statement that waits long nor a lost connection is taken for a silent
// server when a new connection is merely slow to be greeted: the statement completes with
// its session (the look-up that its wait sets off ends none), the connection comes back,
// and nothing is asked or told.
TEST_P(SlowServerTest, ASlowGreetingIsNotSilence) {
    QUBRAsetReconnectSeconds(10);
    int expected = 0;
    for (const int delayMs : {1500, 3000}) {
        SCOPED_TRACE(delayMs);
        const qint64 session = connectionId();
        relay_->setDelayMs(delayMs);
        DialogScript none;
        PaintedWindow window;
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        // The watch asks the server after a second, and the slow greeting is its answer.
        EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select SLEEP(2)")).ok());
        // Once the look-up is over (on its connection, kept for the next).
        EXPECT_TRUE(waitFor([&] { return !QUBRAstatementWatch::lookingUp(); }));
        EXPECT_TRUE(held(session)) << "the session of a statement that answered is not ended";
        EXPECT_EQ(connectionId(), session);
        kill(session);
        window.startWatching();
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('after')")));
        EXPECT_FALSE(window.linesSeen.filter(kCountLine).isEmpty()) << "the wait was shown";
        EXPECT_TRUE(none.shown().isEmpty());
        relay_->setDelayMs(0);
        EXPECT_EQ(rows(), ++expected);
    }
}

// Rows that come slowly, the line passing a quarter of a megabyte a second (the server long
// done, its answer on the way): they are all read, on the window's thread and on a worker
// at once, and the session that receives them stays; meanwhile the window is painted and
// says that it waits, counting the seconds.
TEST_P(SlowServerTest, RowsOnASlowLineAreReadWhole) {
    fillW(20000);
    DialogScript none;
    const qint64 session = connectionId();
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    window.startWatching();
    relay_->setBytesPerSecond(256 * 1024);
    std::atomic<int> onTheWorker{-1};
    QThread* worker = QThread::create([&] { onTheWorker = rowsOfW(); });
    worker->start();
    EXPECT_EQ(rowsOfW(), 20000);
    while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete worker;
    EXPECT_EQ(onTheWorker.load(), 20000);
    relay_->setBytesPerSecond(0);
    EXPECT_TRUE(window.linesSeen.contains(kWaitLine + QStringLiteral("（2 秒）")))
        << window.linesSeen.join(u'\n').toStdString();
    EXPECT_EQ(connectionId(), session) << "never cut";
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

// A connection whose answer stops coming while the server answers others (left half open
// on the way, the server unaware), at a prepare, while rows are fetched, and at a COMMIT:
// the window says it waits within a second, then counts while it connects again; the
// session the server still held is gone by then, and its locks with it; what was done is
// done once. A unit that lost its connection is told so once; a read is read again whole.
TEST_P(SlowServerTest, AConnectionLeftHalfOpenIsGivenUpOnAndItsSessionEnded) {
    QUBRAsetReconnectSeconds(10);
    fillW(2000);
    const struct {
        const char* where;
        std::function<void(SlowRelay&)> work;
        int rowsOfT;       // after the work, and after the same work once more
        const char* told;  // the one box, if any
    } cases[] = {
        {"at a prepare",
         [](SlowRelay& relay) {
             QUBRAresult committed;
             {
                 QUBRAtransaction tx({QStringLiteral("T")});
                 EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('first')")));
                 relay.holdAnswers();
                 QUBRApreparedStatement second(QStringLiteral("insert into T (m) values(?)"));
                 const QUBRAresult written = second.exec({QStringLiteral("second")});
                 EXPECT_TRUE(written.lostConnectionTold());
                 committed = tx.commit();
             }
             EXPECT_TRUE(committed.lostConnectionTold());
             EXPECT_FALSE(committed.outcomeUnknown()) << "nothing of the unit was committed";
         },
         0, "接続し直しましたので，もう一度行ってください。"},
        {"while rows are fetched",
         [](SlowRelay& relay) {
             relay.setBytesPerSecond(256 * 1024);
             relay.holdAnswersAfter(100 * 1024);
             EXPECT_EQ(rowsOfW(), 2000) << "read again, whole";
             relay.setBytesPerSecond(0);
         },
         0, nullptr},
        {"at a COMMIT",
         [](SlowRelay& relay) {
             QUBRAresult committed;
             {
                 QUBRAtransaction tx({QStringLiteral("T")});
                 EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
                 tx.setCommitCheck([] { return std::optional<bool>(rows() == 1); });
                 relay.holdAnswers();
                 committed = tx.commit();
             }
             EXPECT_DONE(committed) << "found done";
         },
         1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from T")));
        const qint64 session = connectionId();
        DialogScript dialogs;
        if (c.told) dialogs.button(QString::fromUtf8(c.told), 1);
        PaintedWindow window;
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        window.startWatching();
        c.work(*relay_);
        EXPECT_FALSE(held(session)) << "the session the server held is ended, and its locks with it";
        EXPECT_NE(connectionId(), session) << "given up on, and connected again";
        EXPECT_GE(window.firstPaintMs, 0);
        EXPECT_LE(window.firstPaintMs, 1000);
        ASSERT_FALSE(window.linesSeen.isEmpty());
        EXPECT_TRUE(window.linesSeen.first().startsWith(kWaitLine)) << window.linesSeen.first().toStdString();
        EXPECT_FALSE(window.linesSeen.filter(kCountLine).isEmpty()) << "it counted while it connected again";
        EXPECT_EQ(rows(), c.rowsOfT) << "done once";
        QStringList shown;
        for (const QUBRAdialogRequest& r : dialogs.shown()) shown << r.title + u' ' + r.text;
        EXPECT_EQ(shown.size(), c.told ? 1 : 0) << shown.join(u'\n').toStdString();
        // The same again, on a line that carries it: done, and not twice.
        if (std::string(c.where) == "at a prepare") {
            QUBRAtransaction tx({QStringLiteral("T")});
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('first')")));
            QUBRApreparedStatement second(QStringLiteral("insert into T (m) values(?)"));
            EXPECT_DONE(second.exec({QStringLiteral("second")}));
            EXPECT_DONE(tx.commit());
            EXPECT_EQ(rows(), 2);
        }
    }
}

// A statement that reaches the server late (a paused machine going on), its session idle
// meanwhile as one whose answer was lost is: looked at again, the session is at work on it,
// so it is not ended; the write is done once on its session, and nothing is told.
TEST_P(SlowServerTest, AStatementTheServerReadsLateIsNotTakenForLost) {
    DialogScript none;
    const qint64 session = connectionId();
    // Past the time an idle session's answer may be on its way, before a second look.
    relay_->delayStatementAt("values('late')", 2500);
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('late')")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(connectionId(), session) << "the session at work is not ended";
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

// A statement that reaches the server only after its session was first found idle with
// nothing received since (a paused machine going on), and that the server is still at work on
// at the second look, by when it has gone without an answer for longer than a dead line takes
// to be found: not taken for lost, nor ended; the write is done once, and nothing is told.
// The watch asks about it once a second, wherever its last look-up left off, so the first look
// that finds the session idle long enough comes 2 to about 3.3 s after the statement was sent:
// the statement is read at 4.5 s, well after that look and well before the second, 5 s later.
TEST_P(SlowServerTest, AStatementTheServerRunsAfterAPauseOfMoreThanOneLookIsNotEnded) {
    const QScopedValueRollback<int> laterLook(QUBRAserverSession::secondLookMs, 5000);
    ASSERT_GT(2000 + QUBRAserverSession::secondLookMs, int(QUBRAstatementWatch::deadLineSeconds() * 1000));
    DialogScript none;
    const qint64 session = connectionId();
    // Read at 4.5 s, then at work for six seconds: past the second look.
    relay_->delayStatementAt("'late'", 4500);
    EXPECT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values(if(sleep(6)=0,'late','x'))")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(connectionId(), session) << "the session at work is not ended";
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

// The run ends (the program's, a test binary's) while the look-up waits for its second look at
// a session found idle: that wait is let go, the look-up's thread joined and its connection to
// the server (kept from one look-up to the next) gone before the database layer goes. The
// watch goes on for a statement after.
TEST_P(SlowServerTest, TheRunsEndLetsGoOfALookUpWaitingForItsSecondLook) {
    const QScopedValueRollback<int> longLook(QUBRAserverSession::secondLookMs, 120000);
    DialogScript none;
    const auto probes = [] {
        const QStringList names = QSqlDatabase::connectionNames();
        return std::count_if(names.begin(), names.end(), [](const QString& name) {
            return name.startsWith(QStringLiteral("talvex_session_probe_")) ||
                   name == QLatin1String("talvex_kept_probe");
        });
    };
    // Idle on the server past the time an answer may be on its way, then read.
    relay_->delayStatementAt("values('late')", 4000);
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('late')")));
    ASSERT_GT(probes(), 0) << "no look-up waits for its second look";
    EXPECT_TRUE(QUBRAserverSession::endRun(10000)) << "the look-up was left waiting for its second look";
    EXPECT_EQ(probes(), 0) << "its connection to the server is gone";
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

// A connection cut on the way (the server out of reach for a while, then back): the server
// still holds the session, with the table locks of the unit whose COMMIT it was sent, and
// would keep it until its own timeout hours later. Connected again, the program ends that
// session itself: the unit is found done at once, and no other workstation waits on it.
TEST_P(SlowServerTest, ASessionLeftBehindByACutIsEndedOnceTheServerIsReachedAgain) {
    QUBRAsetReconnectSeconds(20);
    QUBRAstatementWatch::setGreetingSeconds(5);
    DialogScript none;
    const qint64 session = connectionId();
    QUBRAresult committed;
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
        tx.setCommitCheck([] { return std::optional<bool>(rows() == 1); });
        relay_->holdAnswers();
        relay_->setUnreachable(true);
        // Back once the statement has been given up on and a reconnect has found nobody.
        std::thread back([this] {
            QThread::msleep(qint64(
                (QUBRAstatementWatch::silenceSeconds() + 2 * QUBRAstatementWatch::greetingSeconds() + 1) *
                1000));
            relay_->setUnreachable(false);
        });
        committed = tx.commit();
        back.join();
    }
    EXPECT_DONE(committed);
    EXPECT_NE(connectionId(), session) << "given up on, and connected again";
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(held(session)) << "the session the server held is ended, and its locks with it";
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

// A COMMIT that reaches the server only after the program gave up on its connection (the
// server out of reach across the cut, then going on with what was sent to it): once the
// server answers again, the session left behind is idle, its COMMIT still on its way; looked
// at again before it is ended, it has the COMMIT by then and ends by itself once done, so
// the unit is found done, stored once, and nothing is told.
TEST_P(SlowServerTest, ASessionLeftIdleWithItsCommitStillOnTheWayIsLookedAtAgainBeforeItIsEnded) {
    QUBRAsetReconnectSeconds(20);
    QUBRAstatementWatch::setGreetingSeconds(5);
    // The second look well after the COMMIT is read, and before a left session at work is
    // ended all the same.
    const QScopedValueRollback<int> laterLook(QUBRAserverSession::secondLookMs, 2500);
    DialogScript none;
    const qint64 session = connectionId();
    // Back once the COMMIT has been given up on and a reconnect has found nobody; the COMMIT
    // reaches the server 1.5 s after that.
    const int backMs =
        int((QUBRAstatementWatch::silenceSeconds() + 2 * QUBRAstatementWatch::greetingSeconds() + 1) * 1000);
    QUBRAresult committed;
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
        tx.setCommitCheck([] { return std::optional<bool>(rows() == 1); });
        relay_->delayStatementAt("COMMIT", backMs + 1500);
        relay_->setUnreachable(true);
        std::thread back([this, backMs] {
            QThread::msleep(backMs);
            relay_->setUnreachable(false);
        });
        committed = tx.commit();
        back.join();
    }
    EXPECT_DONE(committed) << "the COMMIT the server read late is found done";
    EXPECT_NE(connectionId(), session) << "given up on, and connected again";
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(held(session)) << "the session left behind is gone";
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

// A unit cut on the way while the server stays out of reach longer than the reconnect tries
// (the line cut on the program's side, the server keeping its side, with the unit's table
// lock): the user is told that nothing was done. That session is the program's own, given
// up on: it is ended as soon as the server answers again, with nothing of the program's
// running, or by the first statement of a job whose connection the server still carries;
// the job's unit waits on none of it, and the retry stores once.
TEST_P(SlowServerTest, ASessionGivenUpOnIsEndedAsSoonAsTheServerAnswersAgain) {
    QUBRAsetReconnectSeconds(3);
    QUBRAstatementWatch::setGreetingSeconds(2);
    const struct {
        const char* what;
        bool jobsUnit;  // a job's unit runs while new connections still get no greeting
    } cases[] = {{"the server answers again", false}, {"a job's unit on a connection still carried", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from T")));
        DialogScript dialogs;
        dialogs.button(QStringLiteral("ただいまの操作は行われませんでした"), 1);
        const qint64 session = connectionId();
        QUBRAjobRunner job(nullptr, QUBRAjobRunner::Worker::Kept);
        const auto runJob = [&job](std::function<QUBRAresult()> work) {
            QUBRAresult result = QUBRAresult::failure(QString(), QStringLiteral("not run"));
            EXPECT_TRUE(job.start([&](QUBRAjobContext&) { return result = work(); }));
            job.waitForFinished();
            return result;
        };
        {
            QUBRAtransaction tx({QStringLiteral("T")});
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('first')")));
            relay_->holdAnswers();
            // The job's connection is made now, and is carried on.
            EXPECT_DONE(runJob([] { return QUBRA_SYS_DBsqlExecute(QStringLiteral("select 1")); }));
            relay_->setUnreachable(true);
            EXPECT_TRUE(
                QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('second')")).failed());
            EXPECT_TRUE(tx.commit().lostConnectionTold());
        }
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("ただいまの操作は行われませんでした")));
        ASSERT_TRUE(held(session)) << "the server keeps the session, as a line cut on the way leaves it";
        if (c.jobsUnit) {
            EXPECT_DONE(runJob([] {
                // Bounded: a unit waiting on the session left would wait as long as the server lets it.
                QUBRAnoLockWait bounded(5);
                QUBRAtransaction unit({QStringLiteral("T")});
                if (const QUBRAresult r =
                        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('job')"));
                    r.failed())
                    return r;
                return unit.commit();
            }));
            EXPECT_TRUE(MariaDbServer::instance().sessionEnds(session, 5000)) << "left on the server";
            relay_->setUnreachable(false);
        } else {
            relay_->setUnreachable(false);
            EXPECT_TRUE(MariaDbServer::instance().sessionEnds(session, 15000)) << "left on the server";
        }
        // The retry, on a connection made again.
        {
            QUBRAtransaction tx({QStringLiteral("T")});
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('retry')")));
            EXPECT_DONE(tx.commit());
        }
        EXPECT_EQ(rows(), c.jobsUnit ? 2 : 1) << "stored once, nothing of the unit given up on";
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
}

// The run ends while a session given up on waits for the server to answer again: the thread
// that asks about it stops and is joined before the database layer goes, and asks no more;
// the program's next statement, once the server answers, still ends that session.
TEST_P(SlowServerTest, TheRunsEndStopsTheAskingAboutASessionGivenUpOn) {
    QUBRAsetReconnectSeconds(3);
    QUBRAstatementWatch::setGreetingSeconds(2);
    DialogScript dialogs;
    dialogs.button(QStringLiteral("ただいまの操作は行われませんでした"), 1);
    const qint64 session = connectionId();
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('first')")));
        relay_->holdAnswers();
        relay_->setUnreachable(true);
        EXPECT_TRUE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('second')")).failed());
        EXPECT_TRUE(tx.commit().lostConnectionTold());
    }
    ASSERT_TRUE(held(session));
    EXPECT_TRUE(QUBRAserverSession::endRun(10000)) << "the asking was left waiting on the server";
    relay_->setUnreachable(false);
    EXPECT_FALSE(MariaDbServer::instance().sessionEnds(session, 2000)) << "asked about after the run's end";
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('retry')")));
    EXPECT_TRUE(MariaDbServer::instance().sessionEnds(session, 5000)) << "left on the server";
    EXPECT_EQ(rows(), 1);
}

// The program's connection left half open across a restart of the server, whose session ids
// are then given out again: another workstation now holding the id the program's session had
// is left alone, and the program's statement, whose session the server no longer holds, is
// given up on and read again.
TEST_P(SlowServerTest, AnotherWorkstationHoldingTheOldIdAfterARestartIsLeftAlone) {
    DialogScript none;
    const qint64 lost = connectionId();
    relay_->holdAnswers();
    ASSERT_TRUE(MariaDbServer::instance().restart());
    OtherWorkstation other;
    if (!other.takeId(lost)) GTEST_SKIP() << "the server gave id " << lost << " to nobody";
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(other.stillThere(), QString()) << "the other workstation's session is left alone";
    EXPECT_NE(connectionId(), lost);
    EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
}

// A statement of the window's thread sent while the watch is already finding the server
// silent for a job's statement (the server gone meanwhile: new connections get no greeting, the
// program's get no answers) is given up on once the server has greeted nothing for the
// greeting's time since the statement was due, as one sent alone would be: not after that
// look-up and then a whole one more. The user is asked about the outage once, then.
TEST_P(SlowServerTest, AStatementDueWhileALookUpFindsTheServerSilentWaitsNoLongerThanAlone) {
    constexpr int greetingSeconds = 6;
    constexpr int reconnectSeconds = 2;
    QUBRAsetReconnectSeconds(reconnectSeconds);
    QUBRAstatementWatch::setGreetingSeconds(greetingSeconds);
    QElapsedTimer clock;
    qint64 askedAtMs = -1;
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    dialogs.button(QStringLiteral("サーバーを確かめてから"), 1);
    dialogs.whenShown([&](const QUBRAdialogRequest& request) {
        if (!request.text.contains(QStringLiteral("サーバーを確かめてから")) || askedAtMs >= 0) return;
        askedAtMs = clock.elapsed();
        relay_->setUnreachable(false);  // back for the 再接続
    });
    QUBRAjobRunner job(nullptr, QUBRAjobRunner::Worker::Kept);
    QUBRAresult jobs = QUBRAresult::failure(QString(), QStringLiteral("not run"));
    const auto select = [] { return QUBRA_SYS_DBsqlExecute(QStringLiteral("select 1")); };
    ASSERT_TRUE(job.start([&](QUBRAjobContext&) { return jobs = select(); }));
    job.waitForFinished();
    ASSERT_DONE(jobs);
    relay_->holdAnswers();
    relay_->setUnreachable(true);
    ASSERT_TRUE(job.start([&](QUBRAjobContext&) { return jobs = select(); }));
    // The job's statement is asked about after three times the window's silence; this one is
    // sent a second into that look-up.
    QThread::msleep(qint64(QUBRAstatementWatch::silenceSeconds() * 3000) + 1000);
    clock.start();
    (void)select();
    job.waitForFinished();
    relay_->setUnreachable(false);
    EXPECT_TRUE(jobs.failed());
    ASSERT_GE(askedAtMs, 0) << "the user is asked about the outage";
    // Its own silence, the greeting's time and the reconnect's count, with a margin well short
    // of a second look-up.
    EXPECT_LT(askedAtMs, qint64(QUBRAstatementWatch::silenceSeconds() * 1000) +
                             (greetingSeconds + reconnectSeconds + greetingSeconds / 2) * 1000);
}

// The window's thread waiting for a job (a company switch, the program's end, waiting for the
// ledger passes) whose new connection waits for a slow greeting: the window is drawn and the
// wait said from the start, counted down to the greeting's bound.
TEST_P(SlowServerTest, WaitingForAJobWhoseConnectionWaitsForAGreetingIsSaidWithItsCount) {
    constexpr int delayMs = 3000;
    DialogScript none;
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    relay_->setDelayMs(delayMs);
    const int before = relay_->accepted();
    QUBRAjobRunner runner;
    QUBRAresult done;
    ASSERT_TRUE(runner.start([&](QUBRAjobContext&) {
        done = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('job')"));
        return done;
    }));
    // Once its connection waits for the greeting.
    ASSERT_TRUE(waitFor([&] { return relay_->accepted() > before; }));
    window.startWatching();
    runner.requestStop();
    runner.wait();
    const qint64 endMs = window.clock.elapsed();
    relay_->setDelayMs(0);
    runner.waitForFinished();
    EXPECT_DONE(done);
    EXPECT_EQ(rows(), 1);
    EXPECT_GE(window.firstPaintMs, 0);
    EXPECT_LT(window.firstPaintMs, delayMs / 2) << "drawn at the start of the wait, long before the greeting";
    const QString line = QStringLiteral("データベースサーバーの応答を待っています（あと %1 秒）");
    ASSERT_FALSE(window.linesSeen.isEmpty());
    EXPECT_EQ(window.linesSeen.first(), line.arg(60)) << window.linesSeen.join(u'\n').toStdString();
    EXPECT_TRUE(window.linesSeen.contains(line.arg(58))) << window.linesSeen.join(u'\n').toStdString();
    const QStringList early = countsRunOutBefore(window, endMs);
    EXPECT_TRUE(early.isEmpty()) << early.join(u'\n').toStdString();
    EXPECT_TRUE(none.shown().isEmpty());
}

// A job is waited for to its own end: another thread's connect, made as the server answers
// again, waits for its greeting meanwhile, and its fresh bound is not said over the job's wait
// (over a hurried job's, as a count gone back up). Hurried and not.
TEST_P(SlowServerTest, AJobsWaitSaysNoOtherThreadsConnect) {
    constexpr int delayMs = 2000;
    DialogScript none;
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    const QString meanwhile = QStringLiteral("止まりしだい閉じます。");
    for (const bool hurried : {true, false}) {
        SCOPED_TRACE(hurried ? "hurried" : "not hurried");
        std::atomic<bool> release = false;
        QUBRAjobRunner runner;
        ASSERT_TRUE(runner.start([&](QUBRAjobContext&) {
            // Between its statements: a pass stopping at its next step.
            while (!release) QThread::msleep(5);
            return QUBRAresult();
        }));
        if (hurried) runner.hurry();
        relay_->setDelayMs(delayMs);
        const int before = relay_->accepted();
        std::thread other([] {
            const QUBRAsilenceErrors quiet;
            (void)QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok();
            QUBRAdbEndThreadConnection();
        });
        const auto joined = qScopeGuard([&] {
            release = true;
            other.join();
        });
        ASSERT_TRUE(waitFor([&] { return relay_->accepted() > before; }));
        window.startWatching();
        QTimer::singleShot(delayMs / 2, [&] { release = true; });
        runner.wait(meanwhile);
        runner.waitForFinished();
        relay_->setDelayMs(0);
        ASSERT_FALSE(window.linesSeen.isEmpty());
        for (const QString& line : window.linesSeen)
            EXPECT_FALSE(line.contains(QStringLiteral("（あと")))
                << window.linesSeen.join(u'\n').toStdString();
        EXPECT_TRUE(window.linesSeen.contains(meanwhile)) << window.linesSeen.join(u'\n').toStdString();
    }
    EXPECT_TRUE(none.shown().isEmpty());
}

// A hurried job (a pass the close waits for) whose next step meets a server gone silent, which
// answers again before the close's bound: the line says one thing at a time. Its count, once
// said, counts down through the look-ups that find the server silent (never up), and gives way
// once, as the server answers, to what the wait is for, which stays while the job ends its step
// with statements the server answers.
TEST_P(SlowServerTest, AHurriedJobsCountNeverGoesBackUpAndGivesWayOnceTheServerAnswers) {
    QUBRAstatementWatch::setGreetingSeconds(8);
    MariaDbServer& server = MariaDbServer::instance();
    DialogScript none;
    PaintedWindow window;
    window.showPainted();
    std::atomic<bool> connected = false;
    QUBRAresult step;
    QUBRAjobRunner runner;
    ASSERT_TRUE(runner.start([&](QUBRAjobContext& context) {
        (void)QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok();
        connected = true;
        while (!context.stopRequested()) QThread::msleep(5);
        // Its next step, begun a while after the hurry.
        QThread::msleep(1500);
        step = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('step')"));
        for (int i = 0; step.ok() && i < 3; ++i) {
            QThread::msleep(200);
            step = QUBRA_SYS_DBsqlExecute(QStringLiteral("select sleep(0.3)"));
        }
        return step;
    }));
    ASSERT_TRUE(waitFor([&] { return connected.load(); }));
    ASSERT_TRUE(server.pause());
    std::thread back([&server] {
        QThread::msleep(6000);
        EXPECT_TRUE(server.resume());
    });
    const auto joined = qScopeGuard([&] { back.join(); });
    window.startWatching();
    runner.requestStop();
    runner.hurry();
    runner.wait(kMeanwhile);
    runner.waitForFinished();
    EXPECT_DONE(step);
    // What the line said, each change once.
    static const QRegularExpression count(QStringLiteral("（あと (\\d+) 秒）"));
    QStringList said;
    for (const QString& line : std::as_const(window.linesSeen))
        if (said.isEmpty() || said.last() != line) said << line;
    const std::string seen = said.join(u'\n').toStdString();
    int last = -1;
    bool gaveWay = false;
    for (const QString& line : std::as_const(said)) {
        const QRegularExpressionMatch m = count.match(line);
        if (!m.hasMatch()) {
            EXPECT_EQ(line, kMeanwhile) << seen;
            gaveWay = last >= 0;
            continue;
        }
        EXPECT_FALSE(gaveWay) << "a count again after the line gave way\n" << seen;
        EXPECT_TRUE(last < 0 || m.captured(1).toInt() <= last) << "a count gone back up\n" << seen;
        last = m.captured(1).toInt();
    }
    EXPECT_GE(last, 0) << "the silence counted\n" << seen;
    EXPECT_TRUE(gaveWay) << seen;
    EXPECT_TRUE(none.shown().isEmpty());
}

// Once a look-up has kept its connection to the server, that connection may fall silent for
// longer than its round trip's bound: the server stopped for 12 s (a hung machine), or the
// connection dropped on the way while the server answers (a router's idle time-out), the save
// only waiting behind another workstation's lock. Neither is taken for a server that has gone:
// the save is stored once on its own session, and nothing is said but the wait line.
TEST_P(SlowServerTest, AKeptLookUpConnectionFallingSilentGivesNoSaveUp) {
    const int idleMs = QUBRAidleConnectionMs();
    const auto asBefore = qScopeGuard([idleMs] { QUBRAsetIdleConnectionMs(idleMs); });
    QUBRAsetIdleConnectionMs(3000);
    const struct {
        const char* how;
        // Makes the kept connection (the relay's connection numbered `kept`) silent while
        // `save` runs.
        std::function<void(int kept, const std::function<void()>& save)> silence;
    } cases[] = {
        {"the kept connection dropped on the way",
         [this](int kept, const std::function<void()>& save) {
             relay_->dropOnTheWay(kept);
             const TableHeld other(QStringLiteral("T"), 9);
             save();
         }},
        {"the server stopped for 12 s",
         [](int, const std::function<void()>& save) {
             ASSERT_TRUE(MariaDbServer::instance().pause());
             std::thread back([] {
                 QThread::msleep(12000);
                 EXPECT_TRUE(MariaDbServer::instance().resume());
             });
             save();
             back.join();
         }},
    };
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        DialogScript none;
        const qint64 session = connectionId();
        // A wait long enough to be asked about: the look-up's connection, new, is then kept.
        ASSERT_TRUE(waitFor([] { return !keptProbeOpen(); }, 10000));
        const int before = relay_->accepted();
        EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select SLEEP(2)")).ok());
        ASSERT_TRUE(waitFor([] { return !QUBRAstatementWatch::lookingUp(); }));
        ASSERT_EQ(relay_->accepted(), before + 1) << "the look-up's connection";
        PaintedWindow window;
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        window.startWatching();
        QUBRAresult saved = QUBRAresult::failure(QString(), QStringLiteral("not run"));
        c.silence(before, [&saved] {
            QUBRAtransaction tx({QStringLiteral("T")});
            saved = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
            if (saved.ok()) saved = tx.commit();
        });
        EXPECT_DONE(saved);
        EXPECT_EQ(rows(), ++expected) << "stored once";
        EXPECT_EQ(connectionId(), session) << "nothing cut";
        EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
        ASSERT_FALSE(window.linesSeen.isEmpty()) << "the wait is said";
        for (const QString& line : window.linesSeen)
            EXPECT_TRUE(line.startsWith(kWaitLine)) << line.toStdString();
    }
}

// A connection kept open for its thread's next work, the look-up's and a kept worker's, is
// closed once it has gone unused for a while, so that a workstation holds on the server only
// the connections it uses; the next work opens one again.
TEST_P(SlowServerTest, AConnectionKeptForTheNextWorkIsClosedOnceUnused) {
    const int idleMs = QUBRAidleConnectionMs();
    const auto asBefore = qScopeGuard([idleMs] { QUBRAsetIdleConnectionMs(idleMs); });
    QUBRAsetIdleConnectionMs(2500);
    DialogScript none;
    QUBRAjobRunner worker(nullptr, QUBRAjobRunner::Worker::Kept);
    const auto job = [&worker] {
        qint64 session = 0;
        EXPECT_TRUE(worker.start([&session](QUBRAjobContext&) {
            session = connectionId();
            return QUBRAresult();
        }));
        worker.waitForFinished();
        return session;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const qint64 workers = job();
        ASSERT_GT(workers, 0);
        EXPECT_EQ(job(), workers) << "kept from one job to the next";
        EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select SLEEP(2)")).ok());
        ASSERT_TRUE(waitFor([] { return !QUBRAstatementWatch::lookingUp(); }));
        EXPECT_TRUE(keptProbeOpen()) << "kept from one look-up to the next";
        EXPECT_TRUE(waitFor([] { return !keptProbeOpen(); }, 10000)) << "the look-up's connection left open";
        EXPECT_TRUE(MariaDbServer::instance().sessionEnds(workers, 10000))
            << "the worker's connection left open";
    }
    EXPECT_TRUE(none.shown().isEmpty());
}

// A kept worker's connection closed once unused while the line is down: its close never reaches
// the server, which would keep the session for hours, counted against its connections. It is
// ended all the same.
TEST_P(SlowServerTest, AConnectionClosedWhileItsCloseCannotReachTheServerIsNotLeftThere) {
    const int idleMs = QUBRAidleConnectionMs();
    const auto asBefore = qScopeGuard([idleMs] { QUBRAsetIdleConnectionMs(idleMs); });
    QUBRAsetIdleConnectionMs(2500);
    DialogScript none;
    QUBRAjobRunner worker(nullptr, QUBRAjobRunner::Worker::Kept);
    const int before = relay_->accepted();
    qint64 session = 0;
    ASSERT_TRUE(worker.start([&session](QUBRAjobContext&) {
        session = connectionId();
        return QUBRAresult();
    }));
    worker.waitForFinished();
    ASSERT_GT(session, 0);
    ASSERT_EQ(relay_->accepted(), before + 1) << "the worker's connection";
    relay_->dropOnTheWay(before);
    EXPECT_TRUE(MariaDbServer::instance().sessionEnds(session, 15000))
        << "the worker's session left on the server";
    EXPECT_TRUE(none.shown().isEmpty());
}

// Work given up at a close on a server gone silent (a ledger pass's): its thread lets go of the
// connection the statement was cut on, and of the prepared statements it keeps there, without
// asking the server gone for anything more, and says nothing on the log of what it let go; so
// too where the statement cut was one of those prepared, run again.
TEST_P(SlowServerTest, WorkGivenUpLetsGoOfItsCutConnectionWithoutAWord) {
    QUBRAstatementWatch::setGreetingSeconds(2);
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    const LogLines log({QStringLiteral("QMYSQLResult::cleanup"), QStringLiteral("removeDatabase"),
                        QStringLiteral("QSqlDatabasePrivate")});
    const QString select = QStringLiteral("select m from T where m=?");
    for (const QUBRAjobRunner::Worker kind : {QUBRAjobRunner::Worker::PerJob, QUBRAjobRunner::Worker::Kept})
        for (const bool preparedAgain : {false, true}) {
            SCOPED_TRACE(kind == QUBRAjobRunner::Worker::Kept ? "a kept worker" : "a worker of its own");
            SCOPED_TRACE(preparedAgain ? "a prepared select run again" : "a select of its own text");
            if (!preparedAgain) relay_->holdAnswersAt("talvex_given_up", 1);
            std::atomic<bool> sent{false}, silent{false};
            const int before = relay_->accepted();
            QUBRAjobRunner runner(nullptr, kind);
            ASSERT_TRUE(runner.start([&](QUBRAjobContext&) {
                // Selects and a write with values, each prepared and kept on the connection.
                for (const QString& m : {QStringLiteral("a"), QStringLiteral("b")})
                    EXPECT_TRUE(QUBRA_SYS_DBsqlSelectP(select, {m}).ok());
                QUBRApreparedStatement insert(QStringLiteral("insert into T (m) values(?)"));
                EXPECT_DONE(insert.exec({QStringLiteral("w")}));
                sent = true;
                while (!silent) QThread::msleep(5);
                const QUBRAsilenceErrors quiet;
                const bool read =
                    preparedAgain ? QUBRA_SYS_DBsqlSelectP(select, {QStringLiteral("a")}).ok()
                                  : QUBRA_SYS_DBsqlSelect(QStringLiteral("select 'talvex_given_up'")).ok();
                return read ? QUBRAresult() : QUBRAresult::failure(QString(), QStringLiteral("given up"));
            }));
            ASSERT_TRUE(waitFor([&sent] { return sent.load(); }));
            ASSERT_EQ(relay_->accepted(), before + 1) << "the worker's connection";
            if (preparedAgain) relay_->dropOnTheWay(before);
            relay_->setUnreachable(true);
            silent = true;
            QThread::msleep(300);
            runner.hurry();
            runner.requestStop();
            runner.wait();
            runner.waitForFinished();
            EXPECT_TRUE(runner.gaveUp());
            relay_->setUnreachable(false);
        }
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}

// Work reconnecting to a server a look-up has found silent, or opening its first connection to
// it, when the window's thread comes to wait for it (a close, its runner going), gives up then,
// within an attempt: not after what is left of its reconnect's count, nor a greeting's time
// later. Each kind of worker, waited for after a hurry and in its runner's end.
TEST_P(SlowServerTest, WorkConnectingToASilentServerGivesUpWhenItIsWaitedFor) {
    QUBRAstatementWatch::setGreetingSeconds(2);
    // A reconnect's count, and a greeting once the server is found silent, far longer than the
    // bound the end is waited for in.
    QUBRAsetReconnectSeconds(60);
    constexpr double longGreetingSeconds = 40;
    constexpr int boundMs = 20000;
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    struct Case {
        const char* name;
        QUBRAjobRunner::Worker kind;
        bool inItsEnd;
        bool firstConnect;
    };
    const Case cases[] = {
        {"a worker of its own reconnecting, hurried", QUBRAjobRunner::Worker::PerJob, false, false},
        {"a worker of its own reconnecting, its runner going", QUBRAjobRunner::Worker::PerJob, true, false},
        {"a kept worker reconnecting, hurried", QUBRAjobRunner::Worker::Kept, false, false},
        {"a kept worker reconnecting, its runner going", QUBRAjobRunner::Worker::Kept, true, false},
        {"a worker's first connect, hurried", QUBRAjobRunner::Worker::PerJob, false, true},
    };
    // A job that connects, then, once the line is silent, runs a statement there.
    const auto silentJob = [](std::atomic<Qt::HANDLE>& worker, std::atomic<bool>& silent, bool connectFirst) {
        return [&worker, &silent, connectFirst](QUBRAjobContext&) {
            const QUBRAsilenceErrors quiet;
            if (connectFirst) {
                EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok());
            }
            worker = QThread::currentThreadId();
            while (!silent) QThread::msleep(5);
            (void)QUBRA_SYS_DBsqlSelect(QStringLiteral("select 2")).ok();
            return QUBRAresult();
        };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<Qt::HANDLE> first{nullptr}, worker{nullptr};
        std::atomic<bool> silent{false};
        // The job whose statement the watch cuts, the server found silent.
        auto cut = std::make_unique<QUBRAjobRunner>(nullptr, c.kind);
        ASSERT_TRUE(cut->start(silentJob(first, silent, true)));
        ASSERT_TRUE(waitFor([&] { return first.load() != nullptr; }));
        relay_->holdAnswers();
        relay_->setUnreachable(true);
        silent = true;
        ASSERT_TRUE(waitFor([&] {
            return QUBRAstatementWatch::serverFoundSilent() &&
                   QUBRAstatementWatch::connectLeftMs(first.load()) >= 0;
        }));
        std::unique_ptr<QUBRAjobRunner> runner;
        if (c.firstConnect) {
            // A job of a thread that has not connected yet.
            QUBRAstatementWatch::setGreetingSeconds(longGreetingSeconds);
            runner = std::make_unique<QUBRAjobRunner>(nullptr, c.kind);
            ASSERT_TRUE(runner->start(silentJob(worker, silent, false)));
            ASSERT_TRUE(waitFor([&] {
                return worker.load() != nullptr && QUBRAstatementWatch::connectLeftMs(worker.load()) >= 0;
            }));
        } else {
            runner = std::move(cut);
        }
        // The end is waited for on the window's thread as a close waits; a watch notes whether
        // it came within the bound.
        std::atomic<bool> ended{false}, late{false};
        std::thread watch([&] {
            for (int waited = 0; waited < boundMs && !ended; waited += 10) QThread::msleep(10);
            late = !ended;
        });
        if (c.inItsEnd) {
            runner.reset();
        } else {
            runner->requestStop();
            runner->hurry();
            runner->wait();
        }
        ended = true;
        watch.join();
        EXPECT_FALSE(late.load()) << "still connecting";
        QUBRAstatementWatch::setGreetingSeconds(2);
        if (runner) runner->waitForFinished();
        if (cut) {
            cut->hurry();
            cut->wait();
            cut->waitForFinished();
        }
        relay_->setUnreachable(false);
        QUBRAstatementWatch::serverAnswered();
    }
}

// Work being ended whose statement loses its connection otherwise than by the watch's cut (its
// session ended on the server) is given up as a cut one is: it sends nothing more, and its
// runner says so (a pass's end then tells that its recalculation stopped half-way).
TEST_P(SlowServerTest, HurriedWorkWhoseConnectionIsLostIsGivenUp) {
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    std::atomic<qint64> session{0};
    std::atomic<bool> afterwards{true};
    QUBRAjobRunner runner;
    ASSERT_TRUE(runner.start([&](QUBRAjobContext&) {
        const QUBRAsilenceErrors quiet;
        session = QUBRA_SYS_DBsqlSelect(QStringLiteral("select CONNECTION_ID()")).IdxField(1).IntegerValue();
        (void)QUBRA_SYS_DBsqlSelect(QStringLiteral("select sleep(30)")).ok();
        afterwards = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('after')")).ok();
        return QUBRAresult();
    }));
    ASSERT_TRUE(waitFor([&] {
        return session.load() != 0 &&
               MariaDbServer::instance()
                       .adminValue(QStringLiteral("select count(*) from information_schema.PROCESSLIST where "
                                                  "ID=%1 and INFO like 'select sleep%'")
                                       .arg(session.load()))
                       .toInt() == 1;
    }));
    runner.hurry();
    runner.requestStop();
    kill(session.load());
    runner.wait();
    runner.waitForFinished();
    EXPECT_TRUE(runner.gaveUp());
    EXPECT_FALSE(afterwards.load()) << "nothing sent after the loss";
    EXPECT_EQ(rows(), 0);
}

// A job started while the company closes (a window's look on its timer, the close waiting for the
// passes) is work being ended from its start: on a server gone silent its statement is given up
// within the close's bound, and it connects no more. Once the close is over, jobs start as before.
TEST_P(SlowServerTest, AJobStartedWhileTheCompanyClosesIsEndedWithIt) {
    QUBRAstatementWatch::setGreetingSeconds(2);
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    const auto over = qScopeGuard([] { QUBRAjobRunner::endHurryAll(); });
    QUBRAjobRunner runner(nullptr, QUBRAjobRunner::Worker::Kept);
    const auto select = [](const QString& sql, std::atomic<int>& ok) {
        return [sql, &ok](QUBRAjobContext&) {
            const QUBRAsilenceErrors quiet;
            ok = QUBRA_SYS_DBsqlSelect(sql).ok() ? 1 : 0;
            return QUBRAresult();
        };
    };
    std::atomic<int> first{-1}, during{-1}, after{-1};
    ASSERT_TRUE(runner.start(select(QStringLiteral("select 1"), first)));
    runner.wait();
    runner.waitForFinished();
    ASSERT_EQ(first.load(), 1);
    QUBRAjobRunner::hurryAll();  // the close asked for; no job runs at that moment
    relay_->holdAnswers();
    relay_->setUnreachable(true);
    ASSERT_TRUE(runner.start(select(QStringLiteral("select 2"), during)));
    runner.wait();
    runner.waitForFinished();
    EXPECT_EQ(during.load(), 0);
    EXPECT_TRUE(runner.gaveUp()) << "waited for and connected again as any job";
    QUBRAjobRunner::endHurryAll();
    relay_->setUnreachable(false);
    QUBRAstatementWatch::serverAnswered();
    ASSERT_TRUE(runner.start(select(QStringLiteral("select 3"), after)));
    runner.wait();
    runner.waitForFinished();
    EXPECT_EQ(after.load(), 1) << "the close over, a job connects again";
    EXPECT_FALSE(runner.gaveUp());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Server, SlowServerTest, ::testing::Values(Engine::MariaDB), engineName);
