#include "stock/WmotoPcount.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "controls/EFprod.h"
#include "controls/PMshiten.h"
#include "data/MSTshiten.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindowLook.h"
#include "stock/LBlistMotoPcount.h"
#include "controls/LedgerWindowFrame.h"
#include "stock/StocktakeCount.h"
#include "stock/StocktakeExport.h"

namespace {

constexpr int kWidth = 790;
constexpr int kListTop = 93;

}  // namespace

WmotoPcount::WmotoPcount(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("棚卸 CHK 表"));
    setMinimumSize(kWidth, 580);
    setMaximumWidth(kWidth);
    resize(kWidth, 580);

    STtitleText = QUBRAaddTitleFrame(this, QStringLiteral("棚卸 CHK 表"));
    PMshiten1 = new PMshiten(this);
    PMshiten1->setGeometry(219, 24, 206, 20);
    CBincludeRetire = new QCheckBox(QStringLiteral("廃番も含める"), this);
    CBincludeRetire->setGeometry(437, 24, 111, 20);
    PBprint = QUBRAaddCommandButton(this, QStringLiteral("印刷"), 618, false);
    PBprint->setToolTip(QStringLiteral("「SHIFT」を押しながらクリックするとデータとして出力します。"));
    PBreturn = QUBRAaddCommandButton(this, QStringLiteral("戻る"), 700, true);
    auto* label = new QLabel(QStringLiteral("日付"), this);
    label->setGeometry(30, 61, 40, 20);
    EFtargetDate = new EFdate(this);
    EFtargetDate->setGeometry(67, 59, 176, 22);
    EFsearchWord = new EFprod(this);
    EFsearchWord->setGeometry(255, 59, 433, 22);
    EFsearchWord->setEnabled(false);
    PWtmp01 = new QProgressBar(this);
    PWtmp01->setGeometry(700, 59, 32, 22);
    PWtmp01->setRange(0, 0);
    PWtmp01->setTextVisible(false);
    PWtmp01->hide();
    LBlist = new LBlistMotoPcount(this);
    LBlist->setGeometry(20, kListTop, 750, 467);

    setTabOrder(EFtargetDate, EFsearchWord);
    setTabOrder(EFsearchWord, PBreturn);
    setTabOrder(PBreturn, PBprint);
    setTabOrder(PBprint, PMshiten1);
    setTabOrder(PMshiten1, CBincludeRetire);
    setTabOrder(CBincludeRetire, LBlist);

    EFtargetDate->setKeyDownHandler([this](const QString& k) { return EFtargetDate_keyDown(k); });
    connect(EFtargetDate, &EFdate::textChange, this, &WmotoPcount::EFtargetDate_TextChange);
    connect(EFsearchWord, &EFprod::changeProdU_CODE, this, &WmotoPcount::EFsearchWord_changeProdU_CODE);
    connect(CBincludeRetire, &QCheckBox::clicked, this, &WmotoPcount::selectionChanged);
    connect(PBprint, &QPushButton::clicked, this, &WmotoPcount::execPrint);
    watch_ = new LedgerHoldWatch(LedgerPass::Side::Stock, this, QRect(20, 561, 750, 18),
                                 QStringLiteral("商品の在庫"));
    connect(watch_, &LedgerHoldWatch::settled, this, &WmotoPcount::refreshStock);
    // Another workstation's passes send no notice: what they mark or rebuild is found by looking.
    changes_ = new LedgerChangeWatch(LedgerPass::Side::Stock, this);
    connect(changes_, &LedgerChangeWatch::changed, this,
            [this](const QList<qint32>& marked, const QList<qint32>& rebuilt) {
                const QList<qint32> codes = sheetCodes();
                const auto codeAt = [&codes](int r) { return codes[r]; };
                // Marked: not final from now until its rebuild is told, nothing read for it (a
                // read running reads the marks as it ends).
                if (!runner_)
                    (void)LedgerHoldWatch::markCodes(LBlist, codeAt, {LBlistMotoPcount::kStock},
                                                     QSet<qint32>(marked.begin(), marked.end()));
                const QList<qint32> shown = LedgerChangeWatch::shownOf(LBlist, codeAt, rebuilt);
                if (shown.isEmpty()) return;
                if (runner_) {
                    changedWhileLoading_ = true;
                    return;
                }
                (void)LedgerHoldWatch::markCodes(LBlist, codeAt, {LBlistMotoPcount::kStock},
                                                 QSet<qint32>(shown.begin(), shown.end()));
                refreshStock();
            });
    LedgerWindowFrame::closeWith(this, PBreturn);
    QUBRAfillScreenHeight(this, {kWidth, 580}, false);
    resizeWindow();
}

