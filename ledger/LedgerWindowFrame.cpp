/*
 * Wires a ledger window's return button to its close and fits the window's height to the screen.
 */
#include "ledger/LedgerWindowFrame.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "app/MmainMenuBar.h"

namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton) {
    QObject::connect(returnButton, &QPushButton::clicked, window, &QWidget::close);
    // The menu goes through the button's click, so a disabled button holds back this close too.
    MmainMenuBar::shared().addMenuHandler(window, QStringLiteral("CloseWindow"), [returnButton] {
        returnButton->click();
        return true;
    });
}

void screenHeight(QWidget* window, int width, int minimumHeight) {
    // A screen lower than the layout keeps the layout's height.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With 900 points available and a minimum of 600 the height is 820; with 640 available it
    // stays 600.
    const int h = screen ? std::max(minimumHeight, screen->availableGeometry().height() - 80) : minimumHeight;
    window->setMaximumSize(width, h);
    window->resize(width, h);
}

}  // namespace LedgerWindowFrame
