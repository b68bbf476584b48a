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
    if (sortable_.isEmpty()) return list_->listModel()->columnSortable(column);
    return column < sortable_.size() && sortable_[column];
}

void LBheadingSort::reset() {
    list_->horizontalHeader()->setSortIndicatorShown(false);
}

int LBheadingSort::sortColumn() const {
    const QHeaderView* heading = list_->horizontalHeader();
    return heading->isSortIndicatorShown() ? heading->sortIndicatorSection() : -1;
}

void LBheadingSort::sortBy(int column) {
    if (!sortable(column)) {
        reset();
        return;
    }
    QHeaderView* heading = list_->horizontalHeader();
    const bool descending = column == sortColumn() && heading->sortIndicatorOrder() == Qt::AscendingOrder;
    heading->setSortIndicatorShown(true);
    heading->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    list_->listModel()->sortRows(column, descending);
}
