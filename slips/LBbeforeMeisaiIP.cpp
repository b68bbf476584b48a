/*
 * Fills a reference list of earlier receipt or payment lines; the columns declared once and the
 * rows of each load come from the same query class and must match.
 */
#include "slips/LBbeforeMeisaiIP.h"

#include "controls/LBheadingSort.h"
#include "slips/MoneyHistoryQuery.h"

LBbeforeMeisaiIP::LBbeforeMeisaiIP(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(MoneyHistoryQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

void LBbeforeMeisaiIP::loadData(qint32 custU_CODE, SlipKind kind) {
    setEnabled(false);
    showTable(MoneyHistoryQuery::run(custU_CODE, kind));
    sort_->reset();
    setScrollPosition(0);
    setListIndex(-1);
    setEnabled(true);
}
