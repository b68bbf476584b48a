#include "lib/QUBRAwindow.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAwindowLook.h"
#include "lib/ScreenArea.h"

QPointer<QWidget> QUBRAwindowForIME;

namespace {

// The frame the window system last put around one of the program's windows.
QMargins lastFrame;

QSize edgeOf(const QMargins& m) {
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// The frame of a shown window, once the window system has put one on.
bool learnFrame(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible() || handle->frameMargins().isNull()) return false;
    lastFrame = handle->frameMargins();
    return true;
}

}  // namespace

QUBRAwindow::QUBRAwindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::Window) {
    QUBRAsetScreenFont(this, 12);
}

int QUBRAwindow::runModal() {
    if (loop_) return -1;
    // Just after another box has closed no window may be active yet: the one in front then.
    const QPointer<QWidget> asking =
        QApplication::activeWindow() ? QApplication::activeWindow() : QUBRAfrontWindow(this);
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
    if (asking && asking != this) QUBRAreturnTo(asking);
    return 0;
}

void QUBRAwindow::setVisible(bool visible) {
    const bool opening = visible && isWindow() && !isVisible();
    if (opening) openInsideScreen();
    opening_ = opening;
    QWidget::setVisible(visible);
    opening_ = false;
    if (!opening) return;
    // A first load that waits on the server before the event loop runs draws it meanwhile.
    QUBRAnoteOpened(this);
    if (showHeld_) {
        showHeld_ = false;
        // (What watches the window's events has seen it already.)
        QShowEvent shown;
        const QPointer<QUBRAwindow> self(this);
        QWidget::event(&shown);
        if (!self || !isVisible()) return;
    }
    // Where the window system framed the window at once, the place is checked with its frame;
    // elsewhere the frame comes later, and the first activation checks it.
    if (learnFrame(this))
        openInsideScreen();
    else
        checkFrame_ = true;
}

bool QUBRAwindow::event(QEvent* event) {
    // The show event of an opening comes before the window system is asked to show the
    // window; what the window does on it (its first load, which may wait on the server) is
    // done once it has been asked, so that the window can be drawn meanwhile.
    if (event->type() == QEvent::Show && opening_ && !event->spontaneous()) {
        showHeld_ = true;
        return true;
    }
    const bool handled = QWidget::event(event);
    // A window closed for good runs none of its timers while its deletion waits (behind a close's
    // wait or a box): what they do, a watch's read among it, would reach the company after the
    // window has gone, perhaps after the company has closed, and wait there in an outage.
    if (event->type() == QEvent::Close && event->isAccepted() && testAttribute(Qt::WA_DeleteOnClose))
        for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
    return handled;
}

QMargins QUBRAwindow::frame() const {
    const QWindow* handle = windowHandle();
    const QMargins own = handle && isVisible() ? handle->frameMargins() : QMargins();
    return own.isNull() ? lastFrame : own;
}

void QUBRAwindow::openInsideScreen() {
    const QList<ScreenArea> screens = screenAreas();
    if (screens.isEmpty()) return;
    const QSize edge = edgeOf(frame());
    QSize outer = size() + edge;
    QPoint wanted = pos();
    if (!testAttribute(Qt::WA_Moved)) {
        // No place of its own: centred over the window in use, else on the main screen,
        // and not right over another of the program's windows.
        const QWidget* opener = QUBRAfrontWindow(this);
        const bool over = opener != nullptr;
        const QPoint centre = over ? opener->frameGeometry().center() : screens[0].available.center();
        wanted = centre - QPoint(outer.width() / 2, outer.height() / 2);
        const QWidgetList shown = QApplication::topLevelWidgets();
        for (int step = 0; step < 10; ++step) {
            const bool covers = std::any_of(shown.begin(), shown.end(), [&](const QWidget* w) {
                return w != this && w->isVisible() && qobject_cast<const QUBRAwindow*>(w) &&
                       w->pos() == wanted;
            });
            if (!covers) break;
            wanted += QPoint(24, 24);
        }
    }
    const QRect area = screenAreaOf(QRect(wanted, outer)).available;
    const QSize room = area.size() - edge;
    if (scroll_ && scroll_->widget()->width() <= room.width() && scroll_->widget()->height() <= room.height())
        showLaidOut();
    if (width() > room.width() || height() > room.height()) {
        const QSize fitting = size().boundedTo(room);
        if (minimumWidth() <= fitting.width() && minimumHeight() <= fitting.height())
            resize(fitting);
        else
            showScrolled(room);
        outer = size() + edge;
    }
    move(placeInside(wanted, outer, area));
}

void QUBRAwindow::moveControls(QWidget* from, QWidget* to) {
    // The keyboard keeps its order through the controls.
    QWidgetList order;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) order << w;
    for (QObject* child : from->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || control == scroll_) continue;
        const bool shown = !control->isHidden();
        control->setParent(to);
        if (shown) control->show();
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        if (isAncestorOf(order[i - 1]) && isAncestorOf(order[i])) setTabOrder(order[i - 1], order[i]);
}

void QUBRAwindow::showLaidOut() {
    QWidget* page = scroll_->widget();
    const QSize laidOut = page->size();
    moveControls(page, this);
    delete scroll_;
    scroll_ = nullptr;
    setMinimumSize(laidOutLeast_);
    setMaximumSize(laidOutMost_);
    resize(laidOut);
}

void QUBRAwindow::showScrolled(QSize room) {
    if (!scroll_) {
        laidOutLeast_ = minimumSize();
        laidOutMost_ = maximumSize();
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("QUBRAwindowPage"));
        page->resize(size());
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("QUBRAwindowScroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->viewport()->setBackgroundRole(QPalette::Window);
        scroll_->setWidget(page);
        moveControls(this, page);
        // A control that takes the keyboard is scrolled into sight.
        connect(qApp, &QApplication::focusChanged, scroll_, [this, page](QWidget*, QWidget* now) {
            if (now && page->isAncestorOf(now)) scroll_->ensureWidgetVisible(now);
        });
        scroll_->show();
    }
    // The page and the scroll bars it needs, as far as the room goes.
    const QSize page = scroll_->widget()->size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const QSize whole =
        page + QSize(page.height() > room.height() ? bar : 0, page.width() > room.width() ? bar : 0);
    const QSize shown = whole.boundedTo(room);
    setMaximumSize(whole);
    setMinimumSize(minimumSize().boundedTo(shown));
    resize(shown);
    scroll_->setGeometry(rect());
}

void QUBRAwindow::resizeEvent(QResizeEvent* event) {
    if (scroll_) scroll_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void QUBRAwindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && checkFrame_ && learnFrame(this)) {
        checkFrame_ = false;
        const QRect area = screenAreaOf(frameGeometry()).available;
        if (!area.contains(frameGeometry())) openInsideScreen();
    }
    // An activation told once the window has been closed (a loaded machine, a window system
    // that still counts the hidden window as focused) raises nothing: what a window does on
    // activation, a read among it, does not run after its close, perhaps with its company gone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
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

void QUBRAwindow::widenTo(int needed) {
    if (needed <= width()) return;
    const QRect area = screenAreaOf(frameGeometry()).available;
    const int room = std::max(width(), area.width() - 80);
    if (maximumWidth() < room) setMaximumWidth(room);
    resize(std::min(needed, room), height());
    if (frameGeometry().right() > area.right())
        move(std::max(area.left(), area.right() + 1 - frameGeometry().width()), y());
}

void QUBRAbringForward(QWidget* w) {
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}
