/*
 * Lists the code and name of each record and writes a name back when its edit ends with a
 * different text.
 */
#include "masters/LBnameMaster.h"

#include "data/MSTtableBase.h"

LBnameMaster::LBnameMaster(const QString& heading, QWidget* parent)
    : LBeditInPlace({QStringLiteral("U_CODE"), heading}, QStringLiteral("0,*"), parent, {false, true}) {}

void LBnameMaster::loadData() {
    beginLoad();
    // In the order the rows were added.
    const QUBRArecordSet rs = table().namesInKeyOrder();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& values = rs.row(i);
        const int row = addCodeRow(qint32(values.at(0).toLongLong()), {});
        setEditableCell(row, 1, QUBRAfield(values.at(1), rs.localFile()).UTF8value(), 2);
    }
    endLoad();
}

void LBnameMaster::Event_CellLostFocus(int row, int column) {
    if (!cellChanged(row, column)) return;
    const QString text = Cell(row, column);
    // The tag moves on only after a successful write, so the next edit is compared with the last
    // written name and a failed one can still go back to it.
    if (cellWritten(table().updateColumn(rowCode(row), QStringLiteral("name"), text), row, column))
        setCellTag(row, column, text);
}
