#include "lib/QUBRAwaitSign.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QThread>
#include <QWidget>

#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRAscreenFont.h"

namespace {

int linesShown = 0;

// The lines shown, the newest last.
QList<QPointer<QLabel>>& lines() {
    static QList<QPointer<QLabel>> shown;
    return shown;
}

// Every window drawn whole and put on the screen now, without running the event loop. A
// window's own repaint() leaves out its opaque children (a list's viewport, a filled
// panel): their picture is kept and put on the screen again only once the window system
// reports them uncovered, a report that waits for the event loop, so what a box that has
// just closed left over them would stay. Marked first, they are drawn and put with the rest.
// A window just opened is drawn only once the window system's report that it shows it is
// handled, which also waits for the event loop: it is taken as shown now, as that report
// will have it, so that it is not left undrawn (black, or what stood there before) meanwhile.
void paintWindows() {
    for (QWidget* opening : QUBRAwindowsOpening()) opening->setAttribute(Qt::WA_Mapped);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->window() == window) child->update();
        window->repaint();
    }
}

}  // namespace

QUBRAwaitSign::QUBRAwaitSign(const QString& text) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    if (QWidget* window = QUBRAfrontWindow()) {
        line_ = new QLabel(window);
        line_->setStyleSheet(
            QStringLiteral("background:#FFFFE1;color:#000000;border:1px solid #808080;padding:6px;"));
        QUBRAsetScreenFont(line_, 12);
        line_->setAlignment(Qt::AlignCenter);
        line_->show();
        line_->raise();
        ++linesShown;
        counted_ = true;
        lines().append(line_);
    }
    setText(text);
}

QUBRAwaitSign::~QUBRAwaitSign() {
    if (counted_) --linesShown;
    lines().removeAll(line_);
    delete line_.data();
}

bool QUBRAwaitSign::anyShown() {
    return linesShown > 0;
}

QWidget* QUBRAwaitSign::shownOver() {
    lines().removeAll(nullptr);
    for (auto line = lines().crbegin(); line != lines().crend(); ++line)
        if ((*line)->isVisible()) return (*line)->window();
    return nullptr;
}

void QUBRAwaitSign::setText(const QString& text) {
    if (!line_) return;
    line_->setWordWrap(false);
    line_->setText(text);
    line_->adjustSize();
    const QWidget* window = line_->parentWidget();
    int width = line_->width();
    int height = line_->height();
    // A line wider than its window is broken within it, not cut at both ends.
    if (width > window->width()) {
        line_->setWordWrap(true);
        width = window->width();
        height = line_->heightForWidth(width);
    }
    line_->setGeometry((window->width() - width) / 2, (window->height() - height) / 2, width, height);
    // All of every window, each time: a box that has just closed may be uncovered by the
    // window manager only after the first paint, and no event is handled to repaint it.
    paintWindows();
    drawn_.start();
}

void QUBRAwaitSign::keepDrawn() {
    if (!line_ || (drawn_.isValid() && drawn_.elapsed() < 200) || QUBRAwindowsOpening().isEmpty()) return;
    paintWindows();
    drawn_.start();
}

void QUBRAserverWaitCount::say(qint64 leftMs) {
    if (sign_) sign_->keepDrawn();
    if (leftMs < 0) return;
    const QString text = QUBRAserverWaitCount::text(leftMs);
    if (text == shown_) return;
    shown_ = text;
    if (sign_)
        sign_->setText(text);
    else
        sign_.emplace(text);
}

QString QUBRAserverWaitCount::text(qint64 leftMs) {
    return QStringLiteral("データベースサーバーの応答を待っています（あと %1 秒）")
        .arg((qMax<qint64>(0, leftMs) + 999) / 1000);
}

void QUBRAserverWaitCount::clear() {
    sign_.reset();
    shown_.clear();
}
