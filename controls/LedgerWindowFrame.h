#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What the ledger windows share around their lists, besides the look all list windows
// share (lib/QUBRAwindowLook): the return button that closes the window, also from the
// window menu's close command.
namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton);

}  // namespace LedgerWindowFrame
