/*
 * Shows a supplier's prices, then signals addRowDone once per row and addRowComplete at the end,
 * when the rows are already in the list.
 */
#include "stats/LBpriceSbyCUST.h"

#include "stats/SupplierPriceQuery.h"

LBpriceSbyCUST::LBpriceSbyCUST(QWidget* parent) : LBqueryList(SupplierPriceQuery::query(), parent) {}

void LBpriceSbyCUST::loadData(int supplierU_CODE) {
    clear();
    if (supplierU_CODE == 0) return;
    QUBRAresultTable rows = SupplierPriceQuery::query().run(SupplierPriceQuery::statement(supplierU_CODE));
    // Counted before the move below gives the rows away.
    recordCount = rows.rowCount();
    addRowCounter = 0;
    showRows(std::move(rows));
    for (int i = 0; i < recordCount; ++i) {
        ++addRowCounter;
        emit addRowDone();
    }
    emit addRowComplete();
}
