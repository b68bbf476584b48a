#pragma once

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// The window a ledger watch serves, looked at for its close. A closed window (hidden by the
// program, as its close does) lives on until it is deleted, which a wait or a box of the
// window's thread puts off, a company's close among them: its watch reads nothing meanwhile,
// its timer stopped, and starts again if the window is shown again. The window system's
// minimising is no close. A watch whose owner is no window looks on as before.
class LedgerWatchedWindow : public QObject {
public:
    LedgerWatchedWindow(QObject* owner, QTimer* timer);
    bool closed() const { return closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QTimer* timer_;
    bool closed_ = false;
    bool timerWasOn_ = false;
};
