/*
 * Fills a look-up list from ProdLookupHDMRQuery and answers 0 even for a single match; built only
 * where TALVEX_HDMR is nonzero.
 */
#include "slips/LBprodSearchHDMR.h"

#if TALVEX_HDMR

#include "masters/LBheadingSort.h"
#include "slips/ProdLookupHDMRQuery.h"

LBprodSearchHDMR::LBprodSearchHDMR(QWidget* parent) : LBlookupList(parent) {
    declareColumns(ProdLookupHDMRQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

int LBprodSearchHDMR::loadData(const QString& searchText) {
    showFound(ProdLookupHDMRQuery::run(searchText));
    return 0;
}

#endif
