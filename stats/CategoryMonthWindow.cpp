/*
 * Runs a month's category query as a job and shows the rows with their totals in a list whose
 * columns the derived window supplies. work() gives the job a shared result table and keeps a
 * second reference in running_; loaded() takes that reference back and passes the rows to
 * showRows(). There they are stored in table_ before the derived LBlist_doneLoadData() writes the
 * totals row.
 */
#include "stats/CategoryMonthWindow.h"

#include <QProgressBar>
#include <QPushButton>

#include "controls/LBheadingSort.h"
#include "controls/ReportListFrame.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "stats/CategorySums.h"
#include "stats/MultiMonthStatsWindow.h"

namespace {

ReportWindowFrame::Config config(int width) {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("商品分類別集計");
    c.size = {width, 500};
    c.resizableWidth = false;
    c.workingMonth = ReportWindowFrame::WorkingMonth::StoredWhenValid;
    c.runNeedsValidPeriod = true;
    c.hideListWhileRunning = true;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    return c;
}

}  // namespace

CategoryMonthWindow::CategoryMonthWindow(int width, const QVector<QUBRAcolumn>& columns,
                                         const QString& widths, QPointer<QWidget>* slot, int listTop)
    : MonthStatsWindow(config(width)) {
    setFocusAfterRun(EFmonth);

    LBlist = new QUBRAlistBox(this);
    LBlist->declareColumns(columns);
    LBlist->setColumnWidths(widths);
    LBlist->setDefaultRowHeight(20);
    LBlist->setHasHeading(true);
    sort_ = new LBheadingSort(LBlist);
    LBlistTotal =
        addList(LBlist, {20, listTop, width - 40, 480 - listTop}, int(columns.size()), widths)->foot();
    LBlistTotal->setCell(0, 1, QStringLiteral("合計"));
    escapeToMonth(LBlist);
    setSlot(slot);
    finishLayout();
}

QUBRAjobRunner::Work CategoryMonthWindow::work() {
    auto out = std::make_shared<QUBRAresultTable>();
    running_ = out;
    // Reader and month are evaluated while work() itself runs, not inside the job, so input
    // changed during a run cannot mix into its result.
    return [out, read = reader(), ym = months()->targetYM()](QUBRAjobContext&) {
        // A failure is told once, on the window's thread.
        QUBRAsilenceErrors quiet;
        bool ok = false;
        *out = read(ym, &ok);
        return ok ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
}

void CategoryMonthWindow::loaded(bool ok) {
    // The move empties running_ on failure too, so no half-filled table is kept for the next run.
    const std::shared_ptr<QUBRAresultTable> out = std::move(running_);
    if (!ok) {
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("集計できませんでした。\n") + runFailure());
        return;
    }
    showRows(*out);
}

void CategoryMonthWindow::showRows(const QUBRAresultTable& rows) {
    // table_ must be replaced before LBlist_doneLoadData() is called, because showSalesTotals()
    // sums table_ and not the list.
    table_ = rows;
    sort_->reset();
    LBlist->showTable(table_);
    LBlist->setListIndex(-1);
    LBlist->setScrollPosition(0);
    LBlist_doneLoadData();
}

void CategoryMonthWindow::showSalesTotals() {
    const int price = table_.columnIndex(u"price"), profit = table_.columnIndex(u"profit");
    // Sources are found by column name but the target cells are fixed, so a list using this must
    // keep amount, profit and rate at places 2, 3 and 4.
    LBlistTotal->setCell(0, 2, table_.totalText(price));
    LBlistTotal->setCell(0, 3, table_.totalText(profit));
    // The rate comes from the two sums, not from averaging the row rates: profits 50 of 100 and 30
    // of 300 give 80 of 400, so 20 percent and not 30.
    LBlistTotal->setCell(0, 4, CategorySums::rateText(table_.sum(profit), table_.sum(price)));
}

void CategoryMonthWindow::closeEvent(QCloseEvent* event) {
    if (multi_) multi_->close();
    MonthStatsWindow::closeEvent(event);
}

void CategoryMonthWindow::showMultiMonth(const std::function<MultiMonthStatsWindow*()>& make) {
    // multi_ turns null by itself once the window is deleted; the visibility test covers the time
    // between closing and deletion.
    if (!multi_ || !multi_->isVisible()) multi_ = make();
    multi_->showStartMonth();
    QUBRAbringForward(multi_);
}

MultiMonthStatsWindow* CategoryMonthWindow::multiMonthWindow() const {
    return multi_;
}
