/*
 * Fills a list from query results; loads and clear both go through showRows. Sorting is reset
 * before the new rows are shown, and held columns are measured afterwards, since their widths
 * depend on those rows.
 */
#include "stats/LBqueryList.h"

#include <algorithm>

#include "controls/LBheadingSort.h"

LBqueryList::LBqueryList(const QUBRAquery& query, QWidget* parent)
    : QUBRAlistBox(parent), table_(query.empty()) {
    declareColumns(query.columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

int LBqueryList::selectedKey() const {
    const int row = ListIndex();
    return row < 0 ? 0 : Cell(row, 0).toInt();
}

void LBqueryList::showRows(QUBRAresultTable table) {
    table_ = std::move(table);
    sort_->reset();
    showTable(table_);
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    holdTexts();
}

void LBqueryList::holdTextsOf(int column) {
    held_ << column;
}

void LBqueryList::holdTexts() {
    for (int c : held_) setColumnWidth(c, widthForTexts(c));
}

void LBqueryList::clear() {
    // Keeps the columns and drops the rows.
    showRows(QUBRAresultTable(table_.columns()));
}
