/*
 * Turns clicks on the list's header into row sorts. The sorted column and its direction are read
 * back from the list at each click, so whatever changes the list's heading sort also decides what
 * the next click does.
 */
#include "controls/LBheadingSort.h"

#include <QHeaderView>

#include "lib/QUBRAlistBox.h"

LBheadingSort::LBheadingSort(QUBRAlistBox* list) : LBheadingSort(list, {}) {}

LBheadingSort::LBheadingSort(QUBRAlistBox* list, QVector<bool> sortable)
    : QObject(list), list_(list), sortable_(std::move(sortable)) {
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &LBheadingSort::sortBy);
}

bool LBheadingSort::sortable(int column) const {
    if (column < 0 || column >= list_->ColumnCount()) return false;
    // An empty vector means the model decides; a vector given by the caller decides alone, and a
    // column past its end does not sort.
    if (sortable_.isEmpty()) return list_->listModel()->columnSortable(column);
    return column < sortable_.size() && sortable_[column];
}

void LBheadingSort::reset() {
    list_->setHeadingSort({});
}

int LBheadingSort::sortColumn() const {
    return list_->headingSort().column;
}

void LBheadingSort::sortBy(int column) {
    if (!sortable(column)) {
        reset();
        return;
    }
    const QUBRAlistBox::HeadingSort now = list_->headingSort();
    // Clicks on columns 2, 2, 2, 3 give ascending, descending, ascending, then ascending on 3.
    const bool descending = column == now.column && !now.descending;
    list_->setHeadingSort({column, descending});
    list_->listModel()->sortRows(column, descending);
}
