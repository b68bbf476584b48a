#include "lib/QUBRAfrontWindow.h"

#include <QApplication>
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

}  // namespace

QWidget* QUBRAfrontWindow(const QWidget* besides) {
    followFocus();
    if (QWidget* modal = shownOrOwner(QApplication::activeModalWidget(), besides)) return modal;
    if (QWidget* active = QApplication::activeWindow()) lastFocused() = active;
    if (QWidget* active = shownOrOwner(QApplication::activeWindow(), besides)) return active;
    if (QWidget* last = shownOrOwner(lastFocused().data(), besides)) return last;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (usable(window, besides)) return window;
    return nullptr;
}
