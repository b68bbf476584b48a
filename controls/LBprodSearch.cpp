/*
 * Runs a product search for one customer and answers a single hit directly; with no hit or
 * several, the rows go to the list and the answer is 0.
 */
#include "controls/LBprodSearch.h"

#include "controls/LBheadingSort.h"
#include "controls/ProdLookupQuery.h"

LBprodSearch::LBprodSearch(QWidget* parent) : LBlookupList(parent) {
    declareColumns(ProdLookupQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    // showFound resets this sorter, so it has to exist before the first loadData.
    sort_ = new LBheadingSort(this);
}

int LBprodSearch::loadData(const QString& searchText, int custU_CODE) {
    const QUBRAresultTable found = ProdLookupQuery::run(searchText, custU_CODE);
    if (found.rowCount() == 1) return int(found.value(0, 0).toLongLong());
    showFound(found);
    return 0;
}
