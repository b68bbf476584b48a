#pragma once

#include <QObject>
#include <QVector>

class QUBRAlistBox;

// Sorting of a read-only list by a click on a column heading: ascending by the cells'
// texts, the first click on a heading first. Columns marked unsortable (the hidden
// code column) sort nothing; clicking them, or reset(), drops the sort so the rows
// stay in the order they were loaded in. Cell texts and alignments move with their rows.
class LBheadingSort : public QObject {
    Q_OBJECT

public:
    LBheadingSort(QUBRAlistBox* list, QVector<bool> sortable);

    void sortBy(int column);
    void reset();
    int sortColumn() const { return column_; }

private:
    QUBRAlistBox* list_;
    QVector<bool> sortable_;
    int column_ = -1;
};
