#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

// One line over the active window saying what the program waits for, while a bounded wait
// on the database (a reconnect) holds the user-interface thread. The windows are painted
// whole first, so a box that has just closed does not stay drawn over any part of them,
// and again, with the line, each time its text changes; nothing else runs meanwhile.
// Only on the user-interface thread of a widget application; elsewhere it does nothing.
class QUBRAwaitSign {
public:
    explicit QUBRAwaitSign(const QString& text);
    ~QUBRAwaitSign();
    QUBRAwaitSign(const QUBRAwaitSign&) = delete;
    QUBRAwaitSign& operator=(const QUBRAwaitSign&) = delete;

    void setText(const QString& text);
    // Called as the wait goes on: a window just opened is drawn again a few times a second
    // until the window system has reported it shown, since one drawn before the window system
    // put it on the screen is not shown as drawn.
    void keepDrawn();
    // A line is over a window now.
    static bool anyShown();
    // The window the newest line shown stands over; null when none is shown.
    static QWidget* shownOver();

private:
    QPointer<QLabel> line_;
    QElapsedTimer drawn_;
    bool counted_ = false;  // (the line goes with its window, should that close first)
};

// A wait for the server counted down over the window in front ("データベースサーバーの応答を待
// っています（あと N 秒）"): shown once there is a count to say, drawn again as the count changes.
class QUBRAserverWaitCount {
public:
    // `leftMs`: how long the wait may yet take at the most; below 0, the line stays as it is.
    void say(qint64 leftMs);
    void clear();
    // What the line says with `leftMs` left.
    static QString text(qint64 leftMs);

private:
    std::optional<QUBRAwaitSign> sign_;
    QString shown_;
};
