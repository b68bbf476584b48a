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
    column_ = -1;
    descending_ = false;
    list_->horizontalHeader()->setSortIndicatorShown(false);
}

void LBheadingSort::sortBy(int column) {
    if (!sortable(column)) {
        reset();
        return;
    }
    descending_ = column == column_ && !descending_;
    column_ = column;
    list_->horizontalHeader()->setSortIndicatorShown(true);
    list_->horizontalHeader()->setSortIndicator(column,
                                                descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    list_->listModel()->sortRows(column, descending_);
}
