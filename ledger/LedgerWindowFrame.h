#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What the ledger windows share around their lists (the title plate is the one all
// list windows have, lib/QUBRAwindowLook): the return button that closes the window (also from the window
// menu's close command), and a height that fills the screen less 80 points at a fixed width.
namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton);
void screenHeight(QWidget* window, int width, int minimumHeight);

}  // namespace LedgerWindowFrame
