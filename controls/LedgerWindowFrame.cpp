#include "controls/LedgerWindowFrame.h"

#include <QPushButton>

#include "lib/MmainMenuBar.h"

namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton) {
    QObject::connect(returnButton, &QPushButton::clicked, window, &QWidget::close);
    MmainMenuBar::shared().closeCommandPresses(window, returnButton);
}

}  // namespace LedgerWindowFrame
