#pragma once

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAquery.h"

class LBheadingSort;

// A read-only list of a declared query, as the price and money lists show theirs: the
// query's columns (the hidden key first), heading clicks sorting the sortable ones, and
// each load showing the rows in the query's order, none selected, scrolled to the start.
class LBqueryList : public QUBRAlistBox {
    Q_OBJECT

public:
    LBqueryList(const QUBRAquery& query, QWidget* parent = nullptr);

    const QUBRAresultTable& table() const { return table_; }
    // The key in column 0 of the selected row; 0 when no row is selected.
    int selectedKey() const;
    void showRows(QUBRAresultTable table);
    void clear();
    // After every load the column is widened, where it must be, to show its longest
    // text whole; the list then scrolls sideways.
    void holdTextsOf(int column);

private:
    void holdTexts();

    LBheadingSort* sort_;
    QVector<int> held_;
    QUBRAresultTable table_;
};
