#include <QApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QThread>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>

#include "lib/QUBRAbusyCursor.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwaitSign.h"
#include "lib/QUBRAwindowWait.h"

namespace QUBRAdbInternal {

// The server ended the session (gone away, lost on the way, killed, idle too long):
// a new one can be opened with the same set-up.
bool lostCode(const QString& code) {
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("4031"), QStringLiteral("1927")};
    return codes.contains(code);
}

bool connectionLost() {
    if (!server() || !lostCode(threadLastCode)) return false;
    // A connection left closed by a loss already logged is that outage still, or its end
    // (another connection may be back meanwhile): no new one.
    if (!threadLastUnsent) noteOutage(threadLastError);
    return true;
}

bool onOwnerThread() {
    QMutexLocker lock(&paramsMutex);
    return QThread::currentThread() == params.ownerThread;
}

// Opens `db`. On the window's thread of a widget program the connect, which may wait a minute
// for a slow greeting, runs on a thread of its own (the connection is used only once it is
// done), while this one runs `meanwhile` at once and a few times a second (a count painted)
// and answers the window system between, in the wait around it or in one of its own.
bool openWhile(QSqlDatabase& db, const std::function<void()>& meanwhile, double greetingSeconds) {
    // (What the window's thread waits for on a worker is said by it: see QUBRAjobRunner::wait.)
    const QUBRAstatementWatch::Connecting connecting(qint64(qMax(1.0, std::ceil(greetingSeconds)) * 1000));
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!meanwhile || !app || QThread::currentThread() != app->thread()) return db.open();
    std::future<bool> opened = std::async(std::launch::async, [&db] { return db.open(); });
    std::optional<QUBRAwindowWait> own;
    QUBRAwindowWait* wait = QUBRAwindowWait::current();
    meanwhile();
    while (opened.wait_for(std::chrono::milliseconds(wait ? 0 : 50)) != std::future_status::ready) {
        if (!wait) wait = &own.emplace();
        wait->answer(50);
        meanwhile();
    }
    return opened.get();
}

// Opens this thread's connection again with its session set-up. A restarting server
// is back within seconds, so it keeps trying for a while, the cursor showing the wait.
bool reopenThisThread() {
    ConnectionParams p;
    {
        QMutexLocker lock(&paramsMutex);
        p = params;
    }
    if (!p.open) return false;
    const bool own = QThread::currentThread() == p.ownerThread;
    QSqlDatabase db = QSqlDatabase::database(own ? kMainConnection : threadConnection.name, false);
    if (!db.isValid()) return false;
    closeBeforeItsQueries(db);
    reused = QSqlQuery();
    reusedGeneration = -1;
    threadConnection.kept.forget();
    ++threadReopens;
    // The session of the connection lost stays on the server until it is ended.
    if (p.server) QUBRAserverSession::giveUpThisThreads();
    // Work the window's thread waits to end is not connected again: it ends on this failure.
    if (QUBRAstatementWatch::hurriedHere()) return false;
    QUBRAbusyCursor busy;
    // Keys typed into the window in front meanwhile are its own, once the connection is back.
    QUBRAwindowWait answering(QUBRAwindowWait::Keys::KeptForTheWindow);
    QElapsedTimer timer;
    timer.start();
    const qint64 waitMs = qint64(reconnectSeconds.load() * 1000);
    // The connect under way: when it began (-1: none) and how long it may wait for the greeting.
    qint64 connectAt = -1;
    qint64 connectBoundMs = 0;
    // The count says when the wait ends at the latest: the reconnect's own time, or, once one
    // attempt may take longer, the bound of what it waits for (the server's greeting, a
    // set-up statement's answer), said as a wait for the server.
    const auto waitText = [&] {
        const qint64 elapsed = timer.elapsed();
        qint64 left = waitMs - elapsed;
        bool forTheServer = false;
        // (A quick connect, the usual one, is not counted as a wait for the greeting.)
        if (const qint64 connectLeft = connectAt + connectBoundMs - elapsed;
            connectAt >= 0 && elapsed - connectAt >= 1000 && connectLeft > left) {
            forTheServer = connectLeft - left >= 1000;
            left = connectLeft;
        }
        if (const qint64 bound = QUBRAstatementWatch::boundLeftMs(); bound > left) {
            left = bound;
            forTheServer = true;
        }
        const qint64 seconds = (qMax<qint64>(0, left) + 999) / 1000;
        if (forTheServer)
            return QStringLiteral("データベースサーバーの応答を待っています（あと %1 秒）").arg(seconds);
        return QStringLiteral(
                   "データベースサーバーに接続し直しています。しばらくお待ちください（あと %1 秒）")
            .arg(seconds);
    };
    // The windows stay drawn as they are, and say what they wait for, the count going down
    // by the second however long one attempt takes.
    QUBRAwaitSign sign(waitText());
    QString shown = waitText();
    const auto count = [&] {
        sign.keepDrawn();
        const QString text = waitText();
        if (text == shown) return;
        shown = text;
        sign.setText(text);
    };
    // A server slow to take a new connection (a loaded machine, a slow network, a slow
    // resolver) is given the time a greeting may take, once in each attempt; one that refuses
    // it, or does not greet it in that time, is out of reach. One the watch has just waited
    // that long for in vain is given only what is left of the count. The set-up's
    // statements, each bounded, count on as they wait.
    //
    // Work the window's thread comes to wait for meanwhile (a close) is not connected again
    // either: it gives up at the next step, and a worker tries a server found silent in short
    // attempts, so that a hurry met during one is taken within seconds, not a greeting later.
    // (The window's thread, which no close waits for, gives each attempt what is left.)
    for (;;) {
        count();
        db.close();
        if (QUBRAstatementWatch::hurriedHere()) return false;
        if (p.server) {
            const double greeting =
                QUBRAstatementWatch::serverFoundSilent()
                    ? qMin(own ? double(waitMs) / 1000 : QUBRAstatementWatch::silentAttemptSeconds(),
                           std::floor(double(qMax<qint64>(0, waitMs - timer.elapsed())) / 1000))
                    : QUBRAstatementWatch::greetingSeconds();
            db.setConnectOptions(serverConnectOptions(greeting));
            connectBoundMs = qint64(qMax(1.0, std::ceil(greeting)) * 1000);
            connectAt = timer.elapsed();
        }
        const bool opened = p.server ? openWhile(db, count, connectBoundMs / 1000.0) : db.open();
        connectAt = -1;
        if (opened && QUBRAstatementWatch::hurriedHere()) {
            if (p.server) QUBRAstatementWatch::serverAnswered();
            db.close();
            return false;
        }
        if (opened) {
            if (p.server) QUBRAstatementWatch::serverAnswered();
            const QUBRAstatementWatch::Meanwhile counting(count);
            const QUBRAresult setUp = prepareSession(db, p.server, p.extraSession);
            if (setUp.ok()) {
                QUBRAserverSession::endLeft(db);
                noteConnectionBack();
                return true;
            }
            threadLastError = setUp.statement() + QStringLiteral(": ") + setUp.message();
            db.close();
        } else {
            threadLastError = db.lastError().text();
        }
        if (timer.elapsed() >= waitMs) {
            if (p.server) QUBRAserverSession::serverStaysAway();
            return false;
        }
        for (int step = 0; step < 5; ++step) {
            answering.answer(50);
            count();
            if (QUBRAstatementWatch::hurriedHere()) return false;
        }
    }
}

