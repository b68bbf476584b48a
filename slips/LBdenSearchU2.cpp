/*
 * Shows one slip's lines for the sales-side transfer, replacing the previous rows on each load.
 */
#include "slips/LBdenSearchU2.h"

#include "controls/LBheadingSort.h"
#include "slips/SlipTransferQuery.h"

LBdenSearchU2::LBdenSearchU2(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(SlipTransferQuery::slipLinesQuery().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

void LBdenSearchU2::loadData(int slipCode, int targetKind) {
    const QUBRAresultTable rows = SlipTransferQuery::slipLines(slipCode, targetKind);
    const bool child = parentWidget() != nullptr;
    if (child) hide();
    setEnabled(false);
    showTable(rows);
    sort_->reset();
    // The rows may now belong to another slip, so an earlier selection must not carry over.
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    if (child) show();
}
