// The keyboard hand-over on a real X server with a window manager: a key the server sent a
// dialog just before it went, read once the toolkit has destroyed it, reaches the window under
// it. The case shows its windows, waits until the server's keyboard focus is on the dialog, has
// the key sent there and hides it. One line: its name, then "ok" or where the key went. (Where the
// focus is once a window has gone is not asked: the toolkit moves it to the next window itself
// before it unmaps the one going, with the hand-over or without.) Exits 2 when the server or its
// window manager never answer.
//
// handover_worker [--without-hand-over]
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

#include "lib/QUBRAkeyboardHandOver.h"

namespace {

xcb_connection_t* x11() {
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

xcb_window_t focusNow() {
    xcb_connection_t* c = x11();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &free);
    return focus ? focus->focus : XCB_NONE;
}

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// The window manager has said it runs (the root window names its check window).
bool windowManagerRuns(xcb_connection_t* c) {
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr), &free);
    if (!atom) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &free);
    return p && xcb_get_property_value_length(p.get()) > 0;
}

std::vector<std::unique_ptr<QWidget>> windows;

QWidget* window(const char* title, bool modal) {
    auto w = std::make_unique<QWidget>();
    w->setWindowTitle(QString::fromLatin1(title));
    w->setWindowFlag(modal ? Qt::Dialog : Qt::Window);
    if (modal) w->setWindowModality(Qt::ApplicationModal);
    w->resize(240, 120);
    windows.push_back(std::move(w));
    return windows.back().get();
}

// Shown, and the server's focus on it for a while: a window manager that has just started may
// still take the focus to a window of its own.
bool focused(QWidget* w) {
    w->show();
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        w->raise();
        w->activateWindow();
        const auto on = [w] { return focusNow() == xcb_window_t(w->winId()); };
        if (waitFor(on, 1000) && !waitFor([&] { return !on(); }, 200)) return true;
    }
    std::printf("the focus never came to %s\n", qPrintable(w->windowTitle()));
    windows.clear();
    return false;
}

// A key press the server sent `going`, still unread as `going` is hidden and destroyed: whether a
// key reaches `expected` (or any window at all).
void reportKeyAfterGoing(const char* name, QWidget* going, QWidget* expected) {
    struct Count : QObject {
        QWidget* expected = nullptr;
        int expectedKeys = 0;
        int otherKeys = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && o->isWidgetType())
                ++(static_cast<QWidget*>(o)->window() == expected ? expectedKeys : otherKeys);
            return false;
        }
    } count;
    count.expected = expected;
    qApp->installEventFilter(&count);
    xcb_connection_t* c = x11();
    xcb_key_press_event_t key{};
    key.response_type = XCB_KEY_PRESS;
    key.detail = 38;  // the keymap's "a"
    key.time = XCB_CURRENT_TIME;
    key.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    key.event = xcb_window_t(going->winId());
    key.same_screen = 1;
    xcb_send_event(c, 0, key.event, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&key));
    xcb_flush(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the server has sent it
    going->hide();
    std::erase_if(windows, [going](const std::unique_ptr<QWidget>& w) { return w.get() == going; });
    const bool reached = waitFor([&] { return count.expectedKeys + count.otherKeys > 0; }, 2000);
    if (reached && count.otherKeys == 0)
        std::printf("%s ok\n", name);
    else
        std::printf("%s %d keys reached it, %d another window\n", name, count.expectedKeys, count.otherKeys);
    std::fflush(stdout);
    qApp->removeEventFilter(&count);
    for (auto& w : windows) w->hide();
    windows.clear();
}

}  // namespace

// Waits, before the toolkit connects, until the window manager runs: one that comes up while the
// toolkit sets up its connection takes its windows over under it.
bool windowManagerUp() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const QDeadlineTimer deadline(10000);
    bool up = !xcb_connection_has_error(c);
    while (up && !windowManagerRuns(c)) {
        if (deadline.hasExpired()) up = false;
        QThread::msleep(20);
    }
    xcb_disconnect(c);
    return up;
}

int main(int argc, char** argv) {
    if (!windowManagerUp()) {
        std::printf("no window manager on the X server\n");
        return 2;
    }
    QApplication app(argc, argv);
    if (!x11()) return 2;
    if (!(argc > 1 && std::strcmp(argv[1], "--without-hand-over") == 0)) QUBRAkeyboardHandOver::install();

    {
        QWidget* screen = window("screen", false);
        QWidget* dialog = window("dialog", true);
        if (!focused(screen) || !focused(dialog)) return 2;
        reportKeyAfterGoing("a key sent a window that went, read after it:", dialog, screen);
    }
    return 0;
}
