#pragma once

#include <QString>

#include <functional>

#include "lib/QUBRAlistBox.h"
#include "data/MSTtableBase.h"

class EFbase;
class LBheadingSort;

// What the lists of the master windows share: the row count of their table, filling
// the list with a load's rows (hidden while it fills, sort marks and selection reset,
// addRowComplete after) and finding a row by its code.
class LBmasterList : public QUBRAlistBox {
    Q_OBJECT

public:
    int totalDataCount = 0;  // rows of the list's table at the last count

    LBheadingSort* sorter() const { return sort_; }

    // "shown/total" with thousands separators, for the window's record counter.
    QString countText() const;
    // Fills the list with the rows whose words match `searchText` (all rows when blank).
    virtual void loadData(const QString& searchText) = 0;
    // Ties the window's search field to the list. Return or Enter in the field loads
    // the rows its words match and hands the keyboard to the list, or, when none match,
    // keeps it in the field with the words selected. Escape in the list drops the
    // selection and goes back to the field; Return or Enter opens the selected row.
    void searchFrom(EFbase* field, std::function<void()> openSelected);

signals:
    void addRowComplete();

protected:
    explicit LBmasterList(QWidget* parent);

    // Keeps the number of rows the table holds.
    void countRows(const MSTtableBase& table);
    // Replaces the rows with a load's rows.
    void showRows(const QUBRAresultTable& rows);
    // The row whose code (column 0) is `code`, -1 when none shows it.
    int rowOf(int code) const;

    LBheadingSort* sort_ = nullptr;
};
