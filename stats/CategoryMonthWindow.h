#pragma once

#include "stats/MonthStatsWindow.h"
#include "lib/QUBRAresultTable.h"

class EFnumINT;
class LBheadingSort;
class QProgressBar;
class QPushButton;
class QUBRAlistBox;

// The monthly category windows' frame: the year and month with their steps and "計算",
// the list of every category with the month's figures and its totals row under it.
// Every month the fields name becomes the working month; a load replaces the rows in
// the statement's order and the totals. A window gives its list's columns and widths,
// reads its rows and writes its totals.
class CategoryMonthWindow : public MonthStatsWindow {
    Q_OBJECT

public:
    const QUBRAresultTable& table() const { return table_; }

    QUBRAlistBox* LBlist;
    QUBRAlistBox* LBlistTotal;

protected:
    // `width` wide; the list's columns and their widths text.
    CategoryMonthWindow(int width, const QVector<QUBRAcolumn>& columns, const QString& widths,
                        QPointer<QWidget>* slot);

    virtual QUBRAresultTable read(int targetYM) const = 0;
    // The totals row of the rows just shown.
    virtual void LBlist_doneLoadData() = 0;
    // The totals row of a sales list: its "price" and "profit" columns summed, and their rate.
    void showSalesTotals();
    void load() override;

private:
    QUBRAresultTable table_;
    LBheadingSort* sort_ = nullptr;
};
