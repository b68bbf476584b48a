#include "lib/QUBRAfrontWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QWidget* widgetOf(const QWindow* handle) {
    if (!handle) return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowHandle() == handle) return window;
    return nullptr;
}

bool usable(const QWidget* window, const QWidget* besides) {
    return window && window != besides && window->isVisible() && window->windowType() != Qt::Popup &&
           window->windowType() != Qt::ToolTip;
}

// `window` while it is shown, else the window it stands over, and so on.
QWidget* shownOrOwner(QWidget* window, const QWidget* besides) {
    for (int depth = 0; window && depth < 8; ++depth) {
        if (usable(window, besides)) return window;
        const QWindow* handle = window->windowHandle();
        QWidget* owner = handle ? widgetOf(handle->transientParent()) : nullptr;
        if (!owner && window->parentWidget()) owner = window->parentWidget()->window();
        window = owner;
    }
    return nullptr;
}

// The window that last had the keyboard focus: once a box that was active has closed, the
// window system names the next active window only later, and meanwhile none is active.
QPointer<QWidget>& lastFocused() {
    static QPointer<QWidget> window;
    return window;
}

void followFocus() {
    static bool following = false;
    if (following || !qApp) return;
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now) lastFocused() = now->window();
    });
}

// A window opened, until the window system reports it shown (its first expose).
class Opening : public QObject {
public:
    Opening(QWidget* window, QWindow* handle) : QObject(handle), window(window) {
        handle->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            reported = true;
            deleteLater();
        }
        return false;
    }
    const QPointer<QWidget> window;
    bool reported = false;
};

QList<QPointer<Opening>>& openings() {
    static QList<QPointer<Opening>> list;
    return list;
}

}  // namespace

void QUBRAreturnTo(QWidget* window) {
    followFocus();
    if (!window || !window->isVisible()) return;
    lastFocused() = window;
    window->activateWindow();
}

void QUBRAnoteOpened(QWidget* window) {
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || handle->isExposed() || QUBRAwindowsOpening().contains(window)) return;
    openings().append(new Opening(window, handle));
}

QList<QWidget*> QUBRAwindowsOpening() {
    // A window hidden meanwhile is noted again when it is shown again.
    openings().removeIf([](const QPointer<Opening>& o) {
        return !o || o->reported || !o->window || !o->window->isVisible();
    });
    QList<QWidget*> shown;
    for (const QPointer<Opening>& o : openings())
        if (!o->window->isMinimized()) shown << o->window;
    return shown;
}

QWidget* QUBRAfrontWindow(const QWidget* besides) {
    followFocus();
    if (QWidget* modal = shownOrOwner(QApplication::activeModalWidget(), besides)) return modal;
    // The window system puts a window just opened over the others before it says so.
    const QList<QWidget*> opening = QUBRAwindowsOpening();
    for (auto w = opening.rbegin(); w != opening.rend(); ++w)
        if (usable(*w, besides)) return *w;
    if (QWidget* active = QApplication::activeWindow()) lastFocused() = active;
    if (QWidget* active = shownOrOwner(QApplication::activeWindow(), besides)) return active;
    if (QWidget* last = shownOrOwner(lastFocused().data(), besides)) return last;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (usable(window, besides)) return window;
    return nullptr;
}
