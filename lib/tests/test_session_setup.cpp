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
#include "testsupport/ZoneScopes.h"

namespace {

using namespace sessionSetup;

// A session being set up whose statement gets no answer (the connection left half open on
// the way, the server unaware) is a lost connection once the bound of a short round trip has
// passed: connected again, the statement runs once. On the window's thread after the
// connection was lost, the count goes down while it waits; on a worker's first connection,
// nothing is asked or told.
TEST_P(SlowServerTest, ASetUpStatementWithoutAnAnswerIsALostConnection) {
    QUBRAsetReconnectSeconds(15);
    int expected = 0;
    for (const auto& s : kSetUp)
        for (const bool worker : {false, true}) {
            SCOPED_TRACE(std::string(s.statement) + (worker ? " on a worker" : " on the window's thread"));
            DialogScript none;
            PaintedWindow window;
            window.resize(400, 300);
            window.show();
            QCoreApplication::processEvents();
            const qint64 session = connectionId();
            if (!worker) kill(session);
            relay_->holdAnswersAt(s.sent, 1);
            window.startWatching();
            QUBRAresult written;
            const auto write = [&] {
                written = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
            };
            if (worker)
                onAWorker(write);
            else
                write();
            EXPECT_DONE(written);
            EXPECT_EQ(rows(), ++expected) << "run once";
            if (!worker) {
                EXPECT_NE(connectionId(), session);
                // Counted down from the start, through the statement that got no answer.
                EXPECT_TRUE(window.linesSeen.contains(kCount.arg(15)))
                    << window.linesSeen.join(u'\n').toStdString();
                EXPECT_TRUE(window.linesSeen.contains(kCount.arg(12)))
                    << window.linesSeen.join(u'\n').toStdString();
            }
            EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
            relay_->holdAnswersAt(std::string(), 0);
        }
}

// The company opened behind a server slow to greet while its window has just been shown and
// not yet been reported on the screen by the window system (the first start, a company
// switch): the window is drawn from the start of the wait, with the line and a count true to
// the wait, and the greeting is waited for once, on one connection.
TEST_P(SlowServerTest, ACompanyOpenedBehindASlowGreetingDrawsTheWindowJustShownWithItsCount) {
    DialogScript none;
    constexpr int delayMs = 3000;
    relay_->setDelayMs(delayMs);
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QUBRAnoteOpened(&window);
    // (The company's sessions name its database; the lease's connection names none.)
    relay_->countLoginsHolding("qubra_talvex");
    window.startWatching();
    QUBRA_SYS_DBopen();
    const qint64 endMs = window.clock.elapsed();
    relay_->setDelayMs(0);
    EXPECT_EQ(relay_->loginsHolding(), 1) << "one connection";
    EXPECT_LT(endMs, delayMs * 3 / 2) << "one greeting";
    const QString line = QStringLiteral("データベースサーバーの応答を待っています（あと %1 秒）");
    EXPECT_GE(window.firstPaintMs, 0);
    EXPECT_LT(window.firstPaintMs, delayMs / 2) << "drawn at the start of the wait, long before the greeting";
    ASSERT_FALSE(window.linesSeen.isEmpty()) << "drawn with the line";
    EXPECT_EQ(window.linesSeen.first(), line.arg(60));
    EXPECT_TRUE(window.linesSeen.contains(line.arg(58))) << window.linesSeen.join(u'\n').toStdString();
    const QStringList early = countsRunOutBefore(window, endMs);
    EXPECT_TRUE(early.isEmpty()) << early.join(u'\n').toStdString();
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
    EXPECT_TRUE(none.shown().isEmpty());
}

// A server that does not greet within the connection's bound: the open ends in the box, which
// says what was waited for and how long, the line gone from the window first.
TEST_P(SlowServerTest, ACompanyOpenWithoutAGreetingSaysWhatItWaitedFor) {
    QUBRAstatementWatch::setGreetingSeconds(2);
    relay_->setUnreachable(true);
    DialogScript dialogs;
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QUBRAnoteOpened(&window);
    QStringList linesAtTheBox;
    dialogs.button(QStringLiteral("に接続できませんでした。"), 1);
    dialogs.whenShown([&](const QUBRAdialogRequest&) {
        for (const QLabel* l : window.findChildren<QLabel*>())
            if (l->isVisible()) linesAtTheBox << l->text();
    });
    window.startWatching();
    EXPECT_QUITS_FATALLY(QUBRA_SYS_DBopen());
    relay_->setUnreachable(false);
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString text = dialogs.shown().first().text;
    EXPECT_TRUE(text.contains(QStringLiteral("サーバーの応答を 2 秒待ちましたが，応答がありませんでした。")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("プログラムを終了します。")));
    EXPECT_TRUE(linesAtTheBox.isEmpty()) << linesAtTheBox.join(u'\n').toStdString();
    EXPECT_TRUE(
        window.linesSeen.contains(QStringLiteral("データベースサーバーの応答を待っています（あと 1 秒）")))
        << window.linesSeen.join(u'\n').toStdString();
    QUBRA_SYS_DBopen();
}

// A workstation whose zone is further ahead of UTC than the server takes (+13:45, +14:00) is
// told so in plain words, with what to do, not as a fault of the program; the run's own zone
// opens the company again.
TEST_P(SlowServerTest, AZoneTheServerCannotTakeIsToldWithWhatToDo) {
    struct Case {
        const char* zone;
        const char* offset;
    };
    for (const Case& c : {Case{"Pacific/Chatham", "UTC+13:45"}, Case{"Pacific/Kiritimati", "UTC+14:00"}}) {
        SCOPED_TRACE(c.zone);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        {
            const WorkstationZone here(c.zone);
            EXPECT_QUITS_FATALLY(QUBRA_SYS_DBopen());
        }
        ASSERT_EQ(dialogs.shown().size(), 1);
        const QString text = dialogs.shown().first().text;
        EXPECT_TRUE(
            text.contains(QStringLiteral("このパソコンのタイムゾーン（%1）は，データベースサーバーが扱えない")
                              .arg(QLatin1String(c.offset))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("起動し直してください。"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("開発元"))) << text.toStdString();
    }
    QUBRA_SYS_DBopen();
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok());
}

// A session set-up that loses its connection at the company's open is one outage, however
// many statements meet it: one line when it is lost, one when it is back.
TEST_P(SlowServerTest, ASetUpLostAtTheOpenIsOneOutageLoggedOnce) {
    DialogScript none;
    for (const auto& s : {kSetUp[0], kSetUp[4]}) {
        SCOPED_TRACE(s.statement);
        const LogLines log("database server connection");
        relay_->holdAnswersAt(s.sent, 1);
        QUBRA_SYS_DBopen();
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
        relay_->holdAnswersAt(std::string(), 0);
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("connection lost: "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("connection back after"))) << lines[1].toStdString();
    }
    EXPECT_TRUE(none.shown().isEmpty());
}

