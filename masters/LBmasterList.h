#pragma once

#include <QString>

#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// What the lists of the master windows share: the row count of their table, filling
// the list with a load's rows (hidden while it fills, sort marks and selection reset,
// addRowComplete after) and finding a row by its code.
class LBmasterList : public QUBRAlistBox {
    Q_OBJECT

public:
    int totalDataCount = 0;  // rows of the list's table at the last count

    LBheadingSort* sorter() const { return sort_; }

signals:
    void addRowComplete();

protected:
    explicit LBmasterList(QWidget* parent);

    // Keeps the row count that a "select count(*)" statement reads.
    void countRows(const QString& countSql);
    // Replaces the rows with a load's rows.
    void showRows(const QUBRAresultTable& rows);
    // The row whose code (column 0) is `code`, -1 when none shows it.
    int rowOf(int code) const;

    LBheadingSort* sort_ = nullptr;
};
