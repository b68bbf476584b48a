#pragma once

#include <QPointer>

#include "stats/MonthStatsWindow.h"
#include "lib/QUBRAresultTable.h"

#include <functional>
#include <memory>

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
class MultiMonthStatsWindow;

class CategoryMonthWindow : public MonthStatsWindow {
    Q_OBJECT

public:
    const QUBRAresultTable& table() const { return table_; }

    QUBRAlistBox* LBlist;
    QUBRAlistBox* LBlistTotal;

protected:
    // The rows of a month as a worker reads them, made from the inputs as they are when
    // the run begins; `ok` false when the select failed.
    using Reader = std::function<QUBRAresultTable(int targetYM, bool* ok)>;

    // `width` wide; the list's columns and their widths text; the list from `listTop` down.
    // The rows are read on the job runner by the window's reader().
    CategoryMonthWindow(int width, const QVector<QUBRAcolumn>& columns, const QString& widths,
                        QPointer<QWidget>* slot, int listTop = 84);

    virtual Reader reader() const = 0;
    // The totals row of the rows just shown.
    virtual void LBlist_doneLoadData() = 0;
    // The totals row of a sales list: its "price" and "profit" columns summed, and their rate.
    void showSalesTotals();
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    void closeEvent(QCloseEvent* event) override;

    // The multi-month table opened from this window, brought forward with the month the
    // fields name; `make` makes one where none is shown (a closed one goes at the next turn
    // of the event loop). It reads its start month here, so it closes with this window.
    void showMultiMonth(const std::function<MultiMonthStatsWindow*()>& make);
    MultiMonthStatsWindow* multiMonthWindow() const;

private:
    void showRows(const QUBRAresultTable& rows);

    QUBRAresultTable table_;
    LBheadingSort* sort_ = nullptr;
    std::shared_ptr<QUBRAresultTable> running_;
    QPointer<MultiMonthStatsWindow> multi_;
};
