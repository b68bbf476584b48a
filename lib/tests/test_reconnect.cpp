#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <optional>
#include <thread>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAstatementWatch.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/EnvScope.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/SlowRelay.h"
#include "lib/tests/ServerWaitFixtures.h"

namespace {

// The server ends the session in each of the ways it does; the next statement, write or
// read, opens a new one with the same set-up and runs once: nothing lost, nothing doubled.
TEST_P(ReconnectTest, TheNextStatementReconnectsAndRunsOnce) {
    const struct {
        const char* how;
        std::function<void()> cut;
    } cuts[] = {
        {"killed", [] { kill(connectionId()); }},
        {"idle past the server's timeout",
         [] {
             const qint64 id = connectionId();
             ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("SET SESSION wait_timeout=1")));
             ASSERT_TRUE(MariaDbServer::instance().sessionEnds(id));
         }},
        {"server restarted", [] { ASSERT_TRUE(MariaDbServer::instance().restart()); }},
    };
    DialogScript none;
    int expected = 0;
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.how);
        c.cut();
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('after')")));
        EXPECT_EQ(rows(), ++expected);
        c.cut();
        EXPECT_EQ(rows(), expected);  // a read reconnects as well
        // The new session has the program's own set-up (the quoting relies on it).
        const QUBRArecordSet mode = QUBRA_SYS_DBsqlSelect(QStringLiteral("select @@SESSION.sql_mode"));
        EXPECT_TRUE(mode.IdxField(1).StringValue().contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    }
    EXPECT_TRUE(none.shown().isEmpty());
}

