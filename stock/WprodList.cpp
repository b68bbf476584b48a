/*
 * Shows one product's slips and five monthly figures for a branch on the first tab, and prints the
 * ledgers of ticked products in one run from the second. Changes of product, month or branch lead
 * to refreshData, which has the product's ledger checked, fills the movement list, and then shows
 * either the figures or the mark of a ledger still being rebuilt. The two ledger watches come back
 * to the same method when a rebuild ends, keeping the user's place in the list. The second tab's
 * list is loaded once, on first show, and its ticks decide the count text and which buttons work.
 * Both print buttons ask again whether the ledgers are ready before printing.
 */
#include "stock/WprodList.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "controls/EFprod.h"
#include "controls/EFyearMonth.h"
#include "controls/LBheadingSort.h"
#include "controls/PMshiten.h"
#include "data/MSThead.h"
#include "data/MSTprod.h"
#include "data/TableObjects.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindowLook.h"
#include "lib/Wgage.h"
#include "controls/LedgerWindowFrame.h"
#include "stock/ProdCheckListQuery.h"
#include "stock/ProdLedgerPrintLayout.h"
#include "stock/ProdMovementQuery.h"
#include "stock/StockMonthList.h"

namespace {

// The column of LBlistProd that holds the tick. Column 0 of the same list holds the product code,
// so a change in the query's column order has to be followed here and in each read of column 0.
constexpr int kCheck = 4;

QPushButton* button(QWidget* parent, const QString& text, QRect place, int size, bool enabled) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(place);
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    QUBRAsetScreenFont(b, size);
    return b;
}

// A figure (a month's stock, a count) is drawn smaller where its box is too narrow, never cut.
QLabel* label(QWidget* parent, const QString& text, QRect place, Qt::Alignment align = Qt::AlignLeft) {
    return QUBRAfitLabel::place(parent, text, place, align);
}

}  // namespace

