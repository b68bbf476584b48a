#include "lib/QUBRAwindowWait.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwaitSign.h"
#include "lib/QUBRAwindow.h"

namespace {

thread_local QUBRAwindowWait* innermost = nullptr;
// How many waits that hold the connection are answering the window system now.
thread_local int answeringHeld = 0;
// The wait of the statement in flight, made at its first answer (see QUBRAwindowWait::answer).
thread_local std::optional<QUBRAwindowWait> statementWait;

bool onWindowThread() {
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// What the person does: refused or kept while the wait lasts.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
        case QEvent::GestureOverride:
            return true;
        default:
            return false;
    }
}

bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::KeyPress ||
           type == QEvent::TouchBegin || type == QEvent::TabletPress;
}

bool isKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

// A window's focus changing runs what ends an edit (a look-up, a sum): it waits, in order,
// with the connection.
bool isFocusChange(QEvent::Type type) {
    return type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::FocusAboutToChange ||
           type == QEvent::WindowActivate || type == QEvent::WindowDeactivate ||
           type == QEvent::ActivationChange;
}

QWidget* windowOf(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window();
    if (auto* window = qobject_cast<QWindow*>(receiver))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) return top;
    return nullptr;
}

// A window that a box shown now stands over (it takes no input meanwhile).
bool blockedByABox(QObject* receiver) {
    const QWidget* window = windowOf(receiver);
    const QWidget* box = QApplication::activeModalWidget();
    return window && box && window != box && !box->isAncestorOf(window);
}

// The window what a wait kept is being handed to, while it is.
QPointer<QWidget> deliveringTo;

// The application's word on a press or close during a wait (QUBRAwindowWait::setCloseAsk).
QUBRAwindowWait::CloseAsk closeAsk;

// A close taken during a wait, handed on in turn with what the waits kept for their windows.
// The window's thread is hurried until then (QUBRAwindowWait::closeAfterWaits), run or not.
class CloseStep : public QEvent {
public:
    explicit CloseStep(std::function<void()> close) : QEvent(QEvent::None), close_(std::move(close)) {}
    ~CloseStep() override { (void)QUBRAstatementWatch::endHurryHere(); }
    void run() {
        if (const std::function<void()> close = std::exchange(close_, nullptr)) close();
        (void)QUBRAstatementWatch::endHurryHere();
    }

private:
    std::function<void()> close_;
};

// What the waits kept for their windows, handed to each in order once the wait is over and
// the window takes input again: a box shown as a wait ends (the outage asked about) stands
// over the window for a while, and what reached the window meanwhile would be dropped by the
// toolkit unsaid. Delivered as it came once the box has gone, and never inside another wait:
// the work that waited may wait again (a statement after a reconnect) and still runs in the
// window, which a kept key (Ctrl+W) must not close under it.
class KeptInput : public QObject {
public:
    static KeptInput& instance() {
        static QPointer<KeptInput> kept;
        if (!kept) kept = new KeptInput(qApp);
        return *kept;
    }

    void add(QPointer<QObject> receiver, std::unique_ptr<QEvent> event) {
        queue_.emplace_back(std::move(receiver), std::move(event));
        if (!due_) {
            due_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
    }

    // Handed on at once, where no box stands over their windows.
    void now() {
        if (!queue_.empty()) deliver();
    }

    // A wait has ended: what it held back goes on.
    void resume() {
        if (queue_.empty() || due_) return;
        due_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        due_ = false;
        deliver();
        return true;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowUnblocked && !due_) {
            due_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        return false;
    }

private:
    using QObject::QObject;

    void deliver() {
        // Resumed as the wait ends.
        if (innermost) return;
        while (!queue_.empty()) {
            auto [receiver, event] = std::move(queue_.front());
            if (receiver && blockedByABox(receiver)) {
                queue_.front() = {std::move(receiver), std::move(event)};
                if (!watching_) qApp->installEventFilter(this);
                watching_ = true;
                return;
            }
            queue_.pop_front();
            // What was aimed at a window that has closed meanwhile reaches no other: a key
            // (Ctrl+W) would act on whichever window is in front now.
            QWidget* window = receiver ? windowOf(receiver) : nullptr;
            if (!receiver || (window && !window->isVisible())) continue;
            if (auto* close = dynamic_cast<CloseStep*>(event.get())) {
                close->run();
                continue;
            }
            const QPointer<QWidget> outer = deliveringTo;
            deliveringTo = window;
            QCoreApplication::sendEvent(receiver, event.get());
            deliveringTo = outer;
        }
        if (watching_) qApp->removeEventFilter(this);
        watching_ = false;
    }

    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> queue_;
    bool due_ = false;
    bool watching_ = false;
};

}  // namespace

class QUBRAwindowWait::Filter : public QObject {
public:
    Filter(Keys keys, bool holds) : keys_(keys), holds_(holds), aimed_(QUBRAfrontWindow()) {
        slice_.setSingleShot(true);
        qApp->installEventFilter(this);
    }