// A worker thread's own connection comes back the same way.
TEST_P(ReconnectTest, AWorkerConnectionReconnects) {
    DialogScript none;
    QUBRAresult first, second;
    qint64 workerId = 0;
    bool killed = false;
    QThread* t = QThread::create([&] {
        first = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('one')"));
        workerId = connectionId();
        while (!killed) QThread::msleep(10);
        second = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('two')"));
    });
    t->start();
    while (workerId == 0 && !t->isFinished()) QThread::msleep(10);
    kill(workerId);
    killed = true;
    while (!t->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete t;
    EXPECT_DONE(first);
    EXPECT_DONE(second);
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(none.shown().isEmpty());
}

// The check of an earlier unit waits on another session's locks only as long as it is
// bounded to, also when its own connection had gone and is opened again for the check: a
// session left holding them (its client cut off) keeps them until the server drops it.
TEST_P(ReconnectTest, TheCheckOfAnEarlierUnitWaitsOnlyItsBoundOnAReopenedConnection) {
    DialogScript none;
    std::atomic<bool> holding{false}, release{false};
    QThread* holder = QThread::create([&] {
        QUBRAtransaction tx({QStringLiteral("T")});
        holding = tx.started();
        while (!release) QThread::msleep(10);
    });
    holder->start();
    while (!holding && !holder->isFinished()) QThread::msleep(10);
    ASSERT_TRUE(holding.load());
    // Let go after 8 s at the latest, so that a check without its bound still ends.
    std::thread letGo([&] {
        for (int i = 0; i < 800 && !release; ++i) QThread::msleep(10);
        release = true;
    });
    const struct {
        const char* how;
        bool cut;
    } cases[] = {{"the connection there", false}, {"the connection gone", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.cut) kill(connectionId());
        QElapsedTimer clock;
        clock.start();
        const std::optional<bool> answer = QUBRAtransaction::askCommitted(
            {QStringLiteral("T")}, [] { return std::optional<bool>(true); }, 1);
        EXPECT_FALSE(answer.has_value()) << "the locks were not free, so nothing can be told";
        EXPECT_LT(clock.elapsed(), 5000);
    }
    release = true;
    letGo.join();
    while (!holder->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete holder;
    EXPECT_EQ(QUBRAtransaction::askCommitted({QStringLiteral("T")}, [] { return std::optional<bool>(true); }),
              true);
    EXPECT_TRUE(none.shown().isEmpty());
}

// Inside a unit the server has undone the unit: the caller gets the failure, the rest of
// the unit is refused, the user is told once, and the next unit runs on a new connection.
TEST_P(ReconnectTest, ALostUnitIsToldAndTheNextOneWorks) {
    DialogScript dialogs;
    dialogs.button(QStringLiteral("接続し直しましたので，もう一度行ってください。"), 1);
    {
        QUBRAtransaction tx({QStringLiteral("T")});
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('lost')")));
        kill(connectionId());
        EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('second')")));
        // Nothing after the cut may run outside the unit.
        EXPECT_FAILED(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('third')")));
        EXPECT_FALSE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T")).ok());
        EXPECT_FAILED(tx.commit());
    }
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(rows(), 0);
    QUBRAtransaction again({QStringLiteral("T")});
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('saved')")));
    EXPECT_DONE(again.commit());
    EXPECT_EQ(rows(), 1);
}

// A server that stays away: the user may try again (the windows stay open) or end the program.
TEST_P(ReconnectTest, AServerThatStaysAwayAsksBeforeTheProgramEnds) {
    QUBRAsetReconnectSeconds(0.3);
    const qint64 id = connectionId();
    // The account no longer exists: every reconnect is refused.
    ASSERT_TRUE(MariaDbServer::instance().adminExec(
        QStringLiteral("RENAME USER 'qubra'@'127.0.0.1' TO 'away'@'127.0.0.1'")));
    kill(id);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 1)
            .whenShown([&](const QUBRAdialogRequest& r) {
                if (r.title == QStringLiteral("接続エラー"))
                    MariaDbServer::instance().adminExec(
                        QStringLiteral("RENAME USER 'away'@'127.0.0.1' TO 'qubra'@'127.0.0.1'"));
            });
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('kept')")));
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_EQ(rows(), 1);
    ASSERT_TRUE(MariaDbServer::instance().adminExec(
        QStringLiteral("RENAME USER 'qubra'@'127.0.0.1' TO 'away'@'127.0.0.1'")));
    kill(connectionId());
    {
        // The user's own 終了 ends the program with nothing more to answer.
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 2);
        EXPECT_QUITS_FATALLY(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('never')")).ignore());
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    ASSERT_TRUE(MariaDbServer::instance().adminExec(
        QStringLiteral("RENAME USER 'away'@'127.0.0.1' TO 'qubra'@'127.0.0.1'")));
    QUBRAsetReconnectSeconds(15);
    reopen();
    EXPECT_EQ(rows(), 1);
}

// While the 接続エラー box waits, a statement of the window's thread run in its wait (a list's
// refresh on a timer) fails at once and is told by that box: no wait of its own, which would
// hold the thread with the box's buttons dead, no second box over the first, no end of the
// program. Each button then does what it says: 再接続 finishes the work once, 終了 ends.
TEST_P(ReconnectTest, AStatementRunWhileTheBoxWaitsFailsAtOnceAndTheBoxStillAnswers) {
    QUBRAsetReconnectSeconds(0.3);
    const auto restore = qScopeGuard([] { QUBRAsetReconnectSeconds(15); });
    const auto letBack = [] {
        MariaDbServer::instance().adminExec(
            QStringLiteral("RENAME USER 'away'@'127.0.0.1' TO 'qubra'@'127.0.0.1'"));
    };
    for (const int button : {1, 2}) {
        SCOPED_TRACE(button == 1 ? "再接続" : "終了");
        lockOutAndCut();
        bool meanwhileRan = false;
        qint64 meanwhileMs = -1;
        bool meanwhileRead = true;
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), button)
            .whenShown([&](const QUBRAdialogRequest& r) {
                if (r.title != QStringLiteral("接続エラー") || meanwhileRan) return;
                meanwhileRan = true;
                QElapsedTimer timer;
                timer.start();
                meanwhileRead = QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T")).ok();
                meanwhileMs = timer.elapsed();
                if (button == 1) letBack();
            });
        if (button == 1)
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('kept')")));
        else
            EXPECT_QUITS_FATALLY(
                QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('never')")).ignore());
        EXPECT_TRUE(meanwhileRan);
        EXPECT_FALSE(meanwhileRead);
        EXPECT_LT(meanwhileMs, 250) << "no wait of its own while the box waits";
        EXPECT_EQ(dialogs.shown().size(), 1) << "one box for the outage";
        if (button == 2) {
            letBack();
            reopen();
        }
        EXPECT_EQ(rows(), 1);
    }
}

// A statement on the window's thread that the server takes long to answer: the windows
// are painted within a moment of its start, whatever box has just closed, and the line
// says what the program waits for, counting the seconds; it is gone once the answer is in.
TEST_P(ReconnectTest, AWindowWaitingOnTheServerIsPaintedFromTheStartOfTheWait) {
    DialogScript none;
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QWidget box(nullptr, Qt::Dialog);
    closeABoxOver(window, box);
    window.startWatching();
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select SLEEP(2.5)")).ok());
    EXPECT_GE(window.firstPaintMs, 0) << "painted while it waited";
    EXPECT_LE(window.firstPaintMs, 800) << "painted at the start of the wait, before the watch asks";
    ASSERT_FALSE(window.linesSeen.isEmpty());
    EXPECT_TRUE(window.linesSeen.first().startsWith(kWaitLine)) << window.linesSeen.first().toStdString();
    EXPECT_TRUE(window.linesSeen.contains(kWaitLine + QStringLiteral("（2 秒）")))
        << window.linesSeen.join(u'\n').toStdString();
    // The parts that fill their own background are drawn again too, at the start and with
    // the count: nothing the box left on the screen stays there, wherever it stood.
    EXPECT_GE(window.part->paints, 2);
    EXPECT_TRUE(window.findChildren<QLabel*>().isEmpty()) << "the line goes with the wait";
    EXPECT_TRUE(none.shown().isEmpty());
}

// A save while the server is away holds the window for a bounded wait: meanwhile it is
// painted at once (no box closed just before stays drawn over it) and says what it waits
// for; the line is gone once the wait is over.
TEST_P(ReconnectTest, TheWindowIsPaintedAndSaysItWaitsWhileTheServerIsAway) {
    QUBRAsetReconnectSeconds(0.6);
    const auto restore = qScopeGuard([] { QUBRAsetReconnectSeconds(15); });
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    const int paintsBefore = window.paints;
    lockOutAndCut();
    int paintsAtTheQuestion = -1;
    QStringList linesAtTheQuestion;
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 1)
            .whenShown([&](const QUBRAdialogRequest& r) {
                if (r.title != QStringLiteral("接続エラー")) return;
                paintsAtTheQuestion = window.paints;
                linesAtTheQuestion = window.linesSeen;
                MariaDbServer::instance().adminExec(
                    QStringLiteral("RENAME USER 'away'@'127.0.0.1' TO 'qubra'@'127.0.0.1'"));
            });
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('kept')")));
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_GT(paintsAtTheQuestion, paintsBefore) << "painted while it waited";
    ASSERT_FALSE(linesAtTheQuestion.isEmpty());
    EXPECT_TRUE(linesAtTheQuestion.first().startsWith(
        QStringLiteral("データベースサーバーに接続し直しています。しばらくお待ちください（あと 1 秒）")))
        << linesAtTheQuestion.first().toStdString();
    EXPECT_TRUE(window.findChildren<QLabel*>().isEmpty()) << "the line goes with the wait";
    EXPECT_EQ(rows(), 1);
}

// A box that has just closed (hidden, still the active window until the window system
// says otherwise) before the lost statement: the line goes on the window it stood over.
TEST_P(ReconnectTest, TheLineGoesOnTheWindowUnderABoxThatHasJustClosed) {
    QUBRAsetReconnectSeconds(0.6);
    const auto restore = qScopeGuard([] { QUBRAsetReconnectSeconds(15); });
    QWidget menu;  // shown first, behind the window that asks
    menu.resize(300, 200);
    menu.show();
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QWidget box(nullptr, Qt::Dialog);
    box.resize(200, 100);
    box.winId();  // its window exists, to stand over the other
    box.windowHandle()->setTransientParent(window.windowHandle());
    box.setFocusPolicy(Qt::StrongFocus);  // as the shared box, which takes the focus itself
    box.show();
    box.activateWindow();
    box.setFocus();
    QCoreApplication::processEvents();
    box.hide();  // the answer's click hides it; the save runs on at once
    // The window system names the next active window only later: meanwhile none is active.
    QApplication::setActiveWindow(nullptr);
    const int paintsAtTheClose = window.paints;
    const int partPaintsAtTheClose = window.part->paints;
    lockOutAndCut();
    QStringList linesOnTheWindow, linesOnTheBox;
    int paintsAtTheQuestion = 0, partPaintsAtTheQuestion = 0;
    DialogScript dialogs;
    dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 1)
        .whenShown([&](const QUBRAdialogRequest& r) {
            if (r.title != QStringLiteral("接続エラー")) return;
            linesOnTheWindow = window.linesSeen;
            paintsAtTheQuestion = window.paints;
            partPaintsAtTheQuestion = window.part->paints;
            for (const QLabel* line : box.findChildren<QLabel*>()) linesOnTheBox << line->text();
            MariaDbServer::instance().adminExec(
                QStringLiteral("RENAME USER 'away'@'127.0.0.1' TO 'qubra'@'127.0.0.1'"));
        });
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('kept')")));
    ASSERT_FALSE(linesOnTheWindow.isEmpty()) << "the line is on the window that is shown";
    EXPECT_TRUE(
        linesOnTheWindow.first().startsWith(QStringLiteral("データベースサーバーに接続し直しています。")));
    EXPECT_TRUE(linesOnTheBox.isEmpty());
    // The whole window is painted over again while it waits, not only the line: what the
    // window manager uncovers once the box has gone does not stay grey, nor keep the box
    // over a part that fills its own background.
    EXPECT_GE(paintsAtTheQuestion - paintsAtTheClose, 2);
    EXPECT_GE(partPaintsAtTheQuestion - partPaintsAtTheClose, 2);
    EXPECT_EQ(rows(), 1);
}

