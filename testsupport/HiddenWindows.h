#pragma once

#include <QApplication>
#include <QSet>
#include <QWidget>
#include <QWindow>

// Which native windows the toolkit has hidden and not shown again: a native window gets its
// hide event only once the window system has been asked to unmap it.
class HiddenWindows : public QObject {
public:
    HiddenWindows() { qApp->installEventFilter(this); }
    bool hidden(const QWidget* w) const { return w->windowHandle() && hidden_.contains(w->windowHandle()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            if (event->type() == QEvent::Hide)
                hidden_.insert(window);
            else if (event->type() == QEvent::Show)
                hidden_.remove(window);
        }
        return false;
    }

private:
    QSet<const QWindow*> hidden_;
};
