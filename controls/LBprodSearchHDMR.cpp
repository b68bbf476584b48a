/*
 * Shows the result of a product search whatever its row count, then announces it with loaded().
 */
#include "controls/LBprodSearchHDMR.h"

#include "controls/LBheadingSort.h"
#include "controls/ProdLookupHDMRQuery.h"

LBprodSearchHDMR::LBprodSearchHDMR(QWidget* parent) : LBlookupList(parent) {
    declareColumns(ProdLookupHDMRQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

int LBprodSearchHDMR::loadData(const QString& searchText) {
    // Kept before the signal, so a slot on loaded() reads the text that belongs to the new rows.
    searchText_ = searchText;
    showFound(ProdLookupHDMRQuery::run(searchText));
    emit loaded();
    return 0;
}
