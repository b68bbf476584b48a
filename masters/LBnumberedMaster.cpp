/*
 * Shows numbered records as rows of code, number, name and tick, and writes each edited cell to
 * its own table column. The subclass supplies the column names and the table; Event_CellLostFocus
 * handles number and name, Event_CellAction the tick. Both find the record through the hidden code
 * in column 0.
 */
#include "masters/LBnumberedMaster.h"

#include <limits>

#include "data/MSTtableBase.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAoutcome.h"

LBnumberedMaster::LBnumberedMaster(const QStringList& headings, Columns columns, QWidget* parent)
    : LBeditInPlace(headings, QStringLiteral("0,40,*,40"), parent,
                    columns.sorted ? QVector<bool>{false, true, true, true} : QVector<bool>{}),
      columns_(columns) {}

void LBnumberedMaster::addNumberedRow(qint32 code, qint32 number, const QString& name, bool flag) {
    const int row = addCodeRow(code, {});
    setEditableCell(row, 1, paddedNumber(number), 3);
    setEditableCell(row, 2, name, 1);
    setCheckCell(row, 3, flag);
}

QString LBnumberedMaster::numberRefusal() {
    return QUBRAformat::pastRangeWord(QStringLiteral("番号"), std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max());
}

void LBnumberedMaster::Event_CellLostFocus(int row, int column) {
    if (!cellChanged(row, column)) return;
    const QString text = Cell(row, column);
    QVariant value = text;
    // Besides the name, the number is the one editable column, so whatever is not column 2 is read
    // as a number: "12abc" is written as 12, "abc" as 0.
    if (column != 2) {
        const std::optional<qint32> number = typedNumber(text);
        // Cut to the range it would store a number the user did not type.
        if (!number) {
            // An entry such as 3000000000 ends here, before the table is touched.
            cellWritten(QUBRArefusal(numberRefusal()), row, column);
            return;
        }
        value = *number;
    }
    const char* name = column == 2 ? columns_.name : columns_.number;
    if (cellWritten(table().updateColumn(rowCode(row), QString::fromLatin1(name), value), row, column))
        setCellTag(row, column, text);
}

void LBnumberedMaster::Event_CellAction(int row, int column) {
    if (column != 3) return;
    const qint32 code = rowCode(row);
    const QString flag = QString::fromLatin1(columns_.flag);
    bool value = CellCheck(row, column);
    // With invertStored the database decides, not the box: a stored true is written as false
    // whatever the tick shows.
    if (columns_.invertStored) {
        const std::optional<bool> stored = table().flagOf(flag, code);
        // A row removed elsewhere since the load is left alone.
        if (!stored) return;
        value = !*stored;
    }
    checkWritten(table().updateColumn(code, flag, value), row, column);
}
