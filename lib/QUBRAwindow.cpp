#include "lib/QUBRAwindow.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHideEvent>

#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAwindowLook.h"

QPointer<QWidget> QUBRAwindowForIME;

QUBRAwindow::QUBRAwindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::Window) {
    QUBRAsetScreenFont(this, 12);
}

int QUBRAwindow::runModal() {
    if (loop_) return -1;
    const QPointer<QWidget> asking = QApplication::activeWindow();
    const Qt::WindowModality oldModality = windowModality();
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();

    QPointer<QUBRAwindow> self(this);
    QEventLoop loop;
    const QMetaObject::Connection gone = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop_ = &loop;
    // The window may already be hidden again by something the show set off.
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    if (!self) return -1;
    disconnect(gone);
    loop_ = nullptr;
    if (!isVisible()) setWindowModality(oldModality);
    // The keyboard goes back to the window that was in use before the wait.
    if (asking && asking != this && asking->isVisible()) asking->activateWindow();
    return 0;
}

void QUBRAwindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QUBRAwindowForIME = this;
        emit Activate();
    }
    QWidget::changeEvent(event);
}

void QUBRAwindow::hideEvent(QHideEvent* event) {
    // A spontaneous hide is the window system minimising the window: the wait goes on.
    if (loop_ && !event->spontaneous()) loop_->quit();
    QWidget::hideEvent(event);
}

void QUBRAwindow::layOut(const QString& title, QSize size, QColor background) {
    setWindowTitle(title);
    resize(size);
    setMinimumSize(size);
    setMaximumSize(size);
    QUBRAsetBackground(this, background);
}
