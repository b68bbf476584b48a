#include "statements/WmotoKlist.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "controls/ReportListFrame.h"
#include "controls/WsearchCust.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "statements/LBlistMotoK.h"
#include "statements/MotoKlistPrintLayout.h"
#include "statements/MotoKrefreshQueue.h"
#include "statements/WmotoKbyCUST.h"

namespace {

constexpr int kTotalColumns[6] = {3, 5, 6, 7, 8, 9};

QString title(MotoKgroup g) {
    return (g.salesSide ? QStringLiteral("売上") : QStringLiteral("仕入")) +
           (g.closingDayBasis ? QStringLiteral("台帳") : QStringLiteral("元帳")) + QStringLiteral("一覧表");
}

}  // namespace

WmotoKlist::WmotoKlist(QWidget* parent)
    : ReportWindowFrame({.title = QStringLiteral("請求一覧表"), .workingMonth = WorkingMonth::KeptOnLeave},
                        parent) {
    addMonth(this, {{53, 59, 70, 22},
                    {130, 61, 25, 20},
                    {172, 59, 40, 22},
                    {219, 61, 25, 20},
                    {256, 61, 80, 20},
                    {345, 61, 80, 20}});
    EFyear = months()->EFyear;
    EFmonth = months()->EFmonth;
    PBbefore = months()->PBbefore;
    PBnext = months()->PBnext;
    EFcust = new EFstring(this);
    EFcust->setGeometry(437, 59, 201, 22);
    // The refresh passes show here; a load is short and shows nothing.
    PW01 = addBusyIndicator({583, 14, 33, 26});
    PW01->setEnabled(false);

    LBlist = new LBlistMotoK(this);
    LBlistTotal = addList(LBlist, {20, 93, 760, 487}, 10, LBlistMotoK::kWidths)->foot();
    for (int c = 3; c < 10; ++c) LBlistTotal->setColumnFitted(c, true);
    LBlistTotal->setCell(0, 2, QStringLiteral("合計"));

    queue_ = new MotoKrefreshQueue(
        [this](const QList<qint32>& codes) {
            readPending_ = LedgerFreshness::allPending(LedgerPass::Side::Accounts);
            return LBlist->refreshData(codes);
        },
        this);
    // Rows that could not be read again stay not final until a retry reads them.
    connect(queue_, &MotoKrefreshQueue::refreshFailed, this, [this] { showNotFinal(); });
    connect(queue_, &MotoKrefreshQueue::passStarted, this, [this] {
        PW01->setEnabled(true);
        PW01->show();
    });
    connect(queue_, &MotoKrefreshQueue::passEnded, this, [this] {
        PW01->setEnabled(false);
        PW01->hide();
    });
    connect(&App().ledgerNotices, &LedgerNotices::accountsRebuilt, this, [this](qint32 code) {
        queue_->append(code);
        queue_->start();
    });
    // Another workstation's passes send no notice: what they mark or rebuild is found by looking.
    changes_ = new LedgerChangeWatch(LedgerPass::Side::Accounts, this);
    connect(changes_, &LedgerChangeWatch::changed, this,
            [this](const QList<qint32>& marked, const QList<qint32>& rebuilt) {
                // Marked: not final from now until its rebuild is told, nothing read for it.
                if (!marked.isEmpty()) showNotFinal(marked);
                const QList<qint32> listed = LedgerChangeWatch::shownOf(
                    LBlist, [this](int r) { return LBlist->custCodeAt(r); }, rebuilt);
                if (listed.isEmpty()) return;
                for (qint32 code : listed) queue_->append(code);
                // Not final from now until read again.
                showNotFinal();
                queue_->start();
            });
    // A counterpart still being rebuilt may be missing from the month: read again when done.
    watch_ = new LedgerHoldWatch(LedgerPass::Side::Accounts, this, QRect(230, 14, 345, 40),
                                 QStringLiteral("取引先の残高"));
    connect(watch_, &LedgerHoldWatch::settled, this, &WmotoKlist::rerun);
    Timer1 = new QTimer(this);
    Timer1->setInterval(300000);
    connect(Timer1, &QTimer::timeout, this, &WmotoKlist::Timer1_Action);
    Timer1->start();

    connect(LBlist, &LBlistMotoK::doneLoadData, this, &WmotoKlist::LBlist_doneLoadData);
    connect(LBlist, &QUBRAlistBox::Change, this, &WmotoKlist::LBlist_Change);
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WmotoKlist::LBlist_DoubleClick);
    EFcust->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) EFcust_Return();
        if (k == QString(QChar(27))) {
            EFcust->setText(QString());
            dropCust();
        }
        return false;
    });
    connect(EFcust, &EFbase::TextChange, this, &WmotoKlist::EFcust_textChange);
    // The whole text replaced is a new search, as an emptied field is.
    connect(EFcust, &EFbase::TextReplaced, this, &WmotoKlist::dropCust);

    setTabOrder(LBlist, EFyear);
    setTabOrder(EFyear, EFmonth);
    setTabOrder(EFmonth, PBreturn);
    setTabOrder(PBreturn, PBbefore);
    setTabOrder(PBbefore, PBnext);
    setTabOrder(PBnext, PBprint);
    setTabOrder(PBprint, EFcust);
    finishLayout();
}

WmotoKlist::~WmotoKlist() = default;

QPointer<QWidget>& WmotoKlist::slotOf(MotoKgroup g) {
    AppContext& app = App();
    if (g.salesSide) return g.closingDayBasis ? app.WINmotoKlistUD : app.WINmotoKlistUM;
    return g.closingDayBasis ? app.WINmotoKlistSD : app.WINmotoKlistSM;
}