WmotoPcount::~WmotoPcount() = default;

WmotoPcount* WmotoPcount::open() {
    return QUBRAopenSingle<WmotoPcount>(App().WINmotoPcount);
}

void WmotoPcount::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WmotoPcount::Event_Open() {
    PMshiten1->Event_Open();
    // The lowest-numbered branch, the first by code among equals.
    const std::optional<QVector<qint64>> branches = MSTshiten::codesInOrder();
    PMshiten1->setValue(branches && !branches->isEmpty() ? int(branches->first()) : 0);
    connect(PMshiten1, &QComboBox::currentIndexChanged, this, &WmotoPcount::selectionChanged);
    EFtargetDate->setText(QUBRAtoday().toString(QStringLiteral("yyyy-MM-dd")));
    EFtargetDate->setFocus();
}

void WmotoPcount::closeEvent(QCloseEvent* event) {
    // The counts are kept nowhere: the default button keeps the window open, and so does
    // Escape. An empty sheet has nothing to lose.
    if (LBlist->ListCount() > 0 &&
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("警告"),
            QStringLiteral("このデータは保存されませんので，印刷またはデータ出力を行っておく必要があります。"
                           "画面を閉じても良いですか？"),
            QStringLiteral("いいえ"), QStringLiteral("は　い"), QString(), 1) != 2) {
        event->ignore();
        return;
    }
    if (App().WINmotoPcount == this) App().WINmotoPcount = nullptr;
    // A load still running stops, left to end on its own; its rows go with the window.
    if (runner_) {
        runner_->disconnect(this);
        runner_->leaveToEnd();
        runner_ = nullptr;
    }
    QUBRAwindow::closeEvent(event);
}

void WmotoPcount::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

void WmotoPcount::resizeWindow() {
    LBlist->resize(LBlist->width(), height() - kListTop - 20);
    if (QLabel* sign = watch_->sign()) sign->move(sign->x(), height() - 19);
}

void WmotoPcount::enableCounting(bool on) {
    EFsearchWord->setEnabled(on);
    LBlist->setEnabled(on && !loading());
    PBprint->setEnabled(on);
}

bool WmotoPcount::EFtargetDate_keyDown(const QString& key) {
    if (!QUBRAisReturnKey(key) || !EFtargetDate->FLGvalid) return false;
    ThreadLoadData_Run();
    enableCounting(true);
    EFsearchWord->setFocus();
    return true;
}

void WmotoPcount::EFtargetDate_TextChange() {
    if (!EFtargetDate->FLGvalid) enableCounting(false);
}

void WmotoPcount::selectionChanged() {
    // A new branch or choice takes effect with the next date confirmed.
    EFtargetDate->clear();
    EFtargetDate->setFocus();
}

QDate WmotoPcount::chosenDate() const {
    return QDate::fromString(QUBRAmakeDateFormat(EFtargetDate->text()), QStringLiteral("yyyy-MM-dd"));
}

