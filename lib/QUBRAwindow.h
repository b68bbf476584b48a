#pragma once

#include <QPointer>
#include <QWidget>

class QEventLoop;

// The window that was activated last; the input-method switch works on it.
extern QPointer<QWidget> QUBRAwindowForIME;

// Base of the program's windows. Its text is the screen font at 12 (QUBRAscreenFont)
// unless a control sets another size. Activation is passed on as the window's own
// Activate signal, after the window has noted itself in QUBRAwindowForIME.
// runModal() shows the window application-modal and waits until it is hidden:
// the dialogs and pickers end their wait by hiding themselves, never by closing.
class QUBRAwindow : public QWidget {
    Q_OBJECT

public:
    explicit QUBRAwindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    // Shows the window application-modal and returns once it is hidden: 0, or -1
    // when the window was destroyed during the wait or is already waiting.
    int runModal();
    bool isInModalWait() const { return loop_ != nullptr; }

signals:
    void Activate();

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QEventLoop* loop_ = nullptr;
};