    ~Filter() override {
        qApp->removeEventFilter(this);
        delete word_.data();
        // The timers go on, each due once now; what was kept for the window reaches it.
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        for (const HeldTimer& held : timers_) {
            if (!held.timer || held.timer->timerId() != held.id) continue;
            // Started again meanwhile, it took the same id back and runs already: held twice, the
            // second would stay after a stop and fire into the timer once it is deleted.
            const QList<QAbstractEventDispatcher::TimerInfo> running =
                dispatcher->registeredTimers(held.timer);
            if (std::any_of(
                    running.begin(), running.end(),
                    [&](const QAbstractEventDispatcher::TimerInfo& t) { return t.timerId == held.id; }))
                continue;
            dispatcher->registerTimer(held.id, held.interval, held.type, held.timer);
            QCoreApplication::postEvent(held.timer, new QTimerEvent(held.id));
        }
        for (auto& [receiver, event] : kept_)
            if (receiver) KeptInput::instance().add(receiver, std::move(event));
    }

    bool holds() const { return holds_; }

    void answer(int ms) {
        QEventLoop loop;
        const QMetaObject::Connection end = connect(&slice_, &QTimer::timeout, &loop, &QEventLoop::quit);
        slice_.start(qMax(0, ms));
        const int outerLevel = level_;
        level_ = QThread::currentThread()->loopLevel() + 1;
        if (holds_) ++answeringHeld;
        loop.exec();
        if (holds_) --answeringHeld;
        level_ = outerLevel;
        slice_.stop();
        disconnect(end);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Only what this wait's own loop hands on: a box opened meanwhile runs as boxes do.
        if (level_ < 0 || QThread::currentThread()->loopLevel() != level_) return false;
        // What the program does itself from what was let through (a window it closes, a field
        // it gives the keyboard) is its own.
        if (handingOn_ > 0) return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride) {
            // Taken as the field's own key, so that no shortcut acts: the key itself comes next.
            event->accept();
            return true;
        }
        if (type == QEvent::Close && (receiver->isWindowType() || event->spontaneous())) {
            event->ignore();
            if (closeTaken(receiver, event)) return true;
            QUBRAseam::beep();
            bringForwardWhatHolds(receiver);
            tellCloseRefused();
            return true;
        }
        if (isInput(type)) {
            const bool closeKey =
                type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Close);
            if (((isPress(type) && !isKey(type)) || closeKey) && closeTaken(receiver, event)) return true;
            if (keys_ == Keys::KeptForTheWindow && isKey(type) && aimed_ && windowOf(receiver) == aimed_) {
                // The window's own close typed meanwhile: what it waits for ends with it, not
                // connected again nor asked about; the key closes it once the wait is over.
                if (closeKey && !closeKeyTaken_) {
                    closeKeyTaken_ = true;
                    QUBRAwindowWait::closeAfterWaits(aimed_, nullptr);
                }
                kept_.emplace_back(receiver, event->clone());
                return true;
            }
            if (isPress(type)) {
                QUBRAseam::beep();
                // (Not for a key: the keyboard taken to the waiting window would take the keys
                // typed next there too.)
                if (!isKey(type)) bringForwardWhatHolds(receiver);
            }
            return true;
        }
        if (!holds_) return handOn(receiver, event);
        if (type == QEvent::Timer && receiver != &slice_) {
            auto* timer = qobject_cast<QTimer*>(receiver);
            if (!timer) return handOn(receiver, event);  // the toolkit's own (a cursor's blink, an animation)
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            if (QAbstractEventDispatcher::instance()->unregisterTimer(id))
                timers_.push_back({timer, id, timer->interval(), timer->timerType()});
            return true;
        }
        if (isFocusChange(type) && receiver->isWidgetType()) {
            kept_.emplace_back(receiver, event->clone());
            return true;
        }
        return handOn(receiver, event);
    }

