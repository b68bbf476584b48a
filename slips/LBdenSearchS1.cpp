/*
 * Fills the list from the purchase-side transfer query and opens the slip behind a double-clicked
 * row. Columns and rows come from the same query class, so their layouts have to change together.
 */
#include "slips/LBdenSearchS1.h"

#include "lib/AppContext.h"
#include "controls/LBheadingSort.h"
#include "slips/SlipTransferQuery.h"

LBdenSearchS1::LBdenSearchS1(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(SlipTransferQuery::linesQuery().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    setToolTip(QStringLiteral("明細をダブルクリックするとその伝票が表示されます"));
    sort_ = new LBheadingSort(this);
    connect(this, &QUBRAlistBox::DoubleClick, this, &LBdenSearchS1::Event_DoubleClick);
}

void LBdenSearchS1::loadData(int targetKind) {
    const QUBRAresultTable rows = SlipTransferQuery::lines(targetKind);
    const bool child = parentWidget() != nullptr;
    if (child) hide();
    setEnabled(false);
    showTable(rows);
    sort_->reset();
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    if (child) show();
}

void LBdenSearchS1::Event_DoubleClick() {
    const int row = ListIndex();
    if (row < 0) return;
    // Column 0's text would give the line's code, so the slip's code is taken from the tag.
    App().WINdenpyoOpen(CellTag(row, 2).toString().toInt(), CellTag(row, 0).toString().toInt());
}
