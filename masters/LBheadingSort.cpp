/*
 * Reorders a list's rows by the text of the clicked column: it works out the new order as row
 * numbers, copies texts and alignments in that order, then empties and refills the list.
 */
#include "masters/LBheadingSort.h"

#include <QHeaderView>
#include <QStringList>

#include <algorithm>
#include <numeric>

#include "lib/QUBRAlistBox.h"

LBheadingSort::LBheadingSort(QUBRAlistBox* list, QVector<bool> sortable)
    : QObject(list), list_(list), sortable_(std::move(sortable)) {
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &LBheadingSort::sortBy);
}

void LBheadingSort::reset() {
    column_ = -1;
    list_->horizontalHeader()->setSortIndicatorShown(false);
}

void LBheadingSort::sortBy(int column) {
    if (column < 0 || column >= sortable_.size() || !sortable_[column]) {
        reset();
        return;
    }
    column_ = column;
    list_->horizontalHeader()->setSortIndicatorShown(true);
    list_->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    const int rows = list_->ListCount();
    const int columns = list_->ColumnCount();
    QVector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    // Cells compare as text, so "10" comes before "9"; the stable sort leaves rows with equal
    // texts in their former order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return list_->Cell(a, column) < list_->Cell(b, column); });
    QVector<QStringList> texts(rows);
    QVector<QVector<int>> alignments(rows);
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < columns; ++c) {
            texts[i] << list_->Cell(order[i], c);
            alignments[i] << list_->CellAlignment(order[i], c);
        }
    }
    // Read before the rows go, as the selection follows its row: with order 2,0,1 and row 0
    // selected, indexOf(0) gives 1, the new place of that row.
    const int selected = list_->ListIndex();
    list_->DeleteAllRows();
    list_->AddRows(texts);
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < columns; ++c) list_->setCellAlignment(i, c, alignments[i][c]);
    if (selected >= 0) list_->setListIndex(int(order.indexOf(selected)));
}
