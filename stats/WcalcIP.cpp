/*
 * Sums one month's receipts and payments by money category in a job, then fills two line lists for
 * the category chosen. A run passes through work, which notes the month in runningYM_ and shares a
 * result table with the job through running_, and then loaded, which moves that table into LBlist
 * and makes the month computedYM_. Choosing a category reloads both line lists for computedYM_.
 * After that fitLines may widen the window, and resizeEvent divides the width between the two
 * lists.
 */
#include "stats/WcalcIP.h"

#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include "controls/ReportListFrame.h"
#include "data/SlipCodes.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAlistBox.h"
#include "stats/LBcalcIPmeisai.h"
#include "stats/MoneyCategorySums.h"
#include "stats/MoneySummaryPrintLayout.h"

namespace {

const QString kWidths = QStringLiteral("0,*,100,100");
constexpr int kLinesTop = 307;
constexpr int kMargin = 20;
constexpr int kLinesGap = 10;
// Index, counted from 0, of the * column in the line lists' widths 0,50,80,*,80. fitLines measures
// this column by its texts, so the widths and this index have to change together.
constexpr int kNameColumn = 3;

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("入出金一覧");
    c.size = {700, 500};
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.whileRunning = ReportWindowFrame::WhileRunning::Beep;
    c.workingMonth = ReportWindowFrame::WorkingMonth::StoredWhenValid;
    c.runNeedsValidPeriod = true;
    // Spare height goes to the two line lists instead, which resizeEvent stretches.
    c.listFillsHeight = false;
    return c;
}

}  // namespace

