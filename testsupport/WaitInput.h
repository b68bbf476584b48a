#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "lib/QUBRAwindowWait.h"

// A window as the person meets it while the program waits: a button and a field, what
// became of their use counted, and the words shown over it at each paint.
class WaitedWindow : public QWidget {
public:
    QPushButton* button = new QPushButton(QStringLiteral("切替"), this);
    QLineEdit* field = new QLineEdit(this);
    int clicks = 0;
    bool closed = false;
    QStringList wordsSeen;

    WaitedWindow() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(button);
        layout->addWidget(field);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        resize(400, 300);
    }
    bool closeRefusedSeen() const { return wordsSeen.contains(QUBRAwindowWait::closeRefusedText()); }

protected:
    void closeEvent(QCloseEvent* event) override {
        closed = true;
        QWidget::closeEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        for (const QLabel* word : findChildren<QLabel*>())
            if (word->isVisible()) wordsSeen << word->text();
    }
};

// What the person does, handed in as the window system hands it: posted now, it reaches the
// program as soon as it looks at its events, during the wait that follows.
inline void postClick(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The same click as the window system hands it: to the window, at the widget's place in it.
inline void postClickOnItsWindow(QWidget* widget) {
    QWidget* const top = widget->window();
    const QPointF at = widget->mapTo(top, QPointF(widget->width() / 2.0, widget->height() / 2.0));
    const QPointF global = top->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            top->windowHandle(),
            new QMouseEvent(type, at, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
}

// Keys typed into `field`, handed to its window as the window system hands them.
inline void postKeys(QWidget* field, const QString& lowerLetters) {
    field->setFocus();
    QWindow* window = field->window()->windowHandle();
    for (const QChar c : lowerLetters) {
        const int key = Qt::Key_A + (c.unicode() - u'a');
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
}

// The window manager's close request (its frame's close box).
inline void postCloseRequest(QWidget* window) {
    QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
}

// Everything done during the wait, on the window the wait is for (`aimed`, in front) and on
// another one.
inline void actDuringTheWait(WaitedWindow& aimed, WaitedWindow& other) {
    postClick(aimed.button);
    postClick(other.button);
    postKeys(aimed.field, QStringLiteral("abc"));
    postKeys(other.field, QStringLiteral("xyz"));
    postCloseRequest(&aimed);
    postCloseRequest(&other);
}
