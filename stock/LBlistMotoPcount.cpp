/*
 * Lets the user type counts into a stock list whose columns come from StockAtDateQuery, and
 * derives the mark from each count. The positions kCode to kMark must match the order of that
 * query's shown columns. A click or a handled key starts editing, and a changed count leads to its
 * mark being rewritten.
 */
#include "stock/LBlistMotoPcount.h"

#include "lib/AppContext.h"
#include "stock/StockAtDateQuery.h"
#include "stock/StocktakeCount.h"

LBlistMotoPcount::LBlistMotoPcount(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(StockAtDateQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    setEnabled(false);
    connect(this, &QAbstractItemView::clicked, this, &LBlistMotoPcount::Event_CellClick);
    connect(this, &QUBRAlistBox::CellTextChange, this, &LBlistMotoPcount::Event_CellTextChange);
}

int LBlistMotoPcount::rowOf(int prodU_CODE) const {
    const QString code = QString::number(prodU_CODE);
    for (int r = 0; r < ListCount(); ++r)
        if (Cell(r, kCode) == code) return r;
    return -1;
}

void LBlistMotoPcount::Event_CellClick(const QModelIndex& index) {
    if (index.isValid() && CellType(index.row(), index.column()) == QUBRAlistModel::TypeEditable)
        LIBeditCell(index.row(), index.column());
}

bool LBlistMotoPcount::CellKeyDown(int row, int column, const QString& key) {
    if (key.size() != 1) return false;
    const char16_t k = key[0].unicode();
    bool down;
    if (k == 13 || k == 3 || k == 9 || k == 31)
        down = true;
    else if (k == 30)
        down = false;
    else
        return false;
    if (AppContext::eventModifiers().testFlag(Qt::ShiftModifier)) down = !down;
    // Searches within the same column; with no further cell the editing stays put, yet the key
    // still counts as handled.
    const int next = LIBgetNextEditableCell(row, column, down ? 3 : 1);
    if (next >= 0) LIBeditCell(next, column);
    return true;
}

void LBlistMotoPcount::Event_CellTextChange(int row, int column) {
    // The column test also ends a change reported for the mark itself, so writing it starts no
    // second round.
    if (column == kCounted) setCell(row, kMark, StocktakeCount::typedMark(Cell(row, kCounted)));
}