void WmotoPcount::ThreadLoadData_Run() {
    // A load still running is stopped first: one load fills the list at a time.
    if (runner_) {
        QUBRAjobRunner* old = runner_;
        runner_ = nullptr;
        old->disconnect(this);
        old->requestStop();
        old->wait();
        old->deleteLater();
    }
    StockAtDateChoice c;
    c.date = chosenDate();
    c.shitenU_CODE = PMshiten1->getValue();
    c.includeRetired = CBincludeRetire->isChecked();
    runningBranch_ = PMshiten1->currentText();
    refreshing_ = false;
    LBlist->showTable(StockAtDateQuery::query().empty());
    LBlist->setEnabled(false);
    LBlist->hide();
    // The few products marked for a rebuild are brought up before the sheet reads their
    // ledgers; what is waited for is known once the sheet shows which products it holds.
    watch_->clear();
    (void)LedgerFreshness::bringUpAll(LedgerPass::Side::Stock);
    startLoad(c);
}

void WmotoPcount::refreshStock() {
    // A load under way reads the ledgers afresh anyway; before a first load there is no stock.
    if (runner_ || !loaded_.date.isValid()) return;
    refreshing_ = true;
    runningBranch_ = loadedBranch_;
    startLoad(loaded_);
}

void WmotoPcount::startLoad(const StockAtDateChoice& c) {
    running_ = c;
    PWtmp01->show();
    auto result = std::make_shared<QUBRAresultTable>();
    result_ = result;
    auto pending = std::make_shared<std::optional<QSet<qint32>>>();
    pendingBefore_ = pending;
    auto* runner = new QUBRAjobRunner(this);
    runner_ = runner;
    connect(runner, &QUBRAjobRunner::finished, this,
            [this, runner](bool ok, const QString&) { ThreadLoadData_Finished(runner, ok); });
    runner->start([result, pending, c](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        bool ok = true;
        // Read before the ledgers: a product rebuilt meanwhile counts as still being rebuilt.
        // Only the sheet's own products count: one left off it (a retired one) is not its.
        *pending = LedgerFreshness::allPending(LedgerPass::Side::Stock);
        *result = StockAtDateQuery::run(c, &ok);
        return ok ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    });
}

void WmotoPcount::ThreadLoadData_Finished(QUBRAjobRunner* runner, bool ok) {
    runner->deleteLater();
    if (runner != runner_) return;
    runner_ = nullptr;
    // Read again here, where the library reports a failing select as it always does.
    if (!ok) *result_ = StockAtDateQuery::run(running_);
    if (refreshing_) {
        refreshing_ = false;
        takeStock(*result_);
    } else {
        loaded_ = running_;
        loadedBranch_ = runningBranch_;
        LBlist->showTable(*result_);
        LBlist->setListIndex(-1);
        LBlist->setScrollPosition(0);
        LBlist->setEnabled(EFtargetDate->FLGvalid);
        LBlist->show();
    }
    result_.reset();
    PWtmp01->hide();
    // A product marked then, or rebuilt by the check, and whole by now is calculated again at
    // once; its rows hold the stock from before until then.
    const std::optional<QSet<qint32>> atCheck = LedgerFreshness::allPending(LedgerPass::Side::Stock);
    const QList<qint32> codes = sheetCodes();
    const std::optional<QSet<qint32>>& before = *pendingBefore_;
    const bool pendingThen = !before || std::any_of(codes.begin(), codes.end(),
                                                    [&before](qint32 c) { return before->contains(c); });
    const bool whole = markHeld(codes);
    const QList<qint32> stale = LedgerFreshness::rebuiltSince(
        before, atCheck, codes,
        whole ? QList<qint32>() : LedgerFreshness::pending(LedgerPass::Side::Stock, codes));
    const bool anyStale = LedgerHoldWatch::markCodes(
        LBlist, [&codes](int r) { return r < codes.size() ? codes[r] : 0; }, {LBlistMotoPcount::kStock},
        QSet<qint32>(stale.begin(), stale.end()));
    // Changed elsewhere while it was read: read again.
    const bool changedMeanwhile = std::exchange(changedWhileLoading_, false);
    if (ok && (anyStale || changedMeanwhile || (whole && pendingThen)))
        QTimer::singleShot(0, this, &WmotoPcount::refreshStock);
    emit doneLoadData();
}