// A server that stops answering (its process stopped, the connection left open): what
// waits on it is given up on while the server is still silent, and the reconnect path
// follows. Every test resumes the server however it ends.
class SilentServerTest : public ReconnectTest {
protected:
    void SetUp() override {
        ReconnectTest::SetUp();
        QUBRAstatementWatch::setSilenceSeconds(1);
        // A stopped server takes connections without greeting them: given up on sooner.
        QUBRAstatementWatch::setGreetingSeconds(5);
        QUBRAsetReconnectSeconds(0.6);
    }
    void TearDown() override {
        resume();
        QUBRAstatementWatch::setSilenceSeconds(1);
        QUBRAstatementWatch::setGreetingSeconds(60);
        QUBRAsetReconnectSeconds(15);
        ReconnectTest::TearDown();
    }

public:
    // Stops the server; the session the program holds now is the one left waiting.
    void pause() {
        stopped_ = connectionId();
        ASSERT_TRUE(MariaDbServer::instance().pause());
        paused_ = true;
    }
    void resume() {
        if (paused_) {
            EXPECT_TRUE(MariaDbServer::instance().resume());
        }
        paused_ = false;
    }

protected:
    // Lets the server go on at the first 接続エラー box, recording whether it was still
    // stopped when the box came; `look` sees every box first.
    void resumeAtTheBox(DialogScript& dialogs, std::function<void(const QUBRAdialogRequest&)> look = {}) {
        dialogs.whenShown([this, look](const QUBRAdialogRequest& r) {
            if (look) look(r);
            if (r.title != QStringLiteral("接続エラー") || boxes_++ > 0) return;
            stillSilentAtTheBox_ = paused_;
            resume();
        });
    }
    // The server has finished what the session it was stopped under was sent.
    void waitForTheStoppedSession() { EXPECT_TRUE(MariaDbServer::instance().sessionEnds(stopped_)); }
    bool paused_ = false;
    qint64 stopped_ = 0;
    int boxes_ = 0;
    bool stillSilentAtTheBox_ = false;
};

