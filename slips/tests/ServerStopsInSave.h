#pragma once

#include <gtest/gtest.h>

#include <QThread>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstatementWatch.h"
#include "slips/SlipStore.h"
#include "slips/SlipWindowBase.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"

// While it lives, the server stops answering in the middle of a save, once the slip's
// lines are written (its process stopped, the connection left open), and goes on when the
// first 接続エラー box comes; it goes on however the test ends, and by then has finished what
// the session it stopped under was sent. The reconnect waits are short.
class ServerStopsInSave {
public:
    ServerStopsInSave() : before_(SlipStore::lineExtrasStep()) {
        QUBRAsetReconnectSeconds(0.6);
        QUBRAstatementWatch::setGreetingSeconds(5);
        SlipStore::LineExtrasStep stop = before_;
        const auto extra = before_.write;
        stop.write = [this, extra](const SlipDocument& doc, const QVector<qint32>& lines,
                                   const QVector<qint32>& deleted) {
            if (extra)
                if (const QUBRAresult r = extra(doc, lines, deleted); r.failed()) return r;
            stoppedSession_ =
                QUBRA_SYS_DBsqlSelect(QStringLiteral("select CONNECTION_ID()")).IdxField(1).IntegerValue();
            paused_ = MariaDbServer::instance().pause();
            return QUBRAresult();
        };
        SlipStore::setLineExtrasStep(stop);
    }
    ~ServerStopsInSave() {
        SlipStore::setLineExtrasStep(before_);
        resume();
        if (stoppedSession_ > 0) {
            EXPECT_TRUE(MariaDbServer::instance().sessionEnds(stoppedSession_, 10000));
        }
        QUBRAsetReconnectSeconds(15);
        QUBRAstatementWatch::setGreetingSeconds(60);
    }
    ServerStopsInSave(const ServerStopsInSave&) = delete;
    ServerStopsInSave& operator=(const ServerStopsInSave&) = delete;

    // Saves `w` (its question answered は　い) and answers the box that follows with
    // 「はい」: the boxes shown. The save fails; the server was still stopped at the box.
    QVector<QUBRAdialogRequest> saveAnswering(SlipWindowBase* w, const QString& box) {
        DialogScript dialogs;
        dialogs.button(w->saveQuestion(), 1).button(box, 1);
        bool stillSilentAtTheBox = false;
        dialogs.whenShown([&](const QUBRAdialogRequest& r) {
            if (r.title != QStringLiteral("接続エラー")) return;
            stillSilentAtTheBox = stillSilentAtTheBox || paused_;
            resume();
        });
        EXPECT_EQ(w->saveData(), -1);
        EXPECT_TRUE(stillSilentAtTheBox) << "given up on while the server was silent";
        return dialogs.shown();
    }
    void resume() {
        if (paused_) {
            EXPECT_TRUE(MariaDbServer::instance().resume());
        }
        paused_ = false;
    }

private:
    SlipStore::LineExtrasStep before_;
    qint64 stoppedSession_ = 0;
    bool paused_ = false;
};
