#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>

#include "lib/QUBRAdb.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/QuitAssertions.h"

namespace {

// A company on the server whose connection the server ends between two actions.
class ReconnectTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table T (m text)")));
    }
    static qint64 connectionId() {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select CONNECTION_ID()")).IdxField(1).IntegerValue();
    }
    static void kill(qint64 id) {
        ASSERT_TRUE(MariaDbServer::instance().adminExec(QStringLiteral("KILL CONNECTION %1").arg(id)));
        QThread::msleep(50);
    }
    static int rows() { return QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T")).RecordCount(); }
};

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
             ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("SET SESSION wait_timeout=1")));
             QThread::msleep(2500);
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
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データベースサーバーに接続できません。"), 2)
            .button(QStringLiteral("データベースエラーが発生しました。プログラムを終了します。"), 1);
        EXPECT_QUITS_FATALLY(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('never')")).ignore());
    }
    ASSERT_TRUE(MariaDbServer::instance().adminExec(
        QStringLiteral("RENAME USER 'away'@'127.0.0.1' TO 'qubra'@'127.0.0.1'")));
    QUBRAsetReconnectSeconds(15);
    reopen();
    EXPECT_EQ(rows(), 1);
}

// A window whose paints are counted, with the lines shown over it at each paint.
class PaintedWindow : public QWidget {
public:
    int paints = 0;
    QStringList linesSeen;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        for (const QLabel* line : findChildren<QLabel*>())
            if (line->isVisible()) linesSeen << line->text();
    }
};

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
    const qint64 id = connectionId();
    ASSERT_TRUE(MariaDbServer::instance().adminExec(
        QStringLiteral("RENAME USER 'qubra'@'127.0.0.1' TO 'away'@'127.0.0.1'")));
    kill(id);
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

}  // namespace

// Only the server has connections to lose.
INSTANTIATE_TEST_SUITE_P(Server, ReconnectTest, ::testing::Values(Engine::MariaDB), engineName);