private:
    // Delivers what passes (spontaneous as it came), counted, so that what it sets off is told
    // from what the window system hands in.
    bool handOn(QObject* receiver, QEvent* event) {
        ++handingOn_;
        qApp->notify(receiver, event);
        --handingOn_;
        return true;
    }

    // The company's close asked for meanwhile (切替, 終了, the main window's close) is not refused:
    // it is taken, or is under way already; what it waits for shows where it was asked.
    bool closeTaken(QObject* receiver, QEvent* event) {
        if (!closeAsk || !closeAsk(pressedOn(receiver, event), event)) return false;
        bringForwardWhatHolds(receiver);
        return true;
    }

    // The widget a press is for: the window system hands a click to the window first, at a
    // place in it.
    static QObject* pressedOn(QObject* receiver, QEvent* event) {
        const QEvent::Type type = event->type();
        if (!qobject_cast<QWindow*>(receiver) ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
            return receiver;
        QWidget* const window = windowOf(receiver);
        if (!window) return receiver;
        const QPoint at = window->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        QWidget* const child = window->childAt(at);
        return child ? child : window;
    }

    // A click or a close on a window other than the one that waits (切替 on the main window while
    // a list's statement waits behind it) would show nothing where it was made: the window that
    // holds it comes to the front, with the line that says what it waits for, as a window that
    // holds the main window's close does.
    void bringForwardWhatHolds(QObject* receiver) {
        QWidget* const holder = holding();
        const QWidget* pressed = windowOf(receiver);
        if (!holder || !holder->isVisible() || QApplication::activeWindow() == holder) return;
        // (A press in the holder's own popup is the holder's.)
        for (const QWidget* w = pressed; w; w = w->parentWidget())
            if (w == holder) return;
        if (pressed) QUBRAbringForward(holder);
    }

    // The window the wait holds: the one its line stands over, else the one it is for.
    QWidget* holding() const {
        QWidget* const line = QUBRAwaitSign::shownOver();
        return line ? line : aimed_.data();
    }

    void tellCloseRefused() {
        QWidget* const holder = holding();
        QWidget* over = holder ? holder : QUBRAfrontWindow();
        if (!over) return;
        if (!word_) {
            word_ = new QLabel(QUBRAwindowWait::closeRefusedText(), over);
            word_->setStyleSheet(
                QStringLiteral("background:#FFFFE1;color:#000000;border:1px solid #808080;padding:6px;"));
            QUBRAsetScreenFont(word_, 12);
            word_->setAlignment(Qt::AlignCenter);
            word_->adjustSize();
            const int width = qMin(word_->width(), over->width());
            word_->setGeometry((over->width() - width) / 2, over->height() / 2 + word_->height(), width,
                               word_->height());
        }
        word_->show();
        word_->raise();
    }

    struct HeldTimer {
        QPointer<QTimer> timer;
        int id;
        int interval;
        Qt::TimerType type;
    };

    const Keys keys_;
    const bool holds_;
    const QPointer<QWidget> aimed_;
    int level_ = -1;  // the loop level while answering
    int handingOn_ = 0;
    bool closeKeyTaken_ = false;
    QTimer slice_;
    QPointer<QLabel> word_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> kept_;
    std::vector<HeldTimer> timers_;
};

QUBRAwindowWait::QUBRAwindowWait(Keys keys, Connection connection) {
    if (!onWindowThread()) return;
    // Inside a wait that holds the connection, every wait holds it.
    const bool holds =
        connection == Connection::Held || (innermost && innermost->filter_ && innermost->filter_->holds());
    filter_ = std::make_unique<Filter>(keys, holds);
    outer_ = innermost;
    innermost = this;
}

QUBRAwindowWait::~QUBRAwindowWait() {
    if (!filter_) return;
    innermost = outer_;
    filter_.reset();
    KeptInput::instance().resume();
}

void QUBRAwindowWait::answer(int ms) {
    if (filter_)
        filter_->answer(ms);
    else
        QThread::msleep(ulong(qMax(0, ms)));
}

QUBRAwindowWait* QUBRAwindowWait::current() {
    return innermost;
}

void QUBRAwindowWait::pause(std::optional<QUBRAwindowWait>& wait, int ms, Keys keys) {
    if (!wait) wait.emplace(keys);
    wait->answer(ms);
}

bool QUBRAwindowWait::refusesStatements() {
    return answeringHeld > 0;
}

void QUBRAwindowWait::answerForStatement() {
    if (!onWindowThread()) return;
    QUBRAwindowWait* wait = innermost;
    if (!wait || !wait->filter_->holds()) {
        if (!statementWait) statementWait.emplace(Keys::KeptForTheWindow);
        wait = &*statementWait;
    }
    wait->answer(0);
}

void QUBRAwindowWait::statementEnded() {
    statementWait.reset();
}

void QUBRAwindowWait::handKeptOn() {
    if (!onWindowThread()) return;
    KeptInput::instance().now();
}

QWidget* QUBRAwindowWait::keptInputWindow() {
    return deliveringTo;
}

void QUBRAwindowWait::setCloseAsk(CloseAsk ask) {
    closeAsk = std::move(ask);
}

void QUBRAwindowWait::closeAfterWaits(QWidget* window, std::function<void()> close) {
    if (!onWindowThread() || !window) return;
    // Given up at the close's deadline, and not connected again: the close goes on from there.
    QUBRAstatementWatch::hurry(QThread::currentThreadId());
    KeptInput::instance().add(QPointer<QObject>(window), std::make_unique<CloseStep>(std::move(close)));
}

const QString& QUBRAwindowWait::closeRefusedText() {
    static const QString text =
        QStringLiteral("ただいまの処理が終わるまで，閉じることはできません。\nしばらくお待ちください。");
    return text;
}
