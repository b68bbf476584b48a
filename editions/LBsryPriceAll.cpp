/*
 * Fills a grid from one query and writes each edit of a diameter or price straight back to the
 * price row it came from. When a cell gets focus its text is kept in stored_, and the change
 * handler hands that text to QUBRAcellWritten together with the result of the write. The key
 * handler moves the edit down the column.
 */
#include "editions/LBsryPriceAll.h"

#include "editions/SryPriceAllQuery.h"
#include "editions/SryPriceMasterStore.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"

namespace {

using Q = SryPriceAllQuery::Column;

}  // namespace

LBsryPriceAll::LBsryPriceAll(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(SryPriceAllQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (const int c : {Q::Hakei, Q::Price}) setColumnNumbers(c, QUBRAnumberValidator::Kind::Decimal);
    connect(this, &QUBRAlistBox::CellTextChange, this, &LBsryPriceAll::Event_CellTextChange);
    connect(this, &QUBRAlistBox::CellGotFocus, this,
            [this](int row, int column) { stored_ = Cell(row, column); });
}

void LBsryPriceAll::loadData() {
    // An edit still open ends on the row it belongs to, before the rows go.
    setCurrentIndex(QModelIndex());
    setEnabled(false);
    setVisible(false);
    showTable(SryPriceAllQuery::run());
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    setVisible(true);
}

void LBsryPriceAll::Event_CellTextChange(int row, int column) {
    if ((column != Q::Hakei && column != Q::Price) || row < 0 || row >= ListCount()) return;
    const QString typed = Cell(row, column);
    // The key is read from the row's own Code cell, so the write does not depend on the order of
    // the rows.
    const qint32 key = Cell(row, Q::Code).toInt();
    const double value = QUBRAval(typed);
    const QUBRAresult written = column == Q::Hakei ? SryPriceMasterStore::writeHakei({key}, value)
                                                   : SryPriceMasterStore::writePrice(key, value);
    // stored_ moves on only after a successful write: 100 changed to 120, then to a 130 that
    // fails, goes back to 120 and not to 100.
    if (QUBRAcellWritten(*this, written, row, column, stored_)) stored_ = typed;
}

bool LBsryPriceAll::CellKeyDown(int row, int column, const QString& key) {
    // Escape has put back the text of the cell as it was, and the list box told of it.
    if (key == QString(QChar(27))) return false;
    if (!QUBRAisReturnKey(key) || row >= ListCount() - 1) return false;
    LIBeditCell(row + 1, column);
    return true;
}

void LBsryPriceAll::mousePressEvent(QMouseEvent* event) {
    if (!LIBeditPressedCell(event)) QUBRAlistBox::mousePressEvent(event);
}
