#include "stock/WmotoPlist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

#include "controls/LBheadingSort.h"
#include "controls/ListNameSearch.h"
#include "controls/PMcatProd2.h"
#include "controls/PMshitenWithAll.h"
#include "controls/ReportListFrame.h"
#include "data/MSTshiten.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "stock/StockListExport.h"
#include "stock/StockListPrintLayout.h"
#include "stock/WmotoPbyPROD.h"

namespace {

constexpr QPoint kGroup(212, 6);
const QString kWidths = QStringLiteral("0,90,*,80,30,80,80,80,100");

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("棚卸一覧表");
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    // Calculated again at each stock change another workstation makes.
    c.worker = QUBRAjobRunner::Worker::Kept;
    c.whileRunning = ReportWindowFrame::WhileRunning::InputsOff;
    c.workingMonth = ReportWindowFrame::WorkingMonth::StoredWhenValid;
    c.runNeedsValidPeriod = true;
    c.hideListWhileRunning = true;
    return c;
}

}  // namespace

WmotoPlist::WmotoPlist(QWidget* parent) : ReportWindowFrame(config(), parent) {
    PBprint->setToolTip(QStringLiteral("「SHIFT」を押ながらクリックするとデータとして出力します。"));

    GB01 = new QGroupBox(this);
    GB01->setGeometry(QRect(kGroup, QSize(299, 140)));
    addInputs(GB01);
    const auto in = [](int left, int top, int w, int h) {
        return QRect(QPoint(left, top) - kGroup, QSize(w, h));
    };
    addMonth(GB01, {in(224, 14, 70, 22), in(301, 17, 25, 20), in(326, 14, 40, 22), in(373, 17, 25, 20),
                    in(224, 49, 80, 20), in(313, 49, 80, 20)});
    EFyear = months()->EFyear;
    EFmonth = months()->EFmonth;
    PBbefore = months()->PBbefore;
    PBnext = months()->PBnext;
    EFmonth->setToolTip(
        QStringLiteral("「RETURN」で集計を行います。「SHIFT」を併用すると当月販売のない商品も表示します。"
                       "その場合，計算に時間がかかります。"));
    PBexecCalc = addRunButton(GB01, in(409, 14, 80, 20));
    CBdispAllProd = new QCheckBox(QStringLiteral("全商品表示"), GB01);
    CBdispAllProd->setGeometry(in(409, 49, 100, 20));
    CBdispAllProd->setToolTip(QStringLiteral("チェックすると実績がない商品も表示します"));
    PMcatProdForChice = new PMcatProd2(GB01);
    PMcatProdForChice->setGeometry(in(224, 81, 265, 20));
    PMshiten1 = new PMshitenWithAll(GB01);
    PMshiten1->setGeometry(in(224, 113, 265, 20));
    addFilter(CBdispAllProd);
    addFilter(PMcatProdForChice);
    addFilter(PMshiten1);
    setFocusAfterRun(EFmonth);

    LBlist = new QUBRAlistBox(this);
    LBlist->declareColumns(StockListQuery::query().columns());
    LBlist->setColumnWidths(kWidths);
    LBlist->setDefaultRowHeight(20);
    LBlist->setHasHeading(true);
    sort_ = new LBheadingSort(LBlist);
    PW01 = addBusyIndicator({523, 14, 32, 26});
    ListNameSearch::addFields(this, EFsearchWord, PBsearch);
    search_ = new ListNameSearch(EFsearchWord, PBsearch, LBlist, 2);
    LBlistTotal = addList(LBlist, {20, 158, 760, 422}, 9, kWidths)->foot();
    for (int c = 0; c < 9; ++c) LBlistTotal->setColumnFitted(c, c >= 3 && c <= 6);
    // The stock value total may be longer than any row's: it takes the empty closing
    // stock cell beside it too, so it is shown whole and still ends under its column.
    LBlistTotal->setSpan(0, 7, 1, 2);

    connect(this, &WmotoPlist::doneLoadData, this, [this] { LBlist_doneLoadData(); });
    connect(LBlist, &QUBRAlistBox::Change, this, &WmotoPlist::LBlist_Change);
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WmotoPlist::LBlist_DoubleClick);
    connect(search_, &ListNameSearch::found, this, &WmotoPlist::LBlist_Change);
    watch_ = new LedgerHoldWatch(LedgerPass::Side::Stock, this, QRect(520, 112, 260, 40),
                                 QStringLiteral("商品の在庫"));
    // Calculated again once every product's ledger is whole.
    connect(watch_, &LedgerHoldWatch::settled, this, &WmotoPlist::rerun);
    // Another workstation's passes send no notice: what they mark or rebuild is found by looking.
    // Any product may change the totals (one not listed may come into the list).
    changes_ = new LedgerChangeWatch(LedgerPass::Side::Stock, this);
    connect(changes_, &LedgerChangeWatch::changed, this,
            [this](const QList<qint32>& marked, const QList<qint32>& rebuilt, const QList<qint32>& kept) {
                // Marked: not final from now until its rebuild is told, nothing read or worked
                // out for it (a calculation running reads the marks as it ends).
                for (qint32 code : rebuilt) markedElsewhere_.remove(code);
                if (!marked.isEmpty() && !calculating() && table_.rowCount() > 0 &&
                    sameChoice(choice(), lastChoice_)) {
                    markedElsewhere_.unite(QSet<qint32>(marked.begin(), marked.end()));
                    LBlist_doneLoadData(false);
                    updatePrintButton();
                }
                // A product whose ledger rows stayed as they were changes no figure: not worked
                // out again, its row is read again (its name or price may have been edited).
                QList<qint32> codes;
                QList<qint32> same;
                for (qint32 code : rebuilt) (kept.contains(code) ? same : codes) << code;
                if (calculating()) {
                    changedWhileRunning_.unite(QSet<qint32>(codes.begin(), codes.end()));
                    keptWhileRunning_.unite(QSet<qint32>(same.begin(), same.end()));
                    return;
                }
                if (codes.isEmpty() && readRowsAgain(same)) {
                    updatePrintButton();
                    return;
                }
                codes += same;
                tableStale_.unite(QSet<qint32>(codes.begin(), codes.end()));
                tablePending_ = true;
                LBlist_doneLoadData();
                updatePrintButton();
                rerun();
            });
    setSlot(&App().WINmotoPlist);
    finishLayout();
}