WprodList::WprodList(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("商品台帳"));
    setFixedSize(750, 550);

    STtitleText = QUBRAaddTitleFrame(this, QStringLiteral("商品台帳"));
    months_ = new EFyearMonth(this, EFyearMonth::topStrip());
    EFyear = months_->EFyear;
    EFmonth = months_->EFmonth;
    PBbefore = months_->PBbefore;
    PBnext = months_->PBnext;
    PBreturn = button(this, QStringLiteral("戻る"), {660, 14, 70, 30}, 12, true);
    PMshiten1 = new PMshiten(this);
    PMshiten1->setGeometry(218, 52, 191, 20);

    TPmain = new QTabWidget(this);
    TPmain->setGeometry(20, 84, 710, 446);
    auto* screen = new QWidget;
    auto* batch = new QWidget;
    TPmain->addTab(screen, QStringLiteral("画面表示"));
    TPmain->addTab(batch, QStringLiteral("まとめ印刷"));
    // Places in window coordinates, on a page that starts under the tabs.
    const auto in = [](int left, int top, int w, int h) { return QRect(left - 24, top - 112, w, h); };

    label(screen, QStringLiteral("品名"), in(30, 127, 54, 20), Qt::AlignRight);
    EFprod1 = new EFprod(screen);
    // Window position (96, 124) becomes (72, 12) on the tab's page.
    EFprod1->setGeometry(in(96, 124, 293, 22));
    // Starts disabled, as no product is chosen yet; refreshData turns it on once the month has
    // figures.
    PBprintAlone = button(screen, QStringLiteral("印刷"), in(640, 126, 80, 20), 12, false);
    const QStringList headings = ProdLedgerPrintLayout::figureHeadings();
    // The columns start at 230, 330, 430, 530 and 630 in window coordinates. The headings and, in
    // refreshData, the texts are taken from the print layout by the same index, so both lists need
    // five entries in the same order.
    for (int i = 0; i < 5; ++i) {
        label(screen, headings[i], in(230 + 100 * i, 158, 90, 20), Qt::AlignRight);
        STdata[i] = label(screen, QStringLiteral("-----"), in(230 + 100 * i, 178, 90, 20), Qt::AlignRight);
        STdata[i]->setStyleSheet(QStringLiteral("color:#0000FF;"));
    }
    LBlist = new QUBRAlistBox(screen);
    LBlist->setGeometry(in(30, 200, 690, 318));
    LBlist->declareColumns(ProdMovementQuery::query().columns());
    // The tag of column 0 carries the slip's number, the same value LBlist_DoubleClick uses to
    // find the slip to open.
    LBlist->setRowKey([this](int r) { return LBlist->CellTag(r, 0).toString(); });  // the slip
    LBlist->setDefaultRowHeight(20);
    LBlist->setHasHeading(true);
    LBlist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LBlist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    PBsetCheck = button(batch, QStringLiteral("全CHK"), in(186, 126, 126, 20), 12, true);
    PBremoveCheck = button(batch, QStringLiteral("全CHK解除"), in(320, 126, 126, 20), 12, false);
    STprintNumberInfo = label(batch, QStringLiteral("n 件/n 件中"), in(493, 128, 137, 20), Qt::AlignRight);
    STprintNumberInfo->setStyleSheet(QStringLiteral("color:#0000FF;"));
    PBprintAll = button(batch, QStringLiteral("印刷"), in(640, 126, 80, 20), 12, false);
    LBlistProd = new QUBRAlistBox(batch);
    LBlistProd->setGeometry(in(30, 158, 690, 361));
    LBlistProd->declareColumns(ProdCheckListQuery::query().columns());
    LBlistProd->setDefaultRowHeight(20);
    LBlistProd->setHasHeading(true);
    sort_ = new LBheadingSort(LBlistProd);

    EFyear->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) EFmonth->setFocus();
        return false;
    });
    EFmonth->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) EFprod1->setFocus();
        return false;
    });
    months_->keepWorkingMonth();
    // Return reads everything again even when the product has not changed, so it also serves as a
    // manual refresh.
    EFprod1->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) refreshData();
        return false;
    });
    connect(EFprod1, &EFprod::changeProdU_CODE, this, [this] {
        refreshData();
        // Needed because refreshData does not turn the button off for an empty product: its
        // pending branch requires a code above 0, and missing figures leave the button as it was.
        if (EFprod1->prodU_CODE < 1) PBprintAlone->setEnabled(false);
    });
    connect(months_, &EFyearMonth::stepped, this, [this] { refreshData(); });
    for (QPushButton* step : {PBbefore, PBnext})
        connect(step, &QPushButton::clicked, this, [this] {
            // The month shown after a step becomes the working month, as when the fields are left.
            months_->storeWorkingMonth();
            LBlist->setFocus();
        });
    // Character 27 is Escape: it takes the focus from the list back to the year, where the entry
    // by Return (year, month, product) begins.
    LBlist->setKeyDownHandler([this](const QString& k) {
        if (k == QString(QChar(27))) EFyear->setFocus();
        return false;
    });
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WprodList::LBlist_DoubleClick);
    connect(PBsetCheck, &QPushButton::clicked, this, [this] { setAllChecks(true); });
    connect(PBremoveCheck, &QPushButton::clicked, this, [this] { setAllChecks(false); });
    // A tick set by hand is noticed through the model. Each recount walks the whole list, so it is
    // held back while setAllChecks is writing, and changes that do not name the check role are
    // passed over.
    connect(LBlistProd->listModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (!bulkChecks_ && roles.contains(Qt::CheckStateRole)) DispPrintNumbers();
            });
    connect(LBlistProd, &QUBRAlistBox::DoubleClick, this, &WprodList::LBlistProd_DoubleClick);
    connect(PBprintAll, &QPushButton::clicked, this, &WprodList::PBprintAll_Action);
    connect(PBprintAlone, &QPushButton::clicked, this, &WprodList::PBprintAlone_Action);
    watch_ = new LedgerHoldWatch(LedgerPass::Side::Stock, this, QRect(20, 531, 710, 18),
                                 QStringLiteral("商品の在庫"));
    // The rebuild has ended, so the real figures replace the recalculating text. The user did not
    // ask for this read, hence the selection and scroll are kept.
    connect(watch_, &LedgerHoldWatch::settled, this, [this] { refreshData(true); });
    // Another workstation's passes send no notice: what they mark or rebuild is found by looking.
    LedgerChangeWatch::forShown(
        LedgerPass::Side::Stock, this, [this] { return EFprod1->prodU_CODE; }, [this] { showNotFinal(); },
        [this] { refreshData(true); });
    LedgerWindowFrame::closeWith(this, PBreturn);
}

