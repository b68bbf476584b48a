#pragma once

#include <gtest/gtest.h>

#include <QThread>

#include <thread>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstatementWatch.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"

// While it lives, the server stops answering just as this thread's next unit's COMMIT is sent (its
// process stopped, the connection left open), and so carries the COMMIT out once it goes
// on: at the first 接続エラー box (goOnAtTheBox), while the program reconnects, from a thread
// of its own (goOnWhileReconnecting), or when it ends. The reconnect wait is `reconnectSeconds`.
// When it ends, the server has finished what the session it stopped under was sent.
class SilentAtCommit {
public:
    explicit SilentAtCommit(double reconnectSeconds = 0.6) {
        QUBRAsetReconnectSeconds(reconnectSeconds);
        // A stopped server takes connections without greeting them: given up on sooner.
        QUBRAstatementWatch::setGreetingSeconds(5);
        // Only this thread's unit: a job's on another thread commits as it always does.
        QUBRAsetBeforeCommitForTesting([this, thread = QThread::currentThread()] {
            if (stopped_ || QThread::currentThread() != thread) return;
            stopped_ = true;
            stoppedSession_ = session();
            paused_ = MariaDbServer::instance().pause();
            if (delayMs_ > 0)
                later_ = std::thread([ms = delayMs_] {
                    QThread::msleep(ms);
                    EXPECT_TRUE(MariaDbServer::instance().resume());
                });
        });
    }
    ~SilentAtCommit() {
        QUBRAsetBeforeCommitForTesting({});
        goOn();
        if (stoppedSession_ > 0) {
            EXPECT_TRUE(MariaDbServer::instance().sessionEnds(stoppedSession_, 10000));
        }
        QUBRAsetReconnectSeconds(15);
        QUBRAstatementWatch::setGreetingSeconds(60);
    }
    SilentAtCommit(const SilentAtCommit&) = delete;
    SilentAtCommit& operator=(const SilentAtCommit&) = delete;

    void goOnAtTheBox(DialogScript& dialogs) {
        dialogs.whenShown([this](const QUBRAdialogRequest& r) {
            if (r.title != QStringLiteral("接続エラー")) return;
            silentAtTheBox_ = silentAtTheBox_ || paused_;
            goOn();
        });
    }
    // Goes on once the program has given up on the silent server and is reconnecting (set
    // before the save, with a reconnect wait of a few seconds at least).
    void goOnWhileReconnecting() {
        delayMs_ = int(
            (QUBRAstatementWatch::silenceSeconds() + QUBRAstatementWatch::greetingSeconds() + 1.5) * 1000);
    }
    // The session the program holds now: another one than before the save when it reconnected.
    static qint64 session() {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select CONNECTION_ID()")).IdxField(1).IntegerValue();
    }
    void goOn() {
        if (later_.joinable()) later_.join();
        if (paused_) {
            EXPECT_TRUE(MariaDbServer::instance().resume());
        }
        paused_ = false;
    }
    // The first box came while the server was still silent.
    bool silentAtTheBox() const { return silentAtTheBox_; }

private:
    bool stopped_ = false;
    qint64 stoppedSession_ = 0;
    bool paused_ = false;
    bool silentAtTheBox_ = false;
    int delayMs_ = 0;
    std::thread later_;
};