namespace {
// Set on the window's thread while its box about the outage waits for the user.
bool asking = false;
}  // namespace

bool askingAboutOutage() {
    return asking && onOwnerThread();
}

// The connection is back, or the user chose to end the program. Until then the
// windows stay open with what they hold. Only the window's thread asks: a worker's
// statement fails once its own wait is over, and its job is tried again later. A statement
// of the window's thread run while the box waits (a timer's refresh) fails at once: a wait of
// its own would hold the thread, the box's buttons dead meanwhile, and a second box would ask
// about the same outage.
bool regainConnection() {
    if (askingAboutOutage()) return false;
    for (;;) {
        if (reopenThisThread()) return true;
        if (!onOwnerThread() || endingForAClose()) return false;
        const QScopedValueRollback askingNow(asking, true);
        const int answer = QUBRAdialog::shared().mainLoop(
            QStringLiteral("接続エラー"),
            QStringLiteral(
                "データベースサーバーに接続できません。\n（%1）\n\nサーバーを確かめてから「再接続」を押して"
                "ください。開いている画面はそのまま残ります。")
                .arg(threadLastError.trimmed()),
            QStringLiteral("再接続"), QStringLiteral("終了"), QString());
        if (answer != 1) return false;
    }
}

// A lost connection, told as one: what became of the operation, and whether the
// connection is back. `unknown`: the statement reached a server that then stopped
// answering, which may still carry it out once it goes on.
void tellConnectionLost(bool back, bool unknown) {
    if (askingAboutOutage()) return;  // the box that waits tells it
    // What was not done as the program closes leaves nothing to do; one that may have been done
    // is told still.
    if (!unknown && endingForAClose()) return;
    QString text = unknown
                       ? QStringLiteral(
                             "データベースサーバーが応答しなくなったため，ただいまの操作が行われたかどうか"
                             "分かりません。\n画面の内容はそのままです。保存されたかどうかを一覧で確かめて"
                             "ください。")
                       : QStringLiteral(
                             "データベースサーバーとの接続が切れたため，ただいまの操作は行われませんでした。"
                             "\n画面の内容はそのままです。");
    if (back && !unknown)
        text = QStringLiteral(
            "データベースサーバーとの接続が切れたため，ただいまの操作は行われませんでした。"
            "\n接続し直しましたので，もう一度行ってください。画面の内容はそのままです。");
    QUBRAdialog::shared().mainLoop(QStringLiteral("接続エラー"), text, QStringLiteral("はい"), QString(),
                                   QString());
}

// The user chose to end the program while the server stays away: nothing more to tell,
// the box they answered said what is wrong.
[[noreturn]] void connectionGoneForGood() {
    QUBRA_SYS_DBclose();
    QUBRAquit(QUBRAfatalExitCode);
    std::abort();  // the quit never returns
}

// The connection back (true), or, on a worker, not (false); on the window's thread the
// user's 終了 ends the program here.
bool regainOrEnd() {
    if (regainConnection()) return true;
    if (onOwnerThread() && !askingAboutOutage() && !endingForAClose()) connectionGoneForGood();
    return false;
}

bool endingForAClose() {
    return onOwnerThread() && QUBRAstatementWatch::hurriedHere();
}

}  // namespace QUBRAdbInternal