WmotoKlist* WmotoKlist::open(bool salesSide, bool closingDayBasis) {
    QPointer<QWidget>& slot = slotOf({salesSide, closingDayBasis});
    if (auto* w = qobject_cast<WmotoKlist*>(slot.data())) {
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    auto* w = new WmotoKlist;
    slot = w;
    w->start(salesSide, closingDayBasis);
    return w;
}

void WmotoKlist::start(bool salesSide, bool closingDayBasis) {
    group_ = {salesSide, closingDayBasis};
    setWindowTitle(title(group_));
    STtitleText->setText(title(group_));
    setSlot(&slotOf(group_));
    show();
    run();
    raise();
    activateWindow();
    EFcust->setFocus();
}

void WmotoKlist::load() {
    // The month is bounded before anything is read; a field put back beeps.
    const bool yearOut = months()->clampYear();
    const bool monthOut = months()->clampMonth();
    if (yearOut || monthOut) QUBRAseam::beep();
    const int targetYM = months()->targetYM();
    // Outside the slips' months: a beep, and the month is listed all the same.
    const auto [first, last] = MSThead::LIBslipMonths({300001, 190001});
    if (targetYM < first || last < targetYM) QUBRAseam::beep();
    // A pass would work on rows the load replaces: it stops, its entries wait for the
    // next one, which starts after the load.
    queue_->stop();
    // Before the rows: a ledger rebuilt after they were read, by the check that follows
    // or elsewhere, has its rows read again.
    readPending_ = LedgerFreshness::allPending(LedgerPass::Side::Accounts);
    LBlist->loadData(targetYM, group_);
    LBlist->searchCust(custU_CODE_);
    queue_->start();
}

void WmotoKlist::THREADstart() {
    queue_->start();
}

void WmotoKlist::Timer1_Action() {
    queue_->appendAll();
    THREADstart();
}

void WmotoKlist::LBlist_doneLoadData() {
    const QUBRAcurrency* totals = LBlist->TOTALdata();
    const std::optional<QSet<qint32>> atCheck = LedgerFreshness::allPending(LedgerPass::Side::Accounts);
    // Totals over ledgers still being rebuilt are no totals.
    const bool held = watch_->checkAll();
    for (int i = 0; i < 6; ++i)
        LBlistTotal->setCell(
            0, kTotalColumns[i],
            held ? LedgerFreshness::kRecalculating : QUBRAformat::number(totals[i], QUBRAformat::kWhole));
    QList<qint32> shown;
    shown.reserve(LBlist->ListCount());
    for (int r = 0; r < LBlist->ListCount(); ++r) shown.append(LBlist->custCodeAt(r));
    // The rows of those that are listed say so too.
    const QList<qint32> marked =
        held ? LedgerHoldWatch::markRows(
                   LedgerPass::Side::Accounts, LBlist, [this](int r) { return LBlist->custCodeAt(r); },
                   QList<int>(std::begin(kTotalColumns), std::end(kTotalColumns)))
             : QList<qint32>();
    // Those rebuilt since their rows were read show figures from before: not final until
    // they are read again.
    for (qint32 code : LedgerFreshness::rebuiltSince(readPending_, atCheck, shown, marked))
        queue_->append(code);
    showNotFinal();
    queue_->start();
}

void WmotoKlist::showNotFinal(const QList<qint32>& marked) {
    const QList<qint32>& queued = queue_->entries();
    QSet<qint32> stale(queued.begin(), queued.end());
    stale.unite(QSet<qint32>(marked.begin(), marked.end()));
    stale.remove(0);
    const QList<int> columns(std::begin(kTotalColumns), std::end(kTotalColumns));
    if (LedgerHoldWatch::markCodes(
            LBlist, [this](int r) { return LBlist->custCodeAt(r); }, columns, stale))
        for (int c : columns) LBlistTotal->setCell(0, c, LedgerFreshness::kRecalculating);
}

void WmotoKlist::LBlist_Change() {
    const int row = LBlist->ListIndex();
    if (row >= 0) custU_CODE_ = LBlist->custCodeAt(row);
}

void WmotoKlist::LBlist_DoubleClick() {
    const int row = LBlist->ListIndex();
    if (row < 0) return;
    auto* w = new WmotoKbyCUST;
    w->start(LBlist->custCodeAt(row), group_.salesSide, group_.closingDayBasis);
}

void WmotoKlist::EFcust_Return() {
    if (custU_CODE_ != 0) return;
    WsearchCust search;
    const int code = search.mainLoop(EFcust->text(), group_.salesSide ? 1 : 2);
    if (code <= 0) return;
    custU_CODE_ = code;
    MSTcust cust;
    cust.searchOfKey(code, QStringLiteral("name"));
    if (cust.recordCount == 1) {
        EFcust->setText(cust.dat[0].name);
        LBlist->searchCust(code);
    } else {
        EFcust->setText(QStringLiteral("※　検索異常　※"));
        custU_CODE_ = 0;
    }
}

void WmotoKlist::EFcust_textChange() {
    if (EFcust->text().isEmpty()) dropCust();
}

void WmotoKlist::dropCust() {
    custU_CODE_ = 0;
    LBlist->setListIndex(-1);
}

void WmotoKlist::printList() {
    // The print reads the ledgers as they are then: none still being rebuilt.
    if (!LedgerFreshness::readyToPrintAll(LedgerPass::Side::Accounts)) return;
    MotoKlistPrintLayout::exec(group_, months()->targetYM());
}

void WmotoKlist::closeEvent(QCloseEvent* event) {
    queue_->stop();
    ReportWindowFrame::closeEvent(event);
}
