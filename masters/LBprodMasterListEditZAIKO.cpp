/*
 * Lists products with their stock at one branch and writes an edited count back when its cell
 * loses focus. loadData keeps the branch code before it fills the grid, and setProdData writes to
 * that code, so both must come from the same load. CellKeyDown carries the editing up and down the
 * stock column.
 */
#include "masters/LBprodMasterListEditZAIKO.h"

#include <QGuiApplication>

#include "lib/QUBRAcellWrite.h"
#include "masters/ProdGridQuery.h"
#include "masters/ProdMasterStore.h"
#include "masters/ProdPricing.h"

namespace {

using Grid = ProdGridQuery::Grid;
constexpr int kStock = 9;

}  // namespace

LBprodMasterListEditZAIKO::LBprodMasterListEditZAIKO(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(ProdGridQuery::query(Grid::Stock).columns());
    setHasHeading(true);
    setDefaultRowHeight(19);
    setColumnFitted(7, true);  // the discount is shown whole, as the numbers are
    connect(this, &QUBRAlistBox::CellLostFocus, this, &LBprodMasterListEditZAIKO::setProdData);
}

void LBprodMasterListEditZAIKO::loadData(int categoryU_CODE, const QString& searchWords, int shitenU_CODE) {
    shitenU_CODE_ = shitenU_CODE;
    setEnabled(false);
    showTable(ProdGridQuery::run(Grid::Stock, categoryU_CODE, searchWords, shitenU_CODE));
    setListIndex(-1);
    setScrollPosition(0);
    setEnabled(true);
}

void LBprodMasterListEditZAIKO::setProdData(int row, int column) {
    // The signal comes for any cell, so other columns and rows outside the list are dropped here.
    if (column != kStock || row < 0 || row >= ListCount()) return;
    // Left as it was: nothing to write.
    if (Cell(row, kStock) == stringBkup) return;
    // The division drops a fraction: 12.7 typed is written as 12.
    const qint64 count = ProdPricing::read(Cell(row, kStock)).units() / QUBRAcurrency::kScale;
    const qint32 product = qint32(listModel()->values(row).value(0).toLongLong());
    // The kept text is renewed after a successful write, so leaving the cell again unchanged
    // writes nothing.
    if (QUBRAcellWritten(*this, ProdMasterStore::writeOpeningCount(product, shitenU_CODE_, count), row,
                         kStock, stringBkup))
        stringBkup = Cell(row, kStock);
}

bool LBprodMasterListEditZAIKO::CellKeyDown(int row, int column, const QString& key) {
    const QChar k = key.isEmpty() ? QChar() : key.at(0);
    const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    // Codes 13, 3 and 9 go down, or up with Shift; 30 and 31 go up and down whatever Shift is.
    const bool moves = k == QChar(13) || k == QChar(3) || k == QChar(9);
    int to = -1;
    if ((moves && shift) || k == QChar(30))
        to = row - 1;
    else if (moves || k == QChar(31))
        to = row + 1;
    else
        return false;
    if (to < 0 || to >= ListCount() || CellType(to, column) != QUBRAlistModel::TypeEditable) return false;
    EditCell(to, column);
    return true;
}
