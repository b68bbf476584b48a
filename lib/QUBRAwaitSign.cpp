#include "lib/QUBRAwaitSign.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QWidget>

#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRAscreenFont.h"

namespace {

int linesShown = 0;

// Every window painted now, without running the event loop.
void paintWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->repaint();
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
    }
    setText(text);
}

QUBRAwaitSign::~QUBRAwaitSign() {
    if (counted_) --linesShown;
    delete line_.data();
}

bool QUBRAwaitSign::anyShown() {
    return linesShown > 0;
}

void QUBRAwaitSign::setText(const QString& text) {
    if (!line_) return;
    line_->setText(text);
    line_->adjustSize();
    const QWidget* window = line_->parentWidget();
    const int width = qMin(line_->width(), window->width());
    line_->setGeometry((window->width() - width) / 2, (window->height() - line_->height()) / 2, width,
                       line_->height());
    // All of every window, each time: a box that has just closed may be uncovered by the
    // window manager only after the first paint, and no event is handled to repaint it.
    paintWindows();
}
