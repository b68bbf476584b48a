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
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/WaitFor.h"

namespace {

// The statements that set a new session up, as the relay finds them on the way to the server.
const struct {
    const char* statement;
    const char* sent;
} kSetUp[] = {
    {"SET NAMES", "SET NAMES 'utf8mb4'"},
    {"SET SESSION sql_mode", "SET SESSION sql_mode="},
    {"SET time_zone", "SET time_zone=@@global.time_zone"},
    {"the @@SESSION check", "select @@SESSION.sql_mode, @@SESSION.character_set_connection"},
    {"optimizer_switch", "optimizer_switch='split_materialized=off'"},
    {"GET_LOCK of the mark", "GET_LOCK('talvex_session_"},
};

// Runs `work` on a thread of its own (a worker, with its own connection), the window's
// events going on meanwhile.
void onAWorker(const std::function<void()>& work) {
    QThread* worker = QThread::create(work);
    worker->start();
    while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete worker;
}

const QString kCount =
    QStringLiteral("データベースサーバーに接続し直しています。しばらくお待ちください（あと %1 秒）");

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

// The log of this process while it lives: the lines that hold `part`.
class LogLines {
public:
    explicit LogLines(const char* part) : part_(part) {
        seen().clear();
        wanted() = part_;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
            if (line.contains(QString::fromUtf8(wanted()))) seen() << line;
        });
    }
    ~LogLines() { qInstallMessageHandler(previous_); }
    QStringList lines() const { return seen(); }

private:
    static QStringList& seen() {
        static QStringList s;
        return s;
    }
    static const char*& wanted() {
        static const char* w = nullptr;
        return w;
    }
    const char* part_;
    QtMessageHandler previous_ = nullptr;
};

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
    const int before = relay_->accepted();
    window.startWatching();
    QUBRA_SYS_DBopen();
    const qint64 endMs = window.clock.elapsed();
    relay_->setDelayMs(0);
    EXPECT_EQ(relay_->accepted() - before, 1) << "one connection";
    EXPECT_LT(endMs, delayMs * 3 / 2) << "one greeting";
    const QString line = QStringLiteral("データベースサーバーの応答を待っています（あと %1 秒）");
    EXPECT_GE(window.firstPaintMs, 0);
    EXPECT_LE(window.firstPaintMs, 300);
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

// A worker's session set-up that gets no answer is cut at its bound while the watch waits for
// the slow greeting of a probe it sent about another worker's long statement (the server at
// work on it: that one is not cut); the log says how long it waited.
TEST_P(SlowServerTest, ASetUpStatementIsCutAtItsBoundWhileTheWatchWaitsForAGreeting) {
    DialogScript none;
    const LogLines log("database server connection lost");
    std::atomic<bool> sleeping{false};
    QUBRArecordSet slept;
    QThread* sleeper = QThread::create([&] {
        connectionId();
        sleeping = true;
        slept = QUBRA_SYS_DBsqlSelect(QStringLiteral("select SLEEP(14)"));
    });
    sleeper->start();
    while (!sleeping) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const int before = relay_->accepted();
    relay_->setDelayMs(12000);
    // The probe's connection is taken, its greeting held back.
    EXPECT_TRUE(waitFor([&] { return relay_->accepted() > before; }, 10000));
    relay_->setDelayMs(0);
    relay_->holdAnswersAt(kSetUp[0].sent, 1);
    QElapsedTimer clock;
    clock.start();
    QUBRAresult written;
    onAWorker([&] { written = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('w')")); });
    const qint64 ms = clock.elapsed();
    relay_->holdAnswersAt(std::string(), 0);
    while (!sleeper->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete sleeper;
    EXPECT_DONE(written);
    EXPECT_EQ(rows(), 1);
    EXPECT_LT(ms, qint64(QUBRAstatementWatch::answerSeconds() * 1000) + 2500) << "cut at its bound";
    EXPECT_TRUE(slept.ok()) << "the statement at work is not cut";
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("did not answer for 5\\.\\d s"))))
        << lines[0].toStdString();
    EXPECT_TRUE(none.shown().isEmpty());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Server, SlowServerTest, ::testing::Values(Engine::MariaDB), engineName);
