/*
 * Fills the customer list from CustListQuery and can refresh one partner's row by its code,
 * renewing the table's row count before each query, so the total is current even when the query
 * finds nothing.
 */
#include "masters/LBcustMaster.h"
#include "data/MSTcust.h"

#include "masters/CustListQuery.h"
#include "controls/LBheadingSort.h"

LBcustMaster::LBcustMaster(QWidget* parent) : LBmasterList(parent) {
    declareColumns(CustListQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sort_ = new LBheadingSort(this);
}

QString LBcustMaster::makeLimitString(int limitDay, int month, int day) {
    return CustListQuery::limitText(limitDay, month, day);
}

void LBcustMaster::getTotalDataCount() {
    countRows(MSTcust());
}

void LBcustMaster::loadData(const QString& searchText) {
    getTotalDataCount();
    showRows(CustListQuery::run(searchText));
}

void LBcustMaster::dispOneLineForEditOrAdd(int code) {
    getTotalDataCount();
    const QUBRAresultTable found = CustListQuery::one(code);
    if (found.rowCount() != 1) return;
    int row = rowOf(code);
    if (row < 0) row = AddRow(QString());
    // The quotient keeps its fraction, so a partly shown last row counts as in view: height 210
    // and rows of 20 give 10.5, and with the scroll at 5 row 15 passes but 16 does not.
    const double rowsInView = double(height()) / DefaultRowHeight();
    const bool visible = row >= ScrollPosition() && row < ScrollPosition() + rowsInView;
    if (!visible) {
        setScrollPosition(row);
        setListIndex(row);
    }
    listModel()->setValues(row, found.row(0));
    emit addRowComplete();
}
