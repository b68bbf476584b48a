#pragma once

#include <QObject>
#include <QVector>

class QUBRAlistBox;

// Sorting of a read-only list by a click on a column heading: ascending at the first
// click on a heading, descending at the next click on the same heading, and so on;
// cells of result-table rows by value, others by text; equal rows keep their order.
// Columns marked unsortable (the hidden code column) sort nothing; clicking them, or
// reset(), drops the sort so the rows stay in the order they were loaded in. Whole
// rows move, with their tags, check boxes and the selection. The sort is the list's own
// (QUBRAlistBox::headingSort), so that a re-read that keeps it keeps it here too.
class LBheadingSort : public QObject {
    Q_OBJECT

public:
    // The columns a list declared (QUBRAlistBox::declareColumns) say whether they sort.
    explicit LBheadingSort(QUBRAlistBox* list);
    LBheadingSort(QUBRAlistBox* list, QVector<bool> sortable);

    void sortBy(int column);
    void reset();
    int sortColumn() const;

private:
    bool sortable(int column) const;

    QUBRAlistBox* list_;
    QVector<bool> sortable_;
};