WprodList* WprodList::open() {
    return QUBRAopenSingle<WprodList>(App().WINprodList);
}

void WprodList::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    // A window can be shown more than once, but the setup must run once: it connects the branch
    // signal and loads the tick list, so a second run would double the refreshes and lose the
    // ticks.
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WprodList::closeEvent(QCloseEvent* event) {
    // The window deletes itself on close, so the slot must not go on naming it. A slot that
    // already holds another window is left alone.
    if (App().WINprodList == this) App().WINprodList = nullptr;
    QUBRAwindow::closeEvent(event);
}

void WprodList::Event_Open() {
    PMshiten1->Event_Open();
    // Branch 1, not the working branch; the first branch where there is none.
    PMshiten1->setValue(1);
    // Connected only after the branch has been set above, so that the initial choice does not
    // start a read before the month is shown.
    connect(PMshiten1, &QComboBox::currentIndexChanged, this, [this] { refreshData(); });
    months_->showWorkingMonth();
    TPmain->setCurrentIndex(0);
    LBlistProd->showTable(ProdCheckListQuery::run());
    DispPrintNumbers();
}

int WprodList::targetYM() const {
    return months_->targetYM();
}

// With keepChoices false the list returns to the top with no row selected, as suits another
// product, month or branch. With true, used by the watches, the same read runs inside the list's
// keepChoices, so the user's place survives.
void WprodList::refreshData(bool keepChoices) {
    const int prod = EFprod1->prodU_CODE, branch = PMshiten1->getValue(), ym = targetYM();
    // A product marked for recalculation is brought up to date first; while it is still
    // being rebuilt its figures are not shown as final, nor printed.
    const bool pending = prod > 0 && !watch_->check({prod}).isEmpty();
    const auto read = [this, prod, ym, branch] {
        LBlist->showTable(ProdMovementQuery::run(prod, ym, branch));
        LBlist->setListIndex(-1);
        LBlist->setScrollPosition(0);
    };
    if (keepChoices)
        LBlist->keepChoices(read);
    else
        read();
    const std::optional<StockMonthList::Row> figures = StockMonthList::month(prod, branch, ym);
    const QStringList texts = ProdLedgerPrintLayout::figureTexts(figures);
    // The movement list has been filled by now and stays on show; only the five figures are
    // withheld and the single print is blocked.
    if (pending) {
        showNotFinal();
        return;
    }
    for (int i = 0; i < 5; ++i) STdata[i]->setText(texts[i]);
    // A month without a stock row gives no figures, and then this line does not enable printing.
    if (figures) PBprintAlone->setEnabled(true);
}

// Also called directly when the shown product is found marked by another workstation. Nothing is
// read here; the figures return with the next refreshData that finds the product no longer
// pending.
void WprodList::showNotFinal() {
    // Also where the month has no row yet: the rebuild may be about to write one.
    for (QLabel* figure : STdata) figure->setText(LedgerFreshness::kRecalculating);
    PBprintAlone->setEnabled(false);
}

