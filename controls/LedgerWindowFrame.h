#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include "lib/QUBRAtext.h"

class QPushButton;
class QUBRAlistBox;
class QWidget;

// What the ledger windows share around their lists, besides the look all list windows
// share (lib/QUBRAwindowLook): the return button that closes the window, also from the
// window menu's close command.
namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton);

// The rows of a month-by-month ledger, newest first, replacing the list's: the single
// row "取引なし" when there are none. The correction cell is editable on the months
// with a stored row only. A ledger that cannot be rebuilt shows its months all the same,
// under the one row `notFinal` saying so (the months then start at row 1), so that a
// correction that holds it can be changed.
void showMonthRows(QUBRAlistBox* list, const QVector<QStringList>& rows, const QVector<bool>& stored,
                   int correctionColumn, const QString& notFinal = {});
// In place of the months while the counterpart's ledger is being rebuilt: the one row
// `text` across the month's columns, nothing to edit.
void showHeldRow(QUBRAlistBox* list, const QString& text);
// A single click on an editable cell starts editing it (the list's own rule wants a
// second click on a selected row).
void editOnClick(QUBRAlistBox* list);
// "2009/07".
QString monthText(int year, int month);
// The whole number typed into a correction cell; nothing when it is not one, after it was
// refused with `notWhole` and kept as typed (QUBRAcellRefused), Escape putting back `kept`.
std::optional<QUBRAwholeEntry> correctionEntry(QUBRAlistBox* list, int row, int column, const QString& kept,
                                               const QString& notWhole);
// What an entry that is no whole number is refused with: "訂正数は整数で入力してください。" and,
// on a line of its own, the range, as a figure past it is told (QUBRAformat::pastRangeWord).
QString notWholeWord(const QString& what, qint64 least, qint64 most);

}  // namespace LedgerWindowFrame
