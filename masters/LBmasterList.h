#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// What the lists of the master windows share: the headings, the row count of their
// table, and filling the list with a load's rows (hidden while it fills, sort marks
// and selection reset, addRowComplete after).
class LBmasterList : public QUBRAlistBox {
    Q_OBJECT

public:
    int totalDataCount = 0;  // rows of the list's table at the last count

    LBheadingSort* sorter() const { return sort_; }

signals:
    void addRowComplete();

protected:
    explicit LBmasterList(QWidget* parent);

    // Sets the column headings, each centred.
    void setHeadings(const QStringList& headings);
    // Keeps the row count that a "select count(*)" statement reads.
    void countRows(const QString& countSql);
    // Replaces the rows with a load's texts and aligns each row.
    void showRows(const QVector<QStringList>& rows);
    virtual void alignRow(int row) = 0;

    LBheadingSort* sort_ = nullptr;
};
