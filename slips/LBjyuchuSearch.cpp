/*
 * Fills a look-up list from a search, or answers column 0 of the row when exactly one matches.
 */
#include "slips/LBjyuchuSearch.h"

#include "controls/LBheadingSort.h"
#include "slips/OrderLookupQuery.h"

LBjyuchuSearch::LBjyuchuSearch(QWidget* parent) : LBlookupList(parent) {
    declareColumns(OrderLookupQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

int LBjyuchuSearch::loadData(const QString& searchText) {
    const QUBRAresultTable found = OrderLookupQuery::run(searchText);
    // No match goes on to showFound like several do, so 0 stands for both.
    if (found.rowCount() == 1) return int(found.value(0, 0).toLongLong());
    showFound(found);
    return 0;
}
