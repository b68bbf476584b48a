/*
 * Fills the product list from ProdListQuery and shows a single product again after an edit or an
 * addition, renewing the table's row count first each time.
 */
#include "masters/LBprodMaster.h"
#include "data/MSTprod.h"

#include "controls/LBheadingSort.h"
#include "masters/ProdListQuery.h"

LBprodMaster::LBprodMaster(QWidget* parent) : LBmasterList(parent) {
    declareColumns(ProdListQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    setGridStyle(Qt::DotLine);
    sort_ = new LBheadingSort(this);
}

void LBprodMaster::getTotalDataCount() {
    countRows(MSTprod());
}

void LBprodMaster::loadData(const QString& searchText) {
    getTotalDataCount();
    showRows(ProdListQuery::run(searchText));
}

void LBprodMaster::dispOneLineForEditOrAdd(int code, bool append) {
    getTotalDataCount();
    const QUBRAresultTable found = ProdListQuery::one(code);
    if (found.rowCount() != 1) return;
    // A -1 from either source leads to a new last row, so append simply skips the search.
    int row = append ? -1 : rowOf(code);
    if (row < 0) row = AddRow(QString());
    if (row * DefaultRowHeight() > height() || row < ScrollPosition()) {
        setScrollPosition(row);
        setListIndex(row);
    }
    listModel()->setValues(row, found.row(0));
    // What could not be read shows its "-" centred.
    const QUBRAresultRow& shown = found.row(0);
    const QUBRAquery& q = ProdListQuery::query();
    // The alignment is set in both cases, because a row shown again may have had no category
    // before and has one now; without the 0 it would stay centred.
    setCellAlignment(row, 1, shown[q.column(u"categoryU_CODE")].isNull() ? 2 : 0);
    setCellAlignment(row, 8, shown[q.column(u"supplierU_CODE")].isNull() ? 2 : 0);
    emit addRowComplete();
}