void WprodList::LBlist_DoubleClick() {
    const int row = LBlist->ListIndex();
    if (row < 0) return;
    const int head = LBlist->CellTag(row, 0).toInt();
    // The slip is read at the time of the double-click, both to learn whether it still exists and
    // to get its category, which is needed to open it.
    const std::optional<DMSThead> slip = MSThead().recordOf(head);
    if (!slip) {
        QUBRAseam::beep();  // deleted since the list was loaded
        return;
    }
    App().WINdenpyoOpen(slip->Dcat, head);
}

// Collected from the list's rows on every call, with no separate record of ticks to keep in step.
// The codes come in row order and are handed to the print in that order.
QVector<qint32> WprodList::tickedProducts() const {
    QVector<qint32> codes;
    for (int r = 0; r < LBlistProd->ListCount(); ++r)
        if (LBlistProd->CellCheck(r, kCheck)) codes << LBlistProd->Cell(r, 0).toInt();
    return codes;
}

// With 3 of 1,200 products ticked the text reads "3 件 / 1,200 件中". With none ticked, both the
// print and the untick button are off.
void WprodList::DispPrintNumbers() {
    const int ticked = int(tickedProducts().size());
    const auto count = [](int n) { return QUBRAformat::number(QUBRAcurrency::fromWhole(n), u"#,###,##0"); };
    STprintNumberInfo->setText(count(ticked) + QStringLiteral(" 件 / ") + count(LBlistProd->ListCount()) +
                               QStringLiteral(" 件中"));
    PBprintAll->setEnabled(ticked >= 1);
    PBremoveCheck->setEnabled(ticked >= 1);
}

void WprodList::setAllChecks(bool on) {
    // Without the flag each changed cell would trigger a recount of all rows: ticking 1,000
    // products could cost 1,000 passes over 1,000 rows. The one recount after the loop replaces
    // them.
    bulkChecks_ = true;
    for (int r = 0; r < LBlistProd->ListCount(); ++r) LBlistProd->setCellCheck(r, kCheck, on);
    bulkChecks_ = false;
    DispPrintNumbers();
}

void WprodList::LBlistProd_DoubleClick() {
    const int row = LBlistProd->ListIndex();
    if (row < 0) return;
    const int code = LBlistProd->Cell(row, 0).toInt();
    const std::optional<DMSTprod> prod = MSTprod().recordOf(code);
    if (!prod) {
        QUBRAseam::beep();  // deleted since the list was loaded: the field is left as it is
        return;
    }
    // The name comes from the record just read, not from the list, which was loaded at first show
    // and may hold an older one.
    EFprod1->setProdData(code, prod->Name);
    TPmain->setCurrentIndex(0);
    refreshData();
}

void WprodList::PBprintAll_Action() {
    const QVector<qint32> prods = tickedProducts();
    // The check covers the whole selection: if it fails, nothing is printed, not even the products
    // that are whole.
    if (prods.isEmpty() || !LedgerFreshness::readyToPrint(LedgerPass::Side::Stock, prods)) return;
    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("印刷中です（SHIFT キーでキャンセルできます）"));
    // The bar counts products: with 12 ticked the maximum is 12, and the callback below moves it
    // to the number printAll reports.
    gage.PB01->setMaximum(int(prods.size()));
    gage.PB01->setValue(0);
    gage.refresh();
    ProdLedgerPrintLayout::printAll(PMshiten1->getValue(), prods, targetYM(), [](int printed) {
        if (!Wgage::isOpen()) return;
        Wgage::shared().PB01->setValue(printed);
        Wgage::shared().refresh();
    });
    Wgage::closeIfOpen();
}

void WprodList::PBprintAlone_Action() {
    // Asked again although the button is off while a rebuild is known, since the product may have
    // been marked after the last refresh.
    if (!LedgerFreshness::readyToPrint(LedgerPass::Side::Stock, {EFprod1->prodU_CODE})) return;
    ProdLedgerPrintLayout::printAll(PMshiten1->getValue(), {EFprod1->prodU_CODE}, targetYM());
}
