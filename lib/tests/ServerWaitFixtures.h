#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <memory>
#include <optional>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstatementWatch.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/SlowRelay.h"
#include "testsupport/TablesHeld.h"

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
        ASSERT_TRUE(MariaDbServer::instance().sessionEnds(id));
    }
    // The account no longer exists and the session is ended: every reconnect is refused
    // until the account is back.
    static void lockOutAndCut() {
        const qint64 id = connectionId();
        ASSERT_TRUE(MariaDbServer::instance().adminExec(
            QStringLiteral("RENAME USER 'qubra'@'127.0.0.1' TO 'away'@'127.0.0.1'")));
        kill(id);
    }
    static int rows() { return QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from T")).RecordCount(); }
    // Whether the server still holds session `id`.
    static bool held(qint64 id) {
        return MariaDbServer::instance()
                   .adminValue(
                       QStringLiteral("select count(*) from information_schema.PROCESSLIST where ID=%1")
                           .arg(id))
                   .toInt() == 1;
    }
};

// A part of a window that fills its own background, as a list's viewport does, away
// from where the line goes; its paints are counted.
class OpaquePart : public QWidget {
public:
    int paints = 0;
    explicit OpaquePart(QWidget* window) : QWidget(window) {
        setAutoFillBackground(true);
        setGeometry(20, 210, 360, 70);
    }

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A window whose paints are counted, with the lines shown over it at each paint and
// when (ms on `clock`, once started) it was first painted.
class PaintedWindow : public QWidget {
public:
    int paints = 0;
    QStringList linesSeen;
    QList<qint64> linesSeenAtMs;  // when each was seen (ms on `clock`)
    QElapsedTimer clock;
    qint64 firstPaintMs = -1;
    OpaquePart* part = new OpaquePart(this);
    // Shown at the size the lines are drawn over, its first paint done.
    void showPainted() {
        resize(400, 300);
        show();
        QCoreApplication::processEvents();
    }
    // Forgets what was painted so far and starts the clock.
    void startWatching() {
        linesSeen.clear();
        linesSeenAtMs.clear();
        firstPaintMs = -1;
        part->paints = 0;
        clock.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (firstPaintMs < 0 && clock.isValid()) firstPaintMs = clock.elapsed();
        for (const QLabel* line : findChildren<QLabel*>())
            if (line->isVisible()) {
                linesSeen << line->text();
                linesSeenAtMs << (clock.isValid() ? clock.elapsed() : -1);
            }
    }
};

// The counts said ("（あと N 秒）") that ran out before their wait, ended at `endMs`: the line
// still said at more than N seconds and a second's step after it was first said.
inline QStringList countsRunOutBefore(const PaintedWindow& window, qint64 endMs) {
    static const QRegularExpression count(QStringLiteral("（あと (\\d+) 秒）"));
    QStringList early;
    const QStringList& lines = window.linesSeen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && lines[i] == lines[i - 1]) continue;
        const QRegularExpressionMatch m = count.match(lines[i]);
        if (!m.hasMatch()) continue;
        qsizetype next = i + 1;
        while (next < lines.size() && lines[next] == lines[i]) ++next;
        const qint64 until = next < lines.size() ? window.linesSeenAtMs[next] : endMs;
        if (until - window.linesSeenAtMs[i] > m.captured(1).toLongLong() * 1000 + 1000)
            early << QStringLiteral("%1 at %2 ms, until %3 ms")
                         .arg(lines[i])
                         .arg(window.linesSeenAtMs[i])
                         .arg(until);
    }
    return early;
}

// A dialog that stood over `window`, hidden as the answer's click hides it, the window
// system not yet having named the next active window: nothing repaints what it covered
// until the program paints.
inline void closeABoxOver(QWidget& window, QWidget& box) {
    box.resize(200, 100);
    box.winId();
    box.windowHandle()->setTransientParent(window.windowHandle());
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    box.activateWindow();
    box.setFocus();
    QCoreApplication::processEvents();
    box.hide();
    QApplication::setActiveWindow(nullptr);
}

const QString kWaitLine = QStringLiteral("データベースサーバーの応答を待っています");
const QString kCountLine = QStringLiteral("データベースサーバーに接続し直しています。");

// A server that answers, but is slow to take a new connection (a loaded machine, a slow
// network): the company is opened through a relay that holds each new connection back.
class SlowServerTest : public ReconnectTest {
protected:
    void SetUp() override {
        QUBRAstatementWatch::setSilenceSeconds(1);
        relay_ = std::make_unique<SlowRelay>(MariaDbServer::instance().port(), 0);
        ASSERT_NE(relay_->port(), 0);
        env_ = std::make_unique<EnvScope>(
            std::initializer_list<std::pair<const char*, std::optional<QByteArray>>>{
                {"TALVEX_DB_PORT", QByteArray::number(relay_->port())}});
        ReconnectTest::SetUp();
    }
    void TearDown() override {
        ReconnectTest::TearDown();
        QUBRAsetReconnectSeconds(15);
        QUBRAstatementWatch::setGreetingSeconds(60);
        env_.reset();
        relay_.reset();
    }
    std::unique_ptr<SlowRelay> relay_;
    std::unique_ptr<EnvScope> env_;
};

// Another workstation on the program's own account, connected straight to the server.
class OtherWorkstation {
public:
    OtherWorkstation() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name_);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(MariaDbServer::instance().port());
        db.setUserName(QString::fromUtf8(qgetenv("TALVEX_DB_USER")));
        db.setPassword(QString::fromUtf8(qgetenv("TALVEX_DB_PASSWORD")));
    }
    ~OtherWorkstation() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    // Connects again until the server gives it the session id `id` (ids are given out again
    // after a restart, from the lowest): whether it holds it.
    bool takeId(qint64 id) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        for (int i = 0; i < id + 20; ++i) {
            db.close();
            if (!db.open()) return false;
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select CONNECTION_ID()")) && q.next() && q.value(0).toLongLong() == id)
                return true;
        }
        return false;
    }
    // Runs `sql` on its session: the first value, invalid when it fails or gives no row.
    QVariant value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // Its session is still there: empty, or what the server said.
    QString stillThere() {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(QStringLiteral("select 1")) ? QString() : q.lastError().text();
    }

private:
    const QString name_ = QStringLiteral("other_workstation");
};

// Another session holds a table's lock for `seconds`, from a connection of its own straight
// to the server, while it lives.
class TableHeld : public TablesHeld {
public:
    // (The program's own connection of this thread, for the database's name, is taken first.)
    TableHeld(const QString& table, int seconds)
        : TablesHeld(QUBRAdbConnection().databaseName(), table + QStringLiteral(" WRITE"), seconds) {}
};

}  // namespace
