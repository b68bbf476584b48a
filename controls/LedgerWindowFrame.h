#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QUBRAlistBox;
class QWidget;

// What the ledger windows share around their lists, besides the look all list windows
// share (lib/QUBRAwindowLook): the return button that closes the window, also from the
// window menu's close command.
namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton);
// The totals row under a list, at `place` in the list's window: one row of right-aligned
// cells that are never edited and never stay selected, its columns kept under the list's
// (whose scroll bar it keeps room for) also when the user drags a column border.
QUBRAlistBox* totalsRow(QUBRAlistBox* list, QRect place, int columns, const QString& widths);

}  // namespace LedgerWindowFrame
