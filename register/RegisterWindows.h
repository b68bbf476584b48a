#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class QEvent;

// The register's own windows: the screen, and every window shown while one of them had the keys
// or the screen waited on one (a look-up, a tender window, a page setup or printer dialog, a
// question, a report); not those shown while the settings window is open (`aside`). While a window
// of the register's own is modal, its other windows stay open to the keys the window system still
// sends them until that window has the keyboard (the toolkit would drop them); clicks there go
// nowhere, as under any modal window, and bring the modal one back in front; the window system's
// close and the window menu's shortcuts are refused there.
class RegisterWindows {
public:
    // `waiting` and `aside` count the windows the screen waits on and the settings windows open.
    RegisterWindows(QWidget& screen, const int& waiting, const int& aside)
        : screen_(screen), waiting_(waiting), aside_(aside) {}

    bool isOurs(const QWidget* window) const;
    // Whether `handle` is a window of the register's own that has been hidden.
    bool isGone(const QWindow* handle) const;
    bool isUnderModal(const QWindow* handle) const;
    bool isUnderModal(const QWidget* w) const;
    // The modal window of the register's own in front, once linked.
    QWindow* modal() const { return linkedTo_; }
    // An event of the register's windows: true when it is taken here. `wentOrBack` runs as a window
    // of the register's own goes or the screen is activated again.
    bool filter(QObject* watched, QEvent* event, const std::function<void()>& wentOrBack);

private:
    void adoptIfOpenedHere(QWidget* window);
    QWidget* ownModal() const;
    // Run as a modal window of the register's own shows or goes: the ones under it count as its
    // own (transients of it), which it then blocks no more.
    void linkUnderModal();
    // The modal window raised and activated again, over the window the window manager has just
    // raised or activated under it.
    void bringModalForward();

    QWidget& screen_;
    const int& waiting_;
    const int& aside_;
    std::vector<QPointer<QWidget>> adopted_;
    // Windows relinked by linkUnderModal, each with the transient parent it had before.
    struct Link {
        QPointer<QWindow> window;
        QPointer<QWindow> parent;
    };
    std::vector<Link> links_;
    QPointer<QWindow> linkedTo_;
    bool linking_ = false;
    bool oursActive_ = false;  // the window last activated was the screen or one of its own
};