// A worker whose connection an outage left closed (its reopen not answered), once another
// connection has been opened again and the outage logged as over: its next statement opens it
// again, and the log holds the one outage, not a second one.
TEST_P(SlowServerTest, AConnectionLeftClosedByAnOutageLoggedAsOverStartsNoOtherInTheLog) {
    QUBRAsetReconnectSeconds(2);
    DialogScript dialogs;
    dialogs.button(QStringLiteral("ただいまの操作は行われませんでした。"), 1);
    const LogLines log("database server connection");
    std::atomic<int> step{0};
    QUBRAresult first, afterwards;
    QThread* worker = QThread::create([&] {
        first = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
        step = 1;
        while (step != 2) QThread::msleep(10);
        afterwards = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
    });
    relay_->holdAnswersAt(kSetUp[1].sent, 1000);
    worker->start();
    while (step != 1) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    relay_->holdAnswersAt(std::string(), 0);
    kill(connectionId());
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('window')")));
    step = 2;
    while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete worker;
    EXPECT_TRUE(first.failed());
    EXPECT_DONE(afterwards);
    EXPECT_EQ(rows(), 2);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("connection lost: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("connection back after"))) << lines[1].toStdString();
}

// Workers' session set-ups that get no answer, at each kind of set-up statement and several
// at once, are each cut at their bound while the watch waits for the slow greeting of a
// probe it sent about another worker's long statement (the server at work on it: that one
// is not cut); each worker is then connected again and does its write once. The log says how
// long the first cut one waited.
TEST_P(SlowServerTest, ASetUpStatementIsCutAtItsBoundWhileTheWatchWaitsForAGreeting) {
    // Each kind held on this many workers at once: an intermittent stretch shows in one run.
    constexpr int kAtOnce = 5;
    // The probe's greeting comes this long after the look-up began; every cut is well before.
    constexpr int kGreetingMs = 45000;
    DialogScript none;
    const LogLines log("database server connection lost");
    std::atomic<bool> sleeping{false};
    QUBRArecordSet slept;
    QThread* sleeper = QThread::create([&] {
        connectionId();
        sleeping = true;
        slept = QUBRA_SYS_DBsqlSelect(QStringLiteral("select SLEEP(6)"));
    });
    sleeper->start();
    while (!sleeping) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const int before = relay_->accepted();
    relay_->setDelayMs(kGreetingMs);
    // The probe's connection is taken, its greeting held back.
    ASSERT_TRUE(waitFor([&] { return relay_->accepted() > before; }, 10000));
    relay_->setDelayMs(0);
    QElapsedTimer sinceTheProbe;
    sinceTheProbe.start();
    int expected = 0;
    for (const auto& s : {kSetUp[0], kSetUp[4]})
        for (const bool again : {false, true}) {
            SCOPED_TRACE(std::string(s.statement) + (again ? " connecting again" : " at a first connection"));
            std::vector<QThread*> workers;
            std::vector<QUBRAresult> written(kAtOnce);
            std::vector<qint64> ms(kAtOnce, -1);
            std::vector<qint64> ids(kAtOnce, 0);
            std::atomic<int> ready{0};
            std::atomic<bool> go{false};
            for (int i = 0; i < kAtOnce; ++i)
                workers.push_back(QThread::create([&, i] {
                    // Connected, then the connection lost: the set-up is a reconnect's.
                    if (again) ids[i] = connectionId();
                    ++ready;
                    while (!go) QThread::msleep(10);
                    QElapsedTimer clock;
                    clock.start();
                    written[i] = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
                    ms[i] = clock.elapsed();
                }));
            for (QThread* w : workers) w->start();
            while (ready < kAtOnce) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (const qint64 id : ids)
                if (id > 0) kill(id);
            relay_->holdAnswersAt(s.sent, kAtOnce);
            go = true;
            for (QThread* w : workers) {
                while (!w->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                delete w;
            }
            relay_->holdAnswersAt(std::string(), 0);
            expected += kAtOnce;
            for (int i = 0; i < kAtOnce; ++i) {
                EXPECT_DONE(written[i]);
                // The bound, and a connect again: far from the probe's greeting, however loaded.
                EXPECT_LT(ms[i], 3 * qint64(QUBRAstatementWatch::answerSeconds() * 1000)) << "cut at its bound";
            }
            EXPECT_EQ(rows(), expected);
        }
    EXPECT_LT(sinceTheProbe.elapsed(), kGreetingMs) << "all done while the probe waited";
    while (!sleeper->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete sleeper;
    EXPECT_TRUE(slept.ok()) << "the statement at work is not cut";
    const QStringList lines = log.lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("did not answer for 5\\.\\d s"))))
        << lines[0].toStdString();
    EXPECT_TRUE(none.shown().isEmpty());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Server, SlowServerTest, ::testing::Values(Engine::MariaDB), engineName);
