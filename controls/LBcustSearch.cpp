/*
 * Runs a customer search and splits on the row count, so a caller must take 0 as "the user picks
 * from the list", never as a code.
 */
#include "controls/LBcustSearch.h"

#include "controls/CustLookupQuery.h"
#include "controls/LBheadingSort.h"

LBcustSearch::LBcustSearch(QWidget* parent) : LBlookupList(parent) {
    declareColumns(CustLookupQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

int LBcustSearch::loadData(const QString& searchText, int custCat) {
    const QUBRAresultTable found = CustLookupQuery::run(searchText, custCat);
    // No match fails this test too, so an empty result still replaces the rows of the search
    // before it.
    if (found.rowCount() == 1) return int(found.value(0, 0).toLongLong());
    showFound(found);
    return 0;
}