WcalcIP::WcalcIP(QWidget* parent) : MonthStatsWindow(config(), parent) {
    LBlist = new LBqueryList(MoneyCategorySums::sums(0).query(), this);
    LBlistTotal = addList(LBlist, {20, 84, 660, 186 + ReportListFrame::kRowHeight}, 4, kWidths)->foot();
    LBlistTotal->setCell(0, 1, QStringLiteral("合計"));
    LBlist->setKeyDownHandler([this](const QString& k) { return LBlist_KeyDown(k); });
    connect(LBlist, &QUBRAlistBox::Change, this, &WcalcIP::LBlist_Change);

    LBmeisaiI = new LBcalcIPmeisai(this);
    LBmeisaiI->setGeometry(20, kLinesTop, 325, 173);
    LBmeisaiP = new LBcalcIPmeisai(this);
    LBmeisaiP->setGeometry(355, kLinesTop, 325, 173);
    for (LBcalcIPmeisai* lines : {LBmeisaiI, LBmeisaiP}) {
        lines->setColumnWidths(QStringLiteral("0,50,80,*,80"));
        // Always there, so the room the columns need does not change with the rows.
        lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    connect(LBmeisaiI, &QUBRAlistBox::DoubleClick, this,
            [this] { openSlip(LBmeisaiI, storedValue(SlipKind::Receipt)); });
    connect(LBmeisaiP, &QUBRAlistBox::DoubleClick, this,
            [this] { openSlip(LBmeisaiP, storedValue(SlipKind::Payment)); });

    setTabOrder(EFyear, EFmonth);
    setTabOrder(EFmonth, LBlist);
    setTabOrder(LBlist, LBmeisaiI);
    setTabOrder(LBmeisaiI, LBmeisaiP);
    setTabOrder(LBmeisaiP, PBbefore);
    setTabOrder(PBbefore, PBnext);
    setTabOrder(PBnext, PBreturn);
    setTabOrder(PBreturn, PBprint);
    setSlot(&App().WINcalcIP);
    finishLayout();
}

WcalcIP::~WcalcIP() = default;

WcalcIP* WcalcIP::open() {
    if (auto* open = qobject_cast<WcalcIP*>(App().WINcalcIP.data())) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* w = new WcalcIP;
    App().WINcalcIP = w;
    w->show();
    w->start();
    return w;
}

void WcalcIP::start() {
    // The fields are filled first, because the button tested next depends on the month they hold.
    months()->showWorkingMonth();
    // A working month the fields cannot compute leaves the window waiting for a month.
    if (PBexecCalc->isEnabled()) PBexecCalc->click();
    EFmonth->setFocus();
}

QUBRAjobRunner::Work WcalcIP::work() {
    // Copied before the job starts, so the job and a second read in loaded use the same month even
    // if the fields change meanwhile.
    runningYM_ = months()->targetYM();
    // Blanked so that the previous month's totals do not stand while another month is being
    // summed.
    showTotals(QString(), QString());
    auto result = std::make_shared<QUBRAresultTable>();
    // The job's closure and running_ own the table together, so it lives until both have let go of
    // it.
    running_ = result;
    return [result, ym = runningYM_](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        bool ok = true;
        *result = MoneyCategorySums::run(ym, &ok);
        return ok ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
}

void WcalcIP::loaded(bool ok) {
    // Read again here, where the library reports a failing select as it always does.
    if (!ok) *running_ = MoneyCategorySums::run(runningYM_);
    // Set before the rows are shown and LBlist_Change is called, because that handler loads its
    // lines for computedYM_.
    computedYM_ = runningYM_;
    LBlist->showRows(std::move(*running_));
    running_.reset();
    // The rows have been moved out of running_, so the totals are taken from the table the list
    // now holds.
    const QUBRAresultTable& shown = LBlist->table();
    showTotals(shown.totalText(MoneyCategorySums::Receipts), shown.totalText(MoneyCategorySums::Payments));
    // Called directly so that the lines belong to the new month even if showing the rows signals
    // no change of selection.
    LBlist_Change();
}

void WcalcIP::showTotals(const QString& receipts, const QString& payments) {
    LBlistTotal->setCell(0, MoneyCategorySums::Receipts, receipts);
    LBlistTotal->setCell(0, MoneyCategorySums::Payments, payments);
}

void WcalcIP::LBlist_Change() {
    const int category = LBlist->selectedKey();
    LBmeisaiI->loadData(computedYM_, category, true);
    LBmeisaiP->loadData(computedYM_, category, false);
    fitLines();
}

void WcalcIP::fitLines() {
    // The window widens until both lists show every name whole beside its amount.
    int needed = 0;
    for (LBcalcIPmeisai* lines : {LBmeisaiI, LBmeisaiP}) {
        // Starts with the frame and the scroll bar, the part of the list's width that its columns
        // cannot use.
        int columns = lines->width() - lines->viewport()->width();
        for (int c = 0; c < lines->ColumnCount(); ++c)
            columns += c == kNameColumn ? lines->widthForTexts(c) : lines->columnWidth(c);
        needed = std::max(needed, columns);
    }
    // The inverse of the division in resizeEvent: where the wider list needs 325, the window needs
    // 2 * 325 + 2 * 20 + 10 = 700. Both lists get the larger need, as they are kept equally wide.
    widenTo(2 * needed + 2 * kMargin + kLinesGap);
}

bool WcalcIP::LBlist_KeyDown(const QString& key) {
    // 27 is Escape: it drops the chosen category and returns to the month. The handler returns
    // false for this key as for the others.
    if (key == QString(QChar(27))) {
        LBlist->setListIndex(-1);
        EFmonth->setFocus();
    }
    return false;
}

void WcalcIP::openSlip(LBcalcIPmeisai* list, int kind) {
    // A double-click with no row chosen has no slip code to open.
    if (list->ListIndex() < 0) return;
    App().WINdenpyoOpen(kind, list->selectedKey());
}

void WcalcIP::printList() {
    MoneySummaryPrintLayout::exec(months()->targetYM());
}

void WcalcIP::resizeEvent(QResizeEvent* event) {
    ReportWindowFrame::resizeEvent(event);
    // A resize can arrive while the constructor is still running, when the lists are null.
    if (!LBmeisaiI || !LBmeisaiP) return;
    // The name column takes what the two lists' width leaves, so the amounts stay in view.
    const int lineWidth = (width() - 2 * kMargin - kLinesGap) / 2;
    // At the configured height of 500 this gives 500 - 20 - 307 = 173, the height set in the
    // constructor. A window too low for the lists gives 0 rather than a negative height.
    const int lineHeight = std::max(0, height() - 20 - kLinesTop);
    LBmeisaiI->setGeometry(kMargin, kLinesTop, lineWidth, lineHeight);
    LBmeisaiP->setGeometry(kMargin + lineWidth + kLinesGap, kLinesTop, lineWidth, lineHeight);
}
