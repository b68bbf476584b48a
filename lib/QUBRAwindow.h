#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QEventLoop;
class QScrollArea;

// The window that was activated last; the input-method switch works on it.
extern QPointer<QWidget> QUBRAwindowForIME;

// Base of the program's windows. Its text is the screen font at 12 (QUBRAscreenFont)
// unless a control sets another size. Activation is passed on as the window's own
// Activate signal, after the window has noted itself in QUBRAwindowForIME.
// runModal() shows the window application-modal and waits until it is hidden:
// the dialogs and pickers end their wait by hiding themselves, never by closing.
//
// Every window opens inside the available area of its screen (lib/ScreenArea): at its
// own place (where the program moved it, or else centred over the window in use),
// moved up or left where it would stick out. A window larger than that area shrinks
// to it where its smallest size allows; otherwise it is shown whole in a scrollable
// area of the size the screen leaves.
//
// On opening, the window's show event (where a window may do its first load) comes once
// the window system has been asked to show it, so that a load that waits on the server
// has the window drawn meanwhile, with the wait line over it (QUBRAwaitSign).
class QUBRAwindow : public QWidget {
    Q_OBJECT

public:
    explicit QUBRAwindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    // Shows the window application-modal and returns once it is hidden: 0, or -1
    // when the window was destroyed during the wait or is already waiting.
    int runModal();
    bool isInModalWait() const { return loop_ != nullptr; }
    // The scrollable area the window's controls stand in when the screen is too small
    // for it, nullptr while the window is shown as laid out.
    QScrollArea* scrolledArea() const { return scroll_; }

    void setVisible(bool visible) override;

signals:
    void Activate();

protected:
    // The window as a layout gives it: title, size (also its smallest and, until the
    // window raises it on opening, its largest) and background colour.
    void layOut(const QString& title, QSize size, QColor background);
    // Wider, where `needed` asks it, as far as the screen's room less 80 pixels allows,
    // and kept inside the screen it stands on; never narrower.
    void widenTo(int needed);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window's frame around its contents: the window system's once it has framed a
    // window, until then the frame last seen on any window.
    QMargins frame() const;
    // Sizes and moves the window into the available area of its screen.
    void openInsideScreen();
    // Puts the controls on a page of the laid-out size, scrolled in an area of at most `room`.
    void showScrolled(QSize room);
    // Puts them back on the window at its laid-out size, once the screen has the room.
    void showLaidOut();
    void moveControls(QWidget* from, QWidget* to);

    QEventLoop* loop_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSize laidOutLeast_, laidOutMost_;  // the window's own size limits while it scrolls
    bool checkFrame_ = false;
    bool opening_ = false;   // inside the show that opens the window
    bool showHeld_ = false;  // its show event, until the window system is asked to show it
};

// Shows the window, restored if minimised, raised and active.
void QUBRAbringForward(QWidget* w);

// The window kept in `slot` brought forward, or a new W made, kept there and shown: a
// window that exists at most once. A closed window's slot reads as empty.
template <class W>
W* QUBRAopenSingle(QPointer<QWidget>& slot) {
    if (auto* w = qobject_cast<W*>(slot.data())) {
        w->raise();
        w->activateWindow();
        return w;
    }
    auto* w = new W;
    slot = w;
    w->show();
    return w;
}
