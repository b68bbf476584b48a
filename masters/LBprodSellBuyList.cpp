/*
 * Fills the grid with one product's history lines and opens the slip behind a double-clicked one.
 * The slip's category and code are taken from the loaded result row, not from the cell texts.
 */
#include "masters/LBprodSellBuyList.h"

#include "lib/AppContext.h"
#include "masters/ProdHistoryQuery.h"

LBprodSellBuyList::LBprodSellBuyList(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(ProdHistoryQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    connect(this, &QUBRAlistBox::DoubleClick, this, &LBprodSellBuyList::Event_DoubleClick);
}

void LBprodSellBuyList::loadData(int prodU_CODE, bool sales) {
    sales_ = sales;
    setEnabled(false);
    showTable(ProdHistoryQuery::run(prodU_CODE, sales));
    setListIndex(-1);
    setScrollPosition(0);
    setEnabled(true);
}

void LBprodSellBuyList::Event_DoubleClick() {
    const int row = ListIndex();
    // No line is selected after a load, and there is then nothing to open.
    if (row < 0) return;
    const QUBRAresultRow& v = listModel()->values(row);
    // Columns are found by name, so their order in the query may change.
    const QUBRAquery& q = ProdHistoryQuery::query();
    App().WINdenpyoOpen(int(v.value(q.column(u"Dcat")).toLongLong()),
                        int(v.value(q.column(u"slipU_CODE")).toLongLong()));
}