bool WmotoPcount::markHeld(const QList<qint32>& codes) {
    // The sheet's own products are watched: a product left off it keeps nothing waiting.
    const bool waiting = !watch_->check(codes).isEmpty();
    LedgerHoldWatch::markRows(LedgerPass::Side::Stock, LBlist,
                              [this, &codes](int r) { return r < codes.size() ? codes[r] : 0; },
                              {LBlistMotoPcount::kStock});
    return !waiting;
}

QList<qint32> WmotoPcount::sheetCodes() const {
    QList<qint32> codes;
    codes.reserve(LBlist->ListCount());
    for (int r = 0; r < LBlist->ListCount(); ++r)
        codes << qint32(LBlist->Cell(r, LBlistMotoPcount::kCode).toInt());
    return codes;
}

void WmotoPcount::takeStock(const QUBRAresultTable& fresh) {
    const int code = StockAtDateQuery::query().column(u"U_CODE"),
              stock = StockAtDateQuery::query().column(u"stock");
    QHash<QString, QString> byCode;
    for (int r = 0; r < fresh.rowCount(); ++r) byCode.insert(fresh.text(r, code), fresh.text(r, stock));
    for (int r = 0; r < LBlist->ListCount(); ++r) {
        const auto found = byCode.constFind(LBlist->Cell(r, LBlistMotoPcount::kCode));
        if (found == byCode.constEnd()) continue;
        LBlist->setCell(r, LBlistMotoPcount::kStock, *found);
        LBlist->setCell(r, LBlistMotoPcount::kMark,
                        StocktakeCount::stockKnownMark(LBlist->Cell(r, LBlistMotoPcount::kCounted),
                                                       LBlist->Cell(r, LBlistMotoPcount::kMark), *found));
    }
}

void WmotoPcount::EFsearchWord_changeProdU_CODE() {
    const int prod = EFsearchWord->prodU_CODE;
    if (prod < 1) return;
    const int row = LBlist->rowOf(prod);
    if (row >= 0) {
        const QString counted = StocktakeCount::added(LBlist->Cell(row, LBlistMotoPcount::kCounted));
        LBlist->setCell(row, LBlistMotoPcount::kCounted, counted);
        LBlist->setCell(row, LBlistMotoPcount::kMark,
                        StocktakeCount::scanMark(counted, LBlist->Cell(row, LBlistMotoPcount::kStock)));
        LBlist->setListIndex(row);
        LBlist->LIBscrollTo(row);
    }
    // Ready for the next product.
    EFsearchWord->setProdData(0, QString());
}

void WmotoPcount::execPrint() {
    if (!AppContext::liveModifiers().testFlag(Qt::ShiftModifier)) return;
    // Nothing is written from a ledger still being rebuilt, nor from stock being calculated again.
    if (refreshing_ || watch_->waiting() ||
        !LedgerFreshness::pending(LedgerPass::Side::Stock, sheetCodes()).isEmpty()) {
        QUBRAmsgBox(watch_->refusal(LedgerFreshness::Use::Export));
        // A product marked since the sheet was read shows no stock until it is calculated again.
        if (!refreshing_ && !loading() && markHeld(sheetCodes())) refreshStock();
        return;
    }
    if (loading()) return;
    // Before a first load the head lines name the date and branch chosen in the fields.
    const bool loaded = loaded_.date.isValid();
    const QDate date = loaded ? loaded_.date : chosenDate();
    const QString branch = loaded ? loadedBranch_ : PMshiten1->currentText();
    QVector<QStringList> rows;
    rows.reserve(LBlist->ListCount());
    for (int r = 0; r < LBlist->ListCount(); ++r)
        rows << QStringList{
            LBlist->Cell(r, LBlistMotoPcount::kName), LBlist->Cell(r, LBlistMotoPcount::kStock),
            LBlist->Cell(r, LBlistMotoPcount::kCounted), LBlist->Cell(r, LBlistMotoPcount::kMark)};
    if (const QUBRAresult written = StocktakeExport::write(date, branch, rows, QUBRAnow()); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}
