#include "lib/QUBRAwindowLook.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

#include "lib/QUBRAscreenFont.h"
#include "lib/ScreenArea.h"

void QUBRAsetBackground(QWidget* window, const QColor& colour) {
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colour);
    window->setPalette(pal);
}

QLabel* QUBRAaddTitleFrame(QWidget* window, const QString& title, const QRect& frame) {
    auto* round = new QFrame(window);
    round->setGeometry(frame);
    round->setStyleSheet(
        QStringLiteral("QFrame{background:#F0FFFF;border:1px solid #8080FF;border-radius:8px;}"));
    auto* text = new QLabel(title, window);
    text->setGeometry(frame.adjusted(10, 6, -12, -7));
    text->setStyleSheet(QStringLiteral("color:#6464FF;font-weight:bold;"));
    QUBRAsetScreenFont(text, 15);
    return text;
}

QPushButton* QUBRAaddCommandButton(QWidget* window, const QString& text, int left, bool enabled) {
    auto* b = new QPushButton(text, window);
    b->setGeometry(left, 14, 70, 30);
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    return b;
}

void QUBRAfillScreenHeight(QWidget* window, QSize size, bool resizable) {
    const QList<ScreenArea> screens = screenAreas();
    if (screens.isEmpty() && resizable) return;
    // A screen smaller than the layout keeps the layout's size.
    const QSize area = screens.isEmpty() ? size : screens[0].available.size() - QSize(80, 80);
    const int h = std::max(size.height(), area.height());
    window->setMaximumSize(resizable ? std::max(size.width(), area.width()) : size.width(), h);
    window->resize(size.width(), h);
}
