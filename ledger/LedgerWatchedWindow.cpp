/*
 * Stops the watch's timer while the owner's window is hidden by the program and restarts it on the
 * next show if it was running.
 */
#include "ledger/LedgerWatchedWindow.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

LedgerWatchedWindow::LedgerWatchedWindow(QObject* owner, QTimer* timer) : QObject(timer), timer_(timer) {
    QObject* o = owner;
    while (o && !o->isWidgetType()) o = o->parent();
    // Without a widget among the owner and its parents no filter is installed, so closed() stays
    // false.
    if (!o) return;
    window_ = static_cast<QWidget*>(o)->window();
    window_->installEventFilter(this);
}

bool LedgerWatchedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->spontaneous()) return false;
    if (event->type() == QEvent::Hide && !closed_) {
        closed_ = true;
        timerWasOn_ = timer_->isActive();
        timer_->stop();
    } else if (event->type() == QEvent::Show && closed_) {
        closed_ = false;
        if (timerWasOn_) timer_->start();
    }
    return false;
}