WmotoPlist::~WmotoPlist() = default;

WmotoPlist* WmotoPlist::open() {
    return QUBRAopenSingle<WmotoPlist>(App().WINmotoPlist);
}

int WmotoPlist::searchStartIndex() const {
    return search_->startIndex();
}

void WmotoPlist::showEvent(QShowEvent* event) {
    ReportWindowFrame::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WmotoPlist::Event_Open() {
    PMshiten1->Event_Open();
    PMcatProdForChice->Event_Open();
    // The lowest-numbered branch, the first by code among equals; none: all branches.
    const std::optional<QVector<qint64>> branches = MSTshiten::codesInOrder();
    PMshiten1->setValue(branches && !branches->isEmpty() ? int(branches->first()) : 0);
    EFmonth->setFocus();
    PBexecCalc->click();
}

StockListChoice WmotoPlist::choice() const {
    StockListChoice c;
    c.targetYM = months()->targetYM();
    c.shitenU_CODE = PMshiten1->getValue();
    c.catU_CODE = PMcatProdForChice->getValue();
    c.allProducts = CBdispAllProd->isChecked();
    c.shitenText = c.shitenU_CODE > 0 ? PMshiten1->currentText() : QStringLiteral("合算");
    c.catText = PMcatProdForChice->currentText();
    return c;
}

bool WmotoPlist::sameChoice(const StockListChoice& a, const StockListChoice& b) {
    return a.targetYM == b.targetYM && a.shitenU_CODE == b.shitenU_CODE && a.catU_CODE == b.catU_CODE &&
           a.allProducts == b.allProducts;
}

void WmotoPlist::filterChanged() {
    if (!sameChoice(choice(), lastChoice_)) clearFigures();
}

void WmotoPlist::clearFigures() {
    table_ = QUBRAresultTable(StockListQuery::query().columns());
    tablePending_ = false;
    tableStale_.clear();
    markedElsewhere_.clear();
    sort_->reset();
    LBlist->showTable(table_);
    for (int c = 0; c < LBlistTotal->ColumnCount(); ++c) LBlistTotal->setCell(0, c, QString());
    updatePrintButton();
}

QUBRAjobRunner::Work WmotoPlist::work() {
    runningChoice_ = choice();
    auto result = std::make_shared<QUBRAresultTable>();
    running_ = result;
    auto pending = std::make_shared<std::optional<QSet<qint32>>>();
    runningPending_ = pending;
    return [result, pending, c = runningChoice_](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        bool ok = true;
        // Read before the ledgers: a product rebuilt meanwhile counts as still being rebuilt.
        *pending = LedgerFreshness::allPending(LedgerPass::Side::Stock);
        // A product being rebuilt stays in its place, shown as such.
        *result = StockListQuery::run(c, &ok, {}, pending->value_or(QSet<qint32>()));
        return ok ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
}

void WmotoPlist::loaded(bool ok) {
    // A calculation nobody asked for, begun before another month or filter was chosen, is not for
    // what the window now names.
    if (!sameChoice(runningChoice_, choice())) {
        running_.reset();
        changedWhileRunning_.clear();
        keptWhileRunning_.clear();
        return;
    }
    // Read again here, where the library reports a failing select as it always does.
    if (!ok)
        *running_ =
            StockListQuery::run(runningChoice_, nullptr, {}, runningPending_->value_or(QSet<qint32>()));
    table_ = std::move(*running_);
    running_.reset();
    // A product marked since the calculation began is waited for as well; one that was
    // marked then, or rebuilt by this check, and is whole by now is calculated again at once.
    const std::optional<QSet<qint32>> atCheck = LedgerFreshness::allPending(LedgerPass::Side::Stock);
    const bool marked = watch_->checkAll();
    const std::optional<QSet<qint32>>& before = *runningPending_;
    // Marked at the read or only at the check, a product's rows and the totals are from
    // before its rebuild (a product not listed may be missing from them).
    const auto any = [](const std::optional<QSet<qint32>>& set) { return !set || !set->isEmpty(); };
    // Changed elsewhere while the calculation ran: it may hold figures from before.
    QSet<qint32> changedMeanwhile = std::exchange(changedWhileRunning_, {});
    // Edited elsewhere meanwhile without a figure changed: the rows may be from before the edit.
    const QSet<qint32> keptMeanwhile = std::exchange(keptWhileRunning_, {});
    if (!keptMeanwhile.isEmpty() && changedMeanwhile.isEmpty()) {
        const QList<qint32> codes(keptMeanwhile.begin(), keptMeanwhile.end());
        if (const std::optional<QUBRAresultTable> again =
                StockListQuery::readAgain(table_, runningChoice_, codes))
            table_ = *again;
        else
            changedMeanwhile = keptMeanwhile;
    } else {
        changedMeanwhile.unite(keptMeanwhile);
    }
    const bool pendingThen = any(before) || any(atCheck) || !changedMeanwhile.isEmpty();
    lastChoice_ = runningChoice_;
    sort_->reset();
    LBlist->showTable(table_);
    LBlist->setListIndex(-1);
    LBlist->setScrollPosition(0);
    QList<qint32> shown;
    shown.reserve(LBlist->ListCount());
    for (int r = 0; r < LBlist->ListCount(); ++r) shown << qint32(LBlist->Cell(r, 0).toInt());
    const QList<qint32> stale = LedgerFreshness::rebuiltSince(
        before, atCheck, shown,
        marked ? LedgerFreshness::pending(LedgerPass::Side::Stock, shown) : QList<qint32>());
    tableStale_ = QSet<qint32>(stale.begin(), stale.end()) + changedMeanwhile;
    markedElsewhere_.clear();  // the check above has read the marks
    if (ok && ((pendingThen && !marked) || !stale.isEmpty())) QTimer::singleShot(0, this, &WmotoPlist::rerun);
    tablePending_ = !ok || pendingThen || marked;
    emit doneLoadData();
}

bool WmotoPlist::readRowsAgain(const QList<qint32>& codes) {
    // Nothing calculated for what the window names now: nothing to read again.
    if (codes.isEmpty() || !sameChoice(choice(), lastChoice_) || table_.rowCount() == 0) return true;
    std::optional<QUBRAresultTable> again = StockListQuery::readAgain(table_, lastChoice_, codes);
    if (!again) return false;
    // In place: the sort, the selected row and the scroll stay.
    LBlist->keepChoices([this, &again] {
        table_ = std::move(*again);
        LBlist->showTable(table_);
    });
    LBlist_doneLoadData();
    return true;
}

void WmotoPlist::LBlist_doneLoadData(bool readMarks) {
    const StockListQuery::Totals t = StockListQuery::totals(table_);
    const auto whole = [](qint64 v) {
        return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
    };
    // Totals over ledgers still being rebuilt are no totals; nor is the count, as the rows
    // of a product being rebuilt may be missing from the list.
    const QString& held = LedgerFreshness::kRecalculating;
    const bool pending = tablePending_ || !markedElsewhere_.isEmpty();
    LBlistTotal->setCell(0, 1, pending ? held : whole(t.rows) + QStringLiteral(" 件"));
    LBlistTotal->setCell(0, 5, pending ? held : QUBRAformat::number(t.in, QUBRAformat::kWhole));
    LBlistTotal->setCell(0, 6, pending ? held : QUBRAformat::number(t.out, QUBRAformat::kWhole));
    LBlistTotal->setCell(0, 7, pending ? held : QUBRAformat::number(t.value, QUBRAformat::kWhole));
    if (!pending) return;
    // The rows of the products still marked say so too.
    const auto codeAt = [this](int r) { return qint32(LBlist->Cell(r, 0).toInt()); };
    if (readMarks) LedgerHoldWatch::markRows(LedgerPass::Side::Stock, LBlist, codeAt, {3, 5, 6, 7, 8});
    // And those rebuilt since: their rows hold the figures from before.
    (void)LedgerHoldWatch::markCodes(LBlist, codeAt, {3, 5, 6, 7, 8}, tableStale_ + markedElsewhere_);
}

void WmotoPlist::LBlist_Change() {
    const int row = LBlist->ListIndex();
    if (row >= 0) prodU_CODE_ = LBlist->Cell(row, 0).toInt();
}

void WmotoPlist::LBlist_DoubleClick() {
    if (prodU_CODE_ < 1) {
        QUBRAseam::beep();
        return;
    }
    const int branch = PMshiten1->getValue();
    if (branch < 1) {
        // A product's ledger is one branch's.
        QUBRAseam::beep();
        PMshiten1->LIBerrorOccured();
        update();
        return;
    }
    auto* w = new WmotoPbyPROD;
    w->start(prodU_CODE_, branch);
}

void WmotoPlist::printList() {
    // Figures calculated while a ledger was still being rebuilt are not printed as final.
    if (tablePending_ || LedgerFreshness::anyPending(LedgerPass::Side::Stock)) {
        QUBRAmsgBox(watch_->refusal(LedgerFreshness::Use::Print));
        return;
    }
    StockListPrintLayout(table_, lastChoice_, QUBRAtoday()).exec();
}

void WmotoPlist::exportList() {
    // As the print: nothing written from a ledger still being rebuilt.
    if (tablePending_ || LedgerFreshness::anyPending(LedgerPass::Side::Stock)) {
        QUBRAmsgBox(watch_->refusal(LedgerFreshness::Use::Export));
        return;
    }
    if (const QUBRAresult written = StockListExport::write(table_, lastChoice_, QUBRAnow()); written.failed())
        QUBRAexportWriter::tell(QStringLiteral("ファイル保存に失敗しました"), written);
}