// A read ends while the server is silent; the window says it reconnects, its count going
// down by the second from the start of the wait while the server stays silent (each step
// painted), then asks; once the server is back the read runs again and gives its rows.
TEST_P(SilentServerTest, AReadIsGivenUpOnAndRunsAgainOnceTheServerIsBack) {
    QUBRAsetReconnectSeconds(3);
    // Each probe's wait for a greeting shorter than the count: the count alone is said.
    QUBRAstatementWatch::setGreetingSeconds(2);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('one')")));
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    QStringList lines;
    DialogScript dialogs;
    dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 1);
    qint64 msToTheBox = -1;
    resumeAtTheBox(dialogs, [&](const QUBRAdialogRequest&) {
        if (lines.isEmpty()) lines = window.linesSeen;
        if (msToTheBox < 0) msToTheBox = window.clock.elapsed();
    });
    pause();
    window.startWatching();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T"));
    EXPECT_TRUE(stillSilentAtTheBox_) << "the read was given up on while the server was silent";
    EXPECT_TRUE(rs.ok());
    EXPECT_EQ(rs.RecordCount(), 1);
    // Painted and saying that it waits from the start, before the server is found silent.
    EXPECT_LE(window.firstPaintMs, 800);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(kWaitLine)) << lines.first().toStdString();
    QStringList counts = lines.filter(kCountLine);
    counts.removeDuplicates();
    const QString line =
        QStringLiteral("データベースサーバーに接続し直しています。しばらくお待ちください（あと %1 秒）");
    EXPECT_EQ(counts.mid(0, 3), QStringList({line.arg(3), line.arg(2), line.arg(1)}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
    // The silence is found within the bound (the watch's first look, then the probe's own
    // wait for a greeting), then the reconnect's count runs out, its last probe waited for.
    EXPECT_GT(msToTheBox, 0);
    EXPECT_LE(msToTheBox, qint64((1 + 2 * QUBRAstatementWatch::greetingSeconds() + 3) * 1000) + 1500);
}

// A write the silent server was sent may still be carried out when it goes on: it is not
// sent again, so it is stored once, and the user is told that it is not known, alone or
// as the COMMIT of a unit.
TEST_P(SilentServerTest, AWriteGivenUpOnIsNeverSentTwice) {
    // Alone, the write waits for the connection to come back (the box asks); a unit's
    // rollback tries once and tells.
    const struct {
        const char* how;
        bool asksToReconnect;
        std::function<QUBRAresult(SilentServerTest&)> write;
    } writes[] = {
        {"alone", true,
         [](SilentServerTest& t) {
             t.pause();
             return QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
         }},
        {"the COMMIT of a unit", false,
         [](SilentServerTest& t) {
             QUBRAtransaction tx({QStringLiteral("T")});
             EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
             t.pause();
             return tx.commit();
         }},
    };
    int expected = 0;
    for (const auto& w : writes) {
        SCOPED_TRACE(w.how);
        boxes_ = 0;
        DialogScript dialogs;
        if (w.asksToReconnect) dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 1);
        dialogs.button(QStringLiteral("ただいまの操作が行われたかどうか分かりません。"), 1);
        resumeAtTheBox(dialogs);
        const QUBRAresult written = w.write(*this);
        EXPECT_TRUE(written.failed());
        // What the box said is all that is said: the caller adds no box of its own.
        EXPECT_TRUE(written.lostConnectionTold());
        EXPECT_TRUE(written.outcomeUnknown());
        EXPECT_TRUE(stillSilentAtTheBox_) << "given up on while the server was silent";
        resume();
        waitForTheStoppedSession();
        EXPECT_EQ(rows(), ++expected) << "carried out once, by the server that went on";
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.shown().last().text.contains(QStringLiteral("分かりません")));
        for (const QUBRAdialogRequest& r : dialogs.shown())
            EXPECT_NE(r.title, QStringLiteral("DB エラー")) << r.text.toStdString();
    }
}

