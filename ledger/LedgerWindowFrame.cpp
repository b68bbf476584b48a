#include "ledger/LedgerWindowFrame.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/MmainMenuBar.h"
#include "lib/QUBRAscreenFont.h"

namespace LedgerWindowFrame {

QLabel* titleBox(QWidget* window, const QString& title, int textWidth) {
    auto* round = new QFrame(window);
    round->setGeometry(20, 14, 186, 33);
    round->setStyleSheet(
        QStringLiteral("QFrame{background:#F0FFFF;border:1px solid #8080FF;border-radius:8px;}"));
    auto* text = new QLabel(title, window);
    text->setGeometry(30, 20, textWidth, 20);
    text->setStyleSheet(QStringLiteral("color:#6464FF;font-weight:bold;"));
    QUBRAsetScreenFont(text, 15);
    return text;
}

void closeWith(QWidget* window, QPushButton* returnButton) {
    QObject::connect(returnButton, &QPushButton::clicked, window, &QWidget::close);
    MmainMenuBar::shared().addMenuHandler(window, QStringLiteral("CloseWindow"), [returnButton] {
        returnButton->click();
        return true;
    });
}

void screenHeight(QWidget* window, int width, int minimumHeight) {
    // A screen lower than the layout keeps the layout's height.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int h = screen ? std::max(minimumHeight, screen->availableGeometry().height() - 80) : minimumHeight;
    window->setMaximumSize(width, h);
    window->resize(width, h);
}

}  // namespace LedgerWindowFrame
