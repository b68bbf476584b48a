/*
 * Shows the slips offered for the sales-side transfer and opens the double-clicked one; the
 * constructor declares the columns that loadData() later fills from the same query class.
 */
#include "slips/LBdenSearchU1.h"

#include "lib/AppContext.h"
#include "controls/LBheadingSort.h"
#include "slips/SlipTransferQuery.h"

LBdenSearchU1::LBdenSearchU1(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(SlipTransferQuery::slipsQuery().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
    connect(this, &QUBRAlistBox::DoubleClick, this, &LBdenSearchU1::Event_DoubleClick);
}

void LBdenSearchU1::loadData(int targetKind) {
    const QUBRAresultTable rows = SlipTransferQuery::slips(targetKind);
    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    showTable(rows);
    sort_->reset();
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    if (child) show();
}

void LBdenSearchU1::Event_DoubleClick() {
    const int row = ListIndex();
    if (row < 0) return;
    // Here the row is the slip itself, so its code is read from the cell's text and only the kind
    // from the tag.
    App().WINdenpyoOpen(CellTag(row, 0).toString().toInt(), Cell(row, 0).trimmed().toInt());
}