// A unit whose COMMIT got no answer is settled by its check once the connection is open
// again, behind the locks the silent session held: done after all, the commit succeeds and
// nothing is told; not done, the user hears that nothing was done; the server still away,
// that it is not known, and the check answers once the server is back.
TEST_P(SilentServerTest, AUnitWhoseCommitGotNoAnswerIsSettledOnceTheServerIsBack) {
    const auto stored = [] {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T"));
        return rs.ok() ? std::optional<bool>(rs.RecordCount() == 1) : std::nullopt;
    };
    const struct {
        const char* how;
        bool backInTime;
        QUBRAtransaction::CommitCheck check;
        bool done;
        const char* told;
    } cases[] = {
        {"done after all", true, stored, true, nullptr},
        {"not done", true, [] { return std::optional<bool>(false); }, false, "行われませんでした"},
        {"the check cannot tell", true, [] { return std::optional<bool>(); }, false, "分かりません"},
        {"the server away past the wait", false, stored, false, "分かりません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from T")));
        boxes_ = 0;
        DialogScript dialogs;
        if (c.told) dialogs.button(QStringLiteral("ただいまの操作"), 1);
        if (!c.backInTime) resumeAtTheBox(dialogs);
        QUBRAsetReconnectSeconds(c.backInTime ? 12 : 0.6);
        const qint64 session = connectionId();
        QUBRAresult committed;
        {
            QUBRAtransaction tx({QStringLiteral("T")});
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")));
            tx.setCommitCheck(c.check);
            pause();
            // Back while the program reconnects: after the cut (the silence, then the probe's
            // whole wait for a greeting), well before the wait ends.
            std::thread back;
            if (c.backInTime)
                back = std::thread([] {
                    QThread::msleep(qint64((QUBRAstatementWatch::silenceSeconds() +
                                            QUBRAstatementWatch::greetingSeconds() + 1.5) *
                                           1000));
                    EXPECT_TRUE(MariaDbServer::instance().resume());
                });
            committed = tx.commit();
            if (back.joinable()) {
                back.join();
                paused_ = false;
            }
        }
        resume();
        EXPECT_NE(connectionId(), session) << "given up on, and connected again";
        EXPECT_EQ(committed.ok(), c.done);
        if (!c.done) {
            EXPECT_TRUE(committed.lostConnectionTold());
            EXPECT_EQ(committed.outcomeUnknown(),
                      QString::fromUtf8(c.told).contains(QStringLiteral("分かりません")));
        }
        QStringList told;
        for (const QUBRAdialogRequest& r : dialogs.shown())
            if (r.text.contains(QStringLiteral("ただいまの操作"))) told << r.text;
        if (c.told) {
            ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told.first().contains(QString::fromUtf8(c.told))) << told.first().toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        }
        waitForTheStoppedSession();
        EXPECT_EQ(rows(), 1) << "the COMMIT the server was sent is carried out, once";
        if (!c.backInTime) {
            EXPECT_EQ(QUBRAtransaction::askCommitted({QStringLiteral("T")}, stored), true);
        }
    }
}

