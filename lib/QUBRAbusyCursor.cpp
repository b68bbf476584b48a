/*
 * Pushes the wait cursor on Qt's stack of override cursors and pops it at the end, so guards can
 * nest. shown_ keeps a guard that pushed nothing from popping another's cursor.
 */
#include "lib/QUBRAbusyCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <atomic>

namespace {
std::atomic<int> shownNow{0};  // changed on the user-interface thread; tests read it from others
}

QUBRAbusyCursor::QUBRAbusyCursor() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
    ++shownNow;
}

QUBRAbusyCursor::~QUBRAbusyCursor() {
    if (!shown_) return;
    QGuiApplication::restoreOverrideCursor();
    --shownNow;
}

int QUBRAbusyCursor::active() {
    return shownNow;
}
