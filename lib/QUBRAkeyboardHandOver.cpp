#include "lib/QUBRAkeyboardHandOver.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

#if defined(TALVEX_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace {

std::function<void(QWidget*, QWidget*)>& sink() {
    static std::function<void(QWidget*, QWidget*)> s;
    return s;
}

#if defined(TALVEX_HAVE_XCB)
xcb_connection_t* x11() {
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}
#endif

// Whether the window system's keyboard focus is on `w` now: asked of the X server, which alone
// knows it (the toolkit learns of a focus change only as it reads its events); elsewhere, the
// toolkit's focus window or the window last handed the keys.
bool hasKeys(const QWidget* w, const QWidget* handedLast) {
#if defined(TALVEX_HAVE_XCB)
    if (xcb_connection_t* c = x11(); c && !sink()) {
        if (!w->internalWinId()) return false;
        const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &free);
        return focus && focus->focus == xcb_window_t(w->internalWinId());
    }
#endif
    const QWindow* focus = QGuiApplication::focusWindow();
    return w == handedLast || (focus && focus == w->windowHandle());
}

void giveKeyboard(QWidget* to) {
#if defined(TALVEX_HAVE_XCB)
    if (xcb_connection_t* c = x11()) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(to->winId()), XCB_CURRENT_TIME);
        xcb_flush(c);
    }
#else
    (void)to;
#endif
}

bool takesKeys(const QWidget* w, const QWidget* going) {
    return w && w != going && w->isWindow() && w->isVisible() && !w->isHidden() && !w->isMinimized() &&
           w->windowHandle() && w->windowHandle()->isVisible() && w->windowHandle()->isExposed();
}

class HandOver : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    // A key the window system sent a window of the program just before it went, read once the
    // toolkit has destroyed that window, would reach no window: the toolkit drops a key for a
    // window it no longer knows (a scan typed as a print's dialog closes). It goes to the window
    // that takes the keys now, as a key sent there.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#if defined(TALVEX_HAVE_XCB)
        if (type != "xcb_generic_event_t" || gone_.empty()) return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        // A key release has the key press's layout.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const auto it =
            std::find_if(gone_.begin(), gone_.end(), [key](const Gone& g) { return g.id == key->event; });
        if (it == gone_.end() || (it->handle && it->handle->handle())) return false;
        QWidget* to = nextFor(nullptr);
        if (!to || !to->windowHandle() || !to->windowHandle()->handle()) return false;
        key->event = xcb_window_t(to->internalWinId());
#else
        (void)type;
        (void)message;
#endif
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate && event->type() != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || !w->windowHandle()) return false;
        if (event->type() == QEvent::WindowActivate) {
            // One told late, once the window has gone (a loaded machine): the keys stay where
            // they were handed.
            if (!w->isVisible()) return false;
            madeLast(w);
            if (handedLast_ != w) handedLast_ = nullptr;
            return false;
        }
        // A tooltip or a popup never has the focus (a popup grabs the keys instead): its hiding,
        // as often as the pointer moves, costs no question to the window system.
        if (w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) return false;
        // The window's native window about to go: the toolkit says so before it asks the window
        // system to unmap it.
        QWindow* handle = w->windowHandle();
        if (!handle->property(kWatched).toBool()) {
            handle->setProperty(kWatched, true);
            connect(handle, &QWindow::visibleChanged, this, [this, w = QPointer<QWidget>(w)](bool shown) {
                if (!shown && w) going(w);
            });
        }
        return false;
    }

private:
    static constexpr const char* kWatched = "talvexKeyboardHandOver";

    void madeLast(QWidget* w) {
        std::erase_if(active_, [w](const QPointer<QWidget>& a) { return !a || a == w; });
        active_.emplace_back(w);
    }

    void going(QWidget* w) {
        // Its keys still on their way are known by its native window, which may go before they come.
        if (const WId id = w->internalWinId()) {
            std::erase_if(gone_, [id](const Gone& g) { return g.id == id; });
            gone_.push_back({id, w->windowHandle()});
            if (gone_.size() > kGoneKept) gone_.erase(gone_.begin());
        }
        if (!hasKeys(w, handedLast_)) return;
        QWidget* next = nextFor(w);
        if (!next) return;
        handedLast_ = next;
        madeLast(next);
        if (sink())
            sink()(next, w);
        else
            giveKeyboard(next);
    }

    QWidget* nextFor(const QWidget* going) const {
        // A modal window still shown takes the keys: the windows under it are blocked.
        for (auto it = active_.rbegin(); it != active_.rend(); ++it)
            if (takesKeys(*it, going) && (*it)->isModal()) return *it;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (takesKeys(t, going) && t->isModal()) return t;
        for (auto it = active_.rbegin(); it != active_.rend(); ++it)
            if (takesKeys(*it, going)) return *it;
        return nullptr;
    }

    struct Gone {
        WId id = 0;
        QPointer<QWindow> handle;
    };
    // Keys on their way come within moments of the window's going: the last few windows do.
    static constexpr size_t kGoneKept = 8;

    std::vector<QPointer<QWidget>> active_;
    QPointer<QWidget> handedLast_;
    std::vector<Gone> gone_;
};

}  // namespace

void QUBRAkeyboardHandOver::install() {
    static QPointer<HandOver> installed;
    if (installed || !qApp) return;
    installed = new HandOver(qApp);
    qApp->installEventFilter(installed);
    qApp->installNativeEventFilter(installed);
}

void QUBRAkeyboardHandOver::setSink(std::function<void(QWidget* to, QWidget* going)> s) {
    sink() = std::move(s);
}
