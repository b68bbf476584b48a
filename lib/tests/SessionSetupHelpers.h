#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <functional>

#include "testsupport/LogLines.h"

// What the tests of a new session's set-up share.
namespace sessionSetup {

// The statements that set a new session up, as the relay finds them on the way to the server.
inline const struct {
    const char* statement;
    const char* sent;
} kSetUp[] = {
    {"SET NAMES", "SET NAMES 'utf8mb4'"},
    {"SET SESSION sql_mode", "SET SESSION sql_mode="},
    {"SET time_zone", "SET time_zone='"},
    {"the @@SESSION check", "select @@SESSION.sql_mode, @@SESSION.character_set_connection"},
    {"optimizer_switch", "optimizer_switch='split_materialized=off'"},
    {"GET_LOCK of the mark", "GET_LOCK('talvex_session_"},
};

// Runs `work` on a thread of its own (a worker, with its own connection), the window's
// events going on meanwhile.
inline void onAWorker(const std::function<void()>& work) {
    QThread* worker = QThread::create(work);
    worker->start();
    while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete worker;
}

inline const QString kCount =
    QStringLiteral("データベースサーバーに接続し直しています。しばらくお待ちください（あと %1 秒）");

using ::LogLines;

}  // namespace sessionSetup