// A server paused as a write is sent to it (a hung machine) that goes on while the watch's
// probe still waits for its greeting: the session it was sent on is at work again, so it is
// not ended; the write is done once, its answer read, alone and in a unit, and nothing told.
TEST_P(SilentServerTest, AWriteToAServerThatGoesOnWhileTheProbeWaitsIsDoneOnItsSession) {
    QUBRAstatementWatch::setGreetingSeconds(30);
    QUBRAsetReconnectSeconds(15);
    const struct {
        const char* how;
        std::function<QUBRAresult(SilentServerTest&)> write;
    } writes[] = {
        {"alone",
         [](SilentServerTest& t) {
             t.pause();
             return QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
         }},
        {"in a unit",
         [](SilentServerTest& t) {
             QUBRAtransaction tx({QStringLiteral("T")});
             t.pause();
             if (QUBRAresult written =
                     QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')"));
                 written.failed())
                 return written;
             return tx.commit();
         }},
    };
    int expected = 0;
    for (const auto& w : writes) {
        SCOPED_TRACE(w.how);
        DialogScript none;
        const qint64 session = connectionId();
        // Back once the probe has been sent and waits for its greeting.
        std::thread back([] {
            QThread::msleep(qint64(QUBRAstatementWatch::silenceSeconds() * 1000) + 2500);
            EXPECT_TRUE(MariaDbServer::instance().resume());
        });
        const QUBRAresult written = w.write(*this);
        back.join();
        paused_ = false;
        EXPECT_DONE(written);
        EXPECT_EQ(rows(), ++expected) << "done once";
        EXPECT_EQ(connectionId(), session) << "the session at work is not ended";
        EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
    }
}

