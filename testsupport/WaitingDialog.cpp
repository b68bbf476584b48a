/*
 * Lets a test answer a modal dialog from a timer that fires inside the dialog's own wait, so
 * whenWaiting has to be called before the dialog blocks.
 */
#include "testsupport/WaitingDialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "lib/QUBRAdialog.h"

QUBRAdialog* waitingDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QUBRAdialog*>(w);
        if (d && d->isVisible() && d->isInModalWait() && d->isActiveWindow()) return d;
    }
    return nullptr;
}

void whenWaiting(std::function<void(QUBRAdialog&)> act, QUBRAdialog* notThis) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), notThis] {
        QUBRAdialog* d = waitingDialog();
        if (!d || d == notThis) return;
        // Stopped before act runs, since act may open a nested dialog whose event loop would fire
        // this timer again.
        poll->stop();
        poll->deleteLater();
        act(*d);
    });
    poll->start(5);
}

void press(QUBRAdialog& d, Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &d ? target : &d, key);
}
