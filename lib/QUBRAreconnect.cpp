#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSqlError>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "lib/QUBRAbusyCursor.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwaitSign.h"

namespace QUBRAdbInternal {

// The server ended the session (gone away, lost on the way, killed, idle too long):
// a new one can be opened with the same set-up.
bool connectionLost() {
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("4031"), QStringLiteral("1927")};
    if (!server() || !codes.contains(threadLastCode)) return false;
    noteOutage(threadLastError);
    return true;
}

bool onOwnerThread() {
    QMutexLocker lock(&paramsMutex);
    return QThread::currentThread() == params.ownerThread;
}

// Whether the server answers a new connection within `seconds`, asked on a thread of its
// own while this one keeps `meanwhile` going (a count painted by the second).
bool serverAnswersWhile(double seconds, const std::function<void()>& meanwhile, QString& why) {
    std::atomic<bool> done{false};
    bool answered = false;
    std::thread asking([&] {
        answered = QUBRAserverSession::answers(seconds, &why);
        done = true;
    });
    while (!done.load()) {
        QThread::msleep(50);
        meanwhile();
    }
    asking.join();
    return answered;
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
    reused = QSqlQuery();
    reusedGeneration = -1;
    threadConnection.kept.forget();
    ++threadReopens;
    const QUBRAserverSession letGo = QUBRAserverSession::ofThisThread();
    QUBRAbusyCursor busy;
    QElapsedTimer timer;
    timer.start();
    const qint64 waitMs = qint64(reconnectSeconds.load() * 1000);
    // A server slow to greet is waited for as long as a greeting may take; while that runs
    // past the reconnect's own count, the line counts the greeting's wait down instead.
    const double greeting = QUBRAstatementWatch::greetingSeconds();
    const qint64 greetingMs = qint64(greeting * 1000);
    QElapsedTimer asking;  // while the server is asked whether it greets
    qint64 askedAt = 0;
    const auto waitText = [&] {
        const qint64 greetingLeft = asking.isValid() ? greetingMs - asking.elapsed() : 0;
        if (asking.isValid() && asking.elapsed() >= 1000 && askedAt + greetingMs > waitMs)
            return QStringLiteral("データベースサーバーの応答を待っています（あと %1 秒）")
                .arg((qMax<qint64>(0, greetingLeft) + 999) / 1000);
        return QStringLiteral(
                   "データベースサーバーに接続し直しています。しばらくお待ちください（あと %1 秒）")
            .arg((qMax<qint64>(0, waitMs - timer.elapsed()) + 999) / 1000);
    };
    // The windows stay drawn as they are, and say what they wait for, the count going down
    // by the second however long one attempt takes.
    QUBRAwaitSign sign(waitText());
    QString shown = waitText();
    const auto count = [&] {
        const QString text = waitText();
        if (text == shown) return;
        shown = text;
        sign.setText(text);
    };
    // A server slow to take a new connection (a loaded machine, a slow network, a slow
    // resolver) is given the time a greeting may take; one that refuses it, or does not greet
    // it in that time, is out of reach. This thread connects only once the server has
    // answered, so the count goes on while a silent one is asked; the set-up's statements,
    // each bounded, count on as they wait.
    if (p.server) db.setConnectOptions(serverConnectOptions());
    for (;;) {
        count();
        QString why;
        askedAt = timer.elapsed();
        asking.start();
        const bool answered = !p.server || serverAnswersWhile(greeting, count, why);
        asking.invalidate();
        if (answered) {
            db.close();
            // The connect itself waits for a greeting of its own, without a count that could
            // go on meanwhile: the line says only that it waits.
            if (p.server) {
                shown = QStringLiteral("データベースサーバーの応答を待っています");
                sign.setText(shown);
            }
            const QUBRAstatementWatch::Meanwhile counting(count);
            if (db.open()) {
                const QUBRAresult setUp = prepareSession(db, p.server, p.extraSession);
                if (setUp.ok()) {
                    QUBRAserverSession::endLeft(db, letGo);
                    noteConnectionBack();
                    return true;
                }
                threadLastError = setUp.statement() + QStringLiteral(": ") + setUp.message();
                db.close();
            } else {
                threadLastError = db.lastError().text();
            }
        } else {
            threadLastError = why;
        }
        if (timer.elapsed() >= waitMs) return false;
        QThread::msleep(250);
    }
}

// The connection is back, or the user chose to end the program. Until then the
// windows stay open with what they hold. Only the window's thread asks: a worker's
// statement fails once its own wait is over, and its job is tried again later.
bool regainConnection() {
    for (;;) {
        if (reopenThisThread()) return true;
        if (!onOwnerThread()) return false;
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
    if (onOwnerThread()) connectionGoneForGood();
    return false;
}

}  // namespace QUBRAdbInternal