// Statements that take long because they have much to do are never cut while the server
// answers, nor bounded by what bounds a connection's own round trips: on the window's
// connection and on a long job's worker, at once.
TEST_P(SilentServerTest, ALongStatementOnAnAnsweringServerCompletes) {
    DialogScript none;
    const int seconds = int(QUBRAstatementWatch::answerSeconds()) + 1;
    QUBRAjobRunner runner;
    bool finishedOk = false;
    QObject::connect(&runner, &QUBRAjobRunner::finished, [&](bool ok, const QString&) { finishedOk = ok; });
    ASSERT_TRUE(runner.start([&](QUBRAjobContext&) {
        return QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) select SLEEP(%1)").arg(seconds));
    }));
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select SLEEP(%1), count(*) from T").arg(seconds)).ok());
    runner.waitForFinished();
    EXPECT_TRUE(finishedOk);
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(none.shown().isEmpty());
}

// The kept worker's jobs share one server session (no session set up for each job), and the
// first job after a company switch works on the company now open, on a session of its own.
TEST_P(ReconnectTest, TheKeptWorkersJobsShareASessionAndTakeUpACompanySwitch) {
    DialogScript none;
    struct Seen {
        qint64 session = 0;
        QString database;
    };
    const auto runJobs = [](QUBRAjobRunner& runner, int count) {
        QList<Seen> seen;
        for (int i = 0; i < count; ++i) {
            Seen one;
            EXPECT_TRUE(runner.start([&one](QUBRAjobContext&) {
                one.session = connectionId();
                one.database =
                    QUBRA_SYS_DBsqlSelect(QStringLiteral("select database()")).IdxField(1).StringValue();
                return QUBRAresult();
            }));
            runner.waitForFinished();
            seen << one;
        }
        return seen;
    };
    const qint64 mainSession = connectionId();
    {
        SCOPED_TRACE("a thread per job");
        QUBRAjobRunner perJob;
        const QList<Seen> seen = runJobs(perJob, 2);
        EXPECT_NE(seen[0].session, seen[1].session);
    }
    QUBRAjobRunner kept(nullptr, QUBRAjobRunner::Worker::Kept);
    const QList<Seen> before = runJobs(kept, 3);
    for (const Seen& s : before) {
        EXPECT_EQ(s.session, before[0].session);
        EXPECT_EQ(s.database, QStringLiteral("qubra_talvex_01"));
    }
    EXPECT_NE(before[0].session, mainSession);

    ASSERT_TRUE(MariaDbServer::instance().recreateDatabase(QStringLiteral("qubra_talvex_02")));
    QUBRAruntimeDefSys.dbNo = 2;
    reopen();
    const QList<Seen> after = runJobs(kept, 2);
    EXPECT_EQ(after[0].database, QStringLiteral("qubra_talvex_02"));
    EXPECT_NE(after[0].session, before[0].session);
    EXPECT_EQ(after[1].session, after[0].session);
    // The first company's session is let go, not left open beside the new one.
    EXPECT_TRUE(MariaDbServer::instance().sessionEnds(before[0].session));
    EXPECT_TRUE(none.shown().isEmpty());
}

