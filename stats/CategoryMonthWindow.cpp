#include "stats/CategoryMonthWindow.h"

#include <QProgressBar>
#include <QPushButton>

#include "controls/LBheadingSort.h"
#include "controls/ReportListFrame.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"

namespace {

ReportWindowFrame::Config config(int width) {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("商品分類別集計");
    c.size = {width, 500};
    c.resizableWidth = false;
    c.workingMonth = ReportWindowFrame::WorkingMonth::StoredWhenValid;
    c.runNeedsValidPeriod = true;
    c.hideListWhileRunning = true;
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
    LBlistTotal = addList(LBlist, {20, listTop, width - 40, 480 - listTop}, int(columns.size()), widths)->foot();
    LBlistTotal->setCell(0, 1, QStringLiteral("合計"));
    setSlot(slot);
    finishLayout();
}

void CategoryMonthWindow::load() {
    table_ = read(months()->targetYM());
    sort_->reset();
    LBlist->showTable(table_);
    LBlist->setListIndex(-1);
    LBlist->setScrollPosition(0);
    LBlist_doneLoadData();
}
