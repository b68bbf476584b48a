#include "register/RegisterWindows.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

bool RegisterWindows::isGone(const QWindow* handle) const {
    return aside_ == 0 && std::any_of(adopted_.begin(), adopted_.end(), [handle](const auto& w) {
               return w && !w->isVisible() && w->windowHandle() == handle;
           });
}

bool RegisterWindows::isOurs(const QWidget* window) const {
    return window == &screen_ ||
           std::any_of(adopted_.begin(), adopted_.end(), [window](const auto& w) { return w == window; });
}

void RegisterWindows::adoptIfOpenedHere(QWidget* window) {
    if (!screen_.isVisible() || isOurs(window) || aside_ > 0) return;
    const QWidget* parent = window->parentWidget();
    if (!oursActive_ && waiting_ == 0 && !(parent && isOurs(parent->window()))) return;
    std::erase_if(adopted_, [](const auto& w) { return !w; });
    adopted_.emplace_back(window);
}

QWidget* RegisterWindows::ownModal() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && isOurs(modal) && modal->windowHandle() ? modal : nullptr;
}

void RegisterWindows::linkUnderModal() {
    const QScopedValueRollback linking(linking_, true);
    QWidget* const modal = screen_.isVisible() ? ownModal() : nullptr;
    QWindow* const top = modal ? modal->windowHandle() : nullptr;
    std::vector<QWindow*> under;
    if (top) {
        if (screen_.windowHandle()) under.push_back(screen_.windowHandle());
        for (const auto& w : adopted_)
            if (w && w != modal && w->isVisible() && w->windowHandle()) under.push_back(w->windowHandle());
    }
    // Each window first as the toolkit had it, then linked anew. Only the toolkit reads these
    // links after a window has been shown, so the window system's stacking stays.
    for (const Link& l : links_)
        if (l.window) l.window->setTransientParent(l.parent);
    links_.clear();
    linkedTo_ = top;
    if (!top) return;
    links_.push_back({top, top->transientParent()});
    top->setTransientParent(nullptr);
    for (QWindow* w : under) {
        links_.push_back({w, w->transientParent()});
        w->setTransientParent(top);
    }
}

void RegisterWindows::bringModalForward() {
    // The window manager raises the window clicked: the modal one, which is no transient of it
    // to the window manager, comes back in front with the keys.
    if (!linkedTo_ || !linkedTo_->isVisible()) return;
    linkedTo_->raise();
    linkedTo_->requestActivate();
}

bool RegisterWindows::isUnderModal(const QWindow* handle) const {
    return handle && linkedTo_ && handle != linkedTo_ &&
           std::any_of(links_.begin(), links_.end(), [handle](const Link& l) { return l.window == handle; });
}

bool RegisterWindows::isUnderModal(const QWidget* w) const {
    return w && isUnderModal(w->window()->windowHandle());
}

bool RegisterWindows::filter(QObject* watched, QEvent* event, const std::function<void()>& wentOrBack) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (auto* w = qobject_cast<QWidget*>(watched); w && isUnderModal(w)) {
                bringModalForward();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            if (auto* w = qobject_cast<QWidget*>(watched); w && isUnderModal(w)) return true;
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w != &screen_)
                adoptIfOpenedHere(w);
            break;
        case QEvent::WindowBlocked:
            // As the toolkit blocks the register's windows for a modal one of its own.
            if (auto* handle = qobject_cast<QWindow*>(watched);
                handle && !linking_ && ownModal() &&
                (handle == screen_.windowHandle() ||
                 std::any_of(adopted_.begin(), adopted_.end(),
                             [handle](const auto& w) { return w && w->windowHandle() == handle; })))
                linkUnderModal();
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w != &screen_ && isOurs(w)) {
                linkUnderModal();
                wentOrBack();
            }
            break;
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                // Raised and activated by the window manager (its frame clicked).
                if (isUnderModal(w)) QTimer::singleShot(0, &screen_, [this] { bringModalForward(); });
                oursActive_ = isOurs(w);
                if (w == &screen_) wentOrBack();
            }
            break;
        case QEvent::Close:
            // The toolkit refuses the window system's close (its title bar's ×, Alt+F4) to a window
            // a modal one blocks; linked under the modal window of the register's own, the screen
            // and its other windows refuse it here, as they did.
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && isUnderModal(handle)) {
                event->ignore();
                bringModalForward();
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
            // Taken as the window's own key, a key under the modal window reaches no shortcut (the
            // window menu's Ctrl+W) and is passed on to the modal window as it comes.
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && isUnderModal(handle)) {
                event->accept();
                return true;
            }
            if (auto* w = qobject_cast<QWidget*>(watched); w && isUnderModal(w)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyRelease:
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && isUnderModal(handle)) return true;
            break;
        default:
            break;
    }
    return false;
}