// After a restart the server gives its session ids out again: the id of the session the
// program lost may now name another workstation's, which is left alone.
TEST_P(ReconnectTest, ASessionIdGivenAgainAfterARestartIsNotEnded) {
    DialogScript none;
    const qint64 lost = connectionId();
    ASSERT_TRUE(MariaDbServer::instance().restart());
    // Another workstation, on the program's own account, connects until it holds that id.
    OtherWorkstation other;
    if (!other.takeId(lost)) GTEST_SKIP() << "the server gave id " << lost << " to nobody";
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('after')")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(other.stillThere(), QString()) << "the other workstation's session is left alone";
    EXPECT_TRUE(none.shown().isEmpty());
}

}  // namespace

// A reconnect behind a server slow to greet (longer than the reconnect's own count) waits for
// one greeting, on one connection, and its count, on the window from the first frame, is true
// to the wait: it never runs out while the wait goes on.
TEST_P(SlowServerTest, AReconnectBehindASlowGreetingWaitsForOneGreetingAndCountsItTrue) {
    QUBRAsetReconnectSeconds(2);
    constexpr int delayMs = 4000;
    DialogScript none;
    PaintedWindow window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    kill(connectionId());
    relay_->setDelayMs(delayMs);
    // (The program's probes of the server, which a loaded machine's slow statements bring, are
    // not the reconnect's.)
    relay_->countLoginsHolding(QUBRAdbConnection().databaseName().toStdString());
    window.startWatching();
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('after')")));
    const qint64 endMs = window.clock.elapsed();
    relay_->setDelayMs(0);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(relay_->loginsHolding(), 1) << "one connection";
    EXPECT_LT(endMs, delayMs * 3 / 2) << "one greeting";
    EXPECT_GE(window.firstPaintMs, 0);
    // Painted at the start of the wait, long before the greeting (a bound the load of the
    // machine cannot reach).
    EXPECT_LT(window.firstPaintMs, delayMs / 2);
    ASSERT_FALSE(window.linesSeen.isEmpty());
    EXPECT_EQ(window.linesSeen.first(), kCountLine + QStringLiteral("しばらくお待ちください（あと 2 秒）"));
    EXPECT_TRUE(
        window.linesSeen.contains(QStringLiteral("データベースサーバーの応答を待っています（あと 59 秒）")))
        << window.linesSeen.join(u'\n').toStdString();
    const QStringList early = countsRunOutBefore(window, endMs);
    EXPECT_TRUE(early.isEmpty()) << early.join(u'\n').toStdString();
    EXPECT_TRUE(window.linesSeen.filter(QStringLiteral("（あと ")).size() == window.linesSeen.size())
        << "a count throughout: " << window.linesSeen.join(u'\n').toStdString();
    EXPECT_TRUE(none.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Server, SlowServerTest, ::testing::Values(Engine::MariaDB), engineName);
INSTANTIATE_TEST_SUITE_P(Server, ReconnectTest, ::testing::Values(Engine::MariaDB), engineName);
INSTANTIATE_TEST_SUITE_P(Server, SilentServerTest, ::testing::Values(Engine::MariaDB), engineName);
