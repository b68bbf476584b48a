#include "slips/SlipWindowBase.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSTcust.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRApagePlacer.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTdefParam.h"
#include "data/MSTpendingMarks.h"
#include "data/MSTprod.h"
#include "data/SlipKindTraits.h"
#include "lib/EFdate.h"
#include "lib/EFstring.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "controls/EFprod.h"
#include "controls/EFcustBase.h"
#include "controls/PMstaff.h"
#include "controls/LBbeforeMeisai.h"
#include "slips/SlipLineList.h"
#include "slips/SlipLineModel.h"
#include "slips/SlipTransfer.h"
#include "slips/SlipStore.h"
#include "slips/LBbeforeMeisaiIP.h"
#include "slips/LBheadDENPYO.h"
#include "slips/MoneyLineEditor.h"
#include "slips/SlipNumberTexts.h"
#include "slips/SlipWindowTalk.h"
#include "slips/WlistDENPYO.h"

namespace {

// The line editor and the earlier-lines tab, where every kind lays them out.
constexpr int kLineTab = 0;

int tagInt(const QVariant& tag) {
    return int(QUBRAval(tag.toString()));
}

}  // namespace

bool SlipWindowBase::isReturn(const QString& key) {
    return QUBRAisReturnKey(key);
}

SlipWindowBase::SlipWindowBase(SlipWindowFrame frame) : QUBRAwindow(nullptr), frame_(std::move(frame)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(frame_.caption);
    const int H = frame_.height;
    resize(750, H);
    setMinimumSize(750, H);
    setMaximumSize(750, H);
    doc_.head.Dcat = storedValue(frame_.kind);
    lines_ = new SlipLineModel(&doc_, frame_.kind, this);

    placer_ = new QUBRApagePlacer(this);
    places_ = std::make_unique<SlipControlPlacer>(this, placer_);
    TPmain_ = make(new QTabWidget, {"TPmain", -1, 20, 59, 710, H - 79});
    for (const QString& caption : frame_.tabs) {
        auto* p = new QWidget;
        places_->addPage(p);
        TPmain_->addTab(p, caption);
    }
    titles_ = std::make_unique<SlipTitleAndTotals>(*places_, frame_.kind, frame_.heading, frame_.showsProfit,
                                                   goodsLines(), kLineTab);
    blocks_ =
        std::make_unique<SlipHeaderBlocks>(SlipHeaderBlocks::Window{{*places_, [this] { markChanged(); }},
                                                                    frame_.kind,
                                                                    [this] { return partnerCode(); },
                                                                    [this] { return editU_CODE >= 1; },
                                                                    [this] { calcTotalPrice(); },
                                                                    [this] { toLines(); },
                                                                    STdate(),
                                                                    this});
    buildLineEditor();
    addResizeRules({{TPmain_, 40, 79}, {PBreturn(), -1, -1, 90}});
    if (goodsLines()) {
        history_ = new SlipHistoryTab(
            *places_, frame_.historyTab, frame_.historyWidths,
            {[this] { return partnerCode(); }, [this] { return editU_CODE; }, storedValue(frame_.kind)},
            PBreturn(), this);
        connect(history_->PBcopyMEISAI, &QPushButton::clicked, this, [this] { PBcopyMEISAI_Action(); });
        addResizeRules({{SP01(), 60}, {LBmeisai_, 60, 282}, {history_->LBrireki, 60, 167}});
        setTabFocus(frame_.historyTab, history_->EFsearchWord);
    } else {
        titles_->placeMoneyTotal();
    }
    setTabFocus(kLineTab, lineEditor_->firstField());
    bindLineEditor();

    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, [this] { _CloseWindow_Action(); });
    addAction(close);
    connect(TPmain_, &QTabWidget::currentChanged, this, [this] { TPmain_Change(); });
    connect(PBreturn(), &QPushButton::clicked, this, [this] { PBreturn_Action(); });
}

SlipWindowBase::~SlipWindowBase() {
    // The list lets go of the lines before the document they show goes.
    LBmeisai_->showModel(nullptr);
}

// ---------------------------------------------------------------- building

QRect SlipWindowBase::laidOut(const QWidget* control) {
    return QUBRApagePlacer::laidOut(control);
}

QRect SlipWindowBase::placeOf(const QWidget* control) const {
    return places_->placeOf(control);
}

void SlipWindowBase::chainReturns(std::initializer_list<std::pair<EFbase*, QWidget*>> chain) {
    for (auto [field, next] : chain) {
        QWidget* target = next;
        field->setKeyDownHandler([target](const QString& k) {
            if (isReturn(k)) target->setFocus();
            return false;
        });
    }
}

void SlipWindowBase::tabOrder(const QList<QWidget*>& order) {
    const QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (!w) continue;
        if (previous) QWidget::setTabOrder(const_cast<QWidget*>(previous), w);
        previous = w;
    }
}

void SlipWindowBase::buildLineEditor() {
    const SlipKindTraits& traits = SlipKindTraits::of(kind());
    const auto correcting = [this] { return editMeisaiRow >= 0; };
    if (traits.lineEditor == SlipLineEditorKind::Money) {
        moneyLines_ = new MoneyLineEditor(*places_, kLineTab, correcting, this);
        lineEditor_ = moneyLines_;
    } else {
        const bool entersCost =
            std::any_of(traits.lineColumns.begin(), traits.lineColumns.end(),
                        [](const SlipLineColumn& c) { return c.field == SlipLineField::UnitCost; });
        // The sales window keeps the product field's own text beside a corrected line. A kind
        // whose lines are not worked out keeps no price and compares no cost: nothing to colour.
        const ProductLineEditor::Options options{
            entersCost,           traits.reuse.namesMasterProduct,
            traits.taxed,         traits.lineSupplier,
            traits.worksOutLines, priceDecisionHook() ? priceDecisionHook()(kind(), this) : nullptr};
        productLines_ = new ProductLineEditor(
            *places_, kLineTab, options,
            {[this](const DMSTprod& p) { return productEntry(p); }, [this] { return storeUnitPrice(); },
             [this] { return priceRatioHint(); }, [this] { return lineRounding(); }, correcting},
            this);
        lineEditor_ = productLines_;
    }
    if (moneyLines_) {
        // Money lines: a short list under the entry row, no duplicating.
        LBmeisai_ = make(new SlipLineList, {"LBmeisai", kLineTab, 30, 176, 690, 97});
        PBdeldata_ =
            make(new QPushButton(QStringLiteral("明細削除")), {"PBdeldata", kLineTab, 638, 144, 80, 20});
    } else {
        LBmeisai_ = make(new SlipLineList, {"LBmeisai", kLineTab, 30, 250, 690, 268});
        PBdeldata_ =
            make(new QPushButton(QStringLiteral("明細削除")), {"PBdeldata", kLineTab, 640, 218, 80, 20});
        PBdupData_ =
            make(new QPushButton(QStringLiteral("明細複写")), {"PBdupData", kLineTab, 548, 218, 80, 20});
    }
    LBmeisai_->showLines(lines_);
    for (QPushButton* b : {PBdeldata_, PBdupData_}) {
        if (!b) continue;
        QUBRAsetScreenFont(b, 10);
        b->setEnabled(false);
    }
    LBmeisai_->setToolTip(
        QStringLiteral("ここに表示されている明細を訂正するには修正したいその明細行をダブルクリックします。"));
}

SlipWindowBase::ProductEntry SlipWindowBase::productEntry(const DMSTprod& product) {
    return {SlipNumberTexts::numberText(product.Uprice2), 0, product.unitU_CODE, 0};
}

void SlipWindowBase::bindLineEditor() {
    connect(lineEditor_, &SlipLineEditor::confirmed, this, [this] { lineConfirmed(); });
    connect(lineEditor_, &SlipLineEditor::abandoned, this, [this] { lineAbandoned(); });
    connect(LBmeisai_, &QUBRAlistBox::Change, this, [this] { LBmeisai_Change(); });
    connect(LBmeisai_, &QUBRAlistBox::DoubleClick, this, [this] { openLine(); });
    LBmeisai_->setKeyDownHandler([this](const QString& k) { return LBmeisai_KeyDown(k); });
    connect(LBmeisai_, &QUBRAlistBox::CellTextChange, this, [this](int row, int column) {
        if (row >= 0 && column == lines_->columnOf(SlipLineField::No)) markChanged();
    });
    connect(PBdeldata_, &QPushButton::clicked, this, [this] { PBdeldata_Action(); });
    if (PBdupData_) connect(PBdupData_, &QPushButton::clicked, this, [this] { PBdupData_Action(); });
}

const SlipLineReuse& SlipWindowBase::reuse() const {
    return SlipKindTraits::of(frame_.kind).reuse;
}

bool SlipWindowBase::goodsLines() const {
    return SlipKindTraits::of(frame_.kind).lineEditor == SlipLineEditorKind::Product;
}

QList<QWidget*> SlipWindowBase::lineTabOrder(QWidget* extra) const {
    return lineEditor_->tabOrder({LBmeisai_, PBdupData_, PBdeldata_}, extra);
}

void SlipWindowBase::finishOpening() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    if (history_)
        tabOrder({history_->LBrireki, history_->EFsearchWord, history_->PBsearch, history_->PBcopyMEISAI});
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setMaximumSize(maximumFor(screen->availableGeometry().size()));
        // A window that only grows taller opens as tall as the screen lets it.
        if (!frame_.widens) resize(750, maximumHeight());
    }
    DATEbkupDate1 = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    show();
    // Every field does its own opening now, before anything fills it.
    for (int i = TPmain_->count() - 1; i >= 0; --i) TPmain_->setCurrentIndex(i);
    for (int i = 0; i < TPmain_->count(); ++i) placer_->placeChildren(page(i));
    opened_ = true;
    // Laid out at its smallest, it fills the height it opened with.
    if (!frame_.widens) resizeWindow();
}

QSize SlipWindowBase::maximumFor(const QSize& available) const {
    return {frame_.widens ? qMax(750, available.width() - 80) : 750,
            qMax(frame_.height, available.height() - 80)};
}

// ---------------------------------------------------------------- start and close

void SlipWindowBase::start(int slipCode, int registryIndex) {
    WINarrayNum = registryIndex;
    editU_CODE = slipCode;
    unsettledSave.clear();
    setInitialData();
}

// Code 0 a new slip with the defaults, a positive code the stored slip, a negative
// one a new slip copied from the stored slip with that absolute value.
void SlipWindowBase::setInitialData() {
    const bool copied = editU_CODE < 0;
    if (editU_CODE == 0) {
        lines_->reset({}, {});
        doc_.head = DMSThead{};
        doc_.head.Dcat = storedValue(kind());
        DATEopenedModify = {};
        blocks_->show(doc_.head);
        setNewHeader();
    } else if (!readSlip()) {
        return;
    }
    if (editU_CODE < 1) {
        setWindowTitle(frame_.newTitle);
        TPmain_->setCurrentIndex(frame_.headerTab);
    } else {
        setWindowTitle(frame_.editTitle);
        TPmain_->setCurrentIndex(kLineTab);
    }
    TPmain_Change();
    calcTotalPrice();
    if (editU_CODE < 1) editU_CODE = 0;
    FLGdataChanged = copied;
    editMeisaiRow = -1;
}

bool SlipWindowBase::readSlip() {
    const qint32 code = qAbs(editU_CODE);
    const std::optional<DMSThead> stored = Tables().MSThead->recordOf(code);
    if (!stored || stored->Dcat != storedValue(kind())) {
        if (!frame_.tellsInvalidKind)
            SlipWindowTalk::tellGone();
        else if (stored)
            SlipWindowTalk::tellInvalidData();
        FLGdataChanged = false;
        close();
        return false;
    }
    const bool copy = editU_CODE < 0;
    // A copy takes nothing of the stored header but what the controls show of it.
    doc_.head = copy ? DMSThead{} : *stored;
    doc_.head.Dcat = storedValue(kind());
    DATEopenedModify = copy ? QDateTime() : stored->DATEmodify;
    loadLines(editU_CODE);
    showHeader(*stored);
    blocks_->show(*stored);
    if (history_ && !reuse().historyOnSearch) history_->PBsearch->click();
    calcTotalPrice();
    lineEditor_->firstField()->setFocus();

    // The ledgers of the products on the slip are rebuilt from its date.
    if (SlipKindTraits::of(kind()).marksProducts) {
        const QString date = stored->date1.date().toString(QStringLiteral("yyyy-MM-dd"));
        QList<qint32> products;
        for (const DMSTmeisai& l : doc_.lines) products << l.prodU_CODE;
        // Opening never waits on a ledger pass that is writing: the marks then follow later.
        auto* marks = findChild<MSTpendingMarks*>(QString(), Qt::FindDirectChildrenOnly);
        if (!marks) marks = new MSTpendingMarks(std::make_unique<MSTprod>(), this);
        marks->lower(products, date);
    }
    return true;
}

void SlipWindowBase::loadLines(int slipU_CODE) {
    const bool copy = slipU_CODE < 1;
    // The lines with their units' and suppliers' names: one statement for the slip.
    MSTmeisai::NamedLines named = Tables().MSTmeisai->LIBnamedLinesOf(qAbs(slipU_CODE));
    QVector<DMSTmeisai>& lines = named.lines;
    const bool namesSupplier =
        lines_->columnOf(SlipLineField::Supplier) >= 0 || SlipKindTraits::of(kind()).lineSupplier;
    QVector<SlipLineModel::Look> looks;
    looks.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        DMSTmeisai& l = lines[i];
        if (copy) l.U_CODE = 0;
        if (SlipKindTraits::of(kind()).keepsPurchaseTaxKind) l.prodTaxU = l.prodTaxS;
        looks.append({SlipLineModel::noText(l.no), named.unitNames.at(i), copy,
                      namesSupplier ? named.supplierNames.at(i) : QString()});
    }
    lines_->reset(lines, looks);
    LBmeisai_->setListIndex(-1);
    LBmeisai_->setScrollPosition(0);
    LBmeisai_->setScrollPositionX(0);
}

void SlipWindowBase::reopen() {
    start(editU_CODE, WINarrayNum);
}

bool SlipWindowBase::saveAndReopen() {
    if (FLGdataChanged && saveData() == -1) return false;
    const int tab = TPmain_->currentIndex();
    reopen();
    if (closing()) return false;  // the slip was deleted meanwhile: the window has closed itself
    TPmain_->setCurrentIndex(tab);
    return true;
}

int SlipWindowBase::saveData() {
    const QString& question = saveQuestion();
    if (!question.isEmpty()) {
        const int answer = SlipWindowTalk::askSave(question, frame_.backCaption);
        if (answer == 2) return 0;
        if (answer == 3) return -1;
    }
    // The totals are brought up to date first: a rate typed without leaving the
    // field would otherwise be stored beside the tax of the old rate.
    calcTotalPrice();
    const QUBRAresult problem = SlipRules::check(doc_);
    // A kind that keeps an incomplete slip flagged still keeps none without its first date,
    // nor one whose typed date the calendar lacks: that date is put right first.
    const QUBRAresult refused =
        frame_.storesInvalid ? SlipRules::checkDates(doc_, blocks_->typedDates()) : problem;
    if (refused.failed()) {
        SlipWindowTalk::tellRefused(refused.message());
        if (frame_.storesInvalid) focusDateToPutRight();
        return -1;
    }
    if (frame_.storesInvalid) doc_.head.X_FLGinvalidData = problem.failed();
    if (!settleEarlierSave()) return -1;
    for (;;) {
        const SlipStore::Result saved = SlipStore::save(doc_, DATEopenedModify, DATEbkupDate1);
        if (saved.failed()) {
            unsettledSave = saved.unsettled;
            // A lost connection has been told, with what became of the save, in one box.
            if (!saved.lostConnectionTold()) SlipWindowTalk::tellSaveFailed();
            return -1;
        }
        switch (saved.outcome()) {
            case SlipStore::Outcome::Saved:
                break;
            case SlipStore::Outcome::Gone:
                SlipWindowTalk::tellGone();
                return -1;
            case SlipStore::Outcome::ChangedElsewhere: {
                const int choice = SlipWindowTalk::askChangedElsewhere();
                if (choice == 2) {
                    reopen();
                    return -1;
                }
                if (choice != 1) return -1;
                // The content goes on as a slip of its own; the stored one stays as the other saved it.
                doc_ = doc_.asNew();
                editU_CODE = 0;
                DATEopenedModify = {};
                lines_->refresh();
                continue;
            }
        }
        becomeStored(saved.slipU_CODE, saved.X_Dno, saved.DATEmodify, saved.lineCodes);
        lines_->refresh();
        // A slip saved as a new one after it was changed elsewhere shows its own number.
        if (!STdNo()->text().isEmpty() && STdNo()->text() != QStringLiteral("-"))
            STdNo()->setText(saved.X_Dno);
        showInList();
        return 1;
    }
}

void SlipWindowBase::becomeStored(qint32 slip, const QString& dno, const QDateTime& stamp,
                                  const QVector<qint32>& lineCodes) {
    editU_CODE = slip;
    DATEopenedModify = stamp;
    doc_.head.U_CODE = slip;
    doc_.head.X_Dno = dno;
    doc_.head.DATEmodify = stamp;
    for (int r = 0; r < lineCodes.size() && r < doc_.lines.size(); ++r) doc_.lines[r].U_CODE = lineCodes[r];
}

bool SlipWindowBase::settleEarlierSave() {
    if (unsettledSave.isEmpty()) return true;
    const std::optional<bool> stored = SlipStore::settle(unsettledSave);
    if (!stored) {
        QUBRAtransaction::tellStillUnknown(QStringLiteral("保存")).ignore();  // told: the save stops here
        return false;
    }
    if (*stored) {
        // The earlier save is the stored slip: this one goes over it, as any later save would.
        const SlipStore::Written& w = unsettledSave.front();
        becomeStored(w.U_CODE, w.X_Dno, w.stamp, w.lineCodes);
    }
    unsettledSave.clear();
    return true;
}

void SlipWindowBase::showInList() {
    // The slip list of the kind, when open, shows the slip as stored.
    if (auto* list = qobject_cast<WlistDENPYO*>(WlistDENPYO::slotOf(storedValue(kind()))->data());
        list && list->isVisible())
        list->LBlist->dispOneLineForEditOrAdd(editU_CODE);
}

QUBRAresult SlipWindowBase::countPrintRun() {
    const QUBRAresult counted = SlipStore::countPrintRun(editU_CODE, DATEopenedModify);
    if (counted.ok()) showInList();
    return counted;
}

bool SlipWindowBase::Event_CancelClose() {
    if (FLGdataChanged && saveData() == -1) return true;
    if (history_) history_->stopLoad();
    App().WINdenpyoClose(storedValue(kind()), WINarrayNum);
    return false;
}

void SlipWindowBase::closeEvent(QCloseEvent* event) {
    // The close box is out of use while the earlier lines load; closing by the program goes on.
    if (closing_ || (history_ && history_->closeHeld() && event->spontaneous()) || Event_CancelClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

void SlipWindowBase::PBreturn_Action() {
    close();
}

bool SlipWindowBase::_CloseWindow_Action() {
    PBreturn()->click();
    return false;
}

// ---------------------------------------------------------------- resizing

void SlipWindowBase::resizeWindow() {
    ++resizeCount_;
    places_->resize(width(), height());
}

void SlipWindowBase::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    if (opened_) resizeWindow();
}

void SlipWindowBase::changeEvent(QEvent* event) {
    QUBRAwindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && opened_ && (isMinimized() || isMaximized()))
        resizeWindow();
}

void SlipWindowBase::TPmain_Change() {
    for (const auto& [tab, field] : tabFocus_)
        if (tab == TPmain_->currentIndex()) {
            field->setFocus();
            return;
        }
}

// ---------------------------------------------------------------- billing dates

RoundingCode SlipWindowBase::lineRounding() const {
    return RoundingCode(Tables().MSTdefParam ? Tables().MSTdefParam->dat.value(0).UcalcRaise : 0);
}

void SlipWindowBase::toLines() {
    TPmain_->setCurrentIndex(kLineTab);
}

void SlipWindowBase::focusDateToPutRight() {
    EFdate* wrong = blocks_->dateToPutRight();
    if (!wrong) return;
    for (int tab = 0; tab < TPmain_->count(); ++tab)
        if (TPmain_->widget(tab)->isAncestorOf(wrong)) TPmain_->setCurrentIndex(tab);
    wrong->setFocus();
}

// ---------------------------------------------------------------- the line editor

void SlipWindowBase::partnerChanged() {
    lineEditor_->setPartner(partnerCode());
    if (history_ && !reuse().historyOnSearch) history_->reloadForPartner();
}

void SlipWindowBase::lineConfirmed() {
    if (lineEditor_->needsPartner() && partnerCode() < 1) {
        // The header's tab puts the focus into the partner field.
        TPmain_->setCurrentIndex(frame_.headerTab);
        return;
    }
    if (!lineEditor_->complete()) return;
    // A refused entry stays as typed, still the correction of its line, for one figure to be put right.
    if (!addMeisai()) return;
    editMeisaiRow = -1;
    lineEditor_->clear();
    focusLineEditor();
}

void SlipWindowBase::lineAbandoned() {
    editMeisaiRow = -1;
    LBmeisai_->setFocus();
    focusLineEditor();
}

void SlipWindowBase::focusLineEditor() {
    lineEditor_->firstField()->setFocus();
    lineEditor_->showMode(editMeisaiRow >= 0);
}

// ---------------------------------------------------------------- lines

namespace {

SlipWindowBase::PriceDecisionHook& decisionHook() {
    static SlipWindowBase::PriceDecisionHook hook;
    return hook;
}

}  // namespace

void SlipWindowBase::setPriceDecisionHook(PriceDecisionHook hook) {
    decisionHook() = std::move(hook);
}

const SlipWindowBase::PriceDecisionHook& SlipWindowBase::priceDecisionHook() {
    return decisionHook();
}

bool SlipWindowBase::addMeisai() {
    if (frame_.linesNeedPartner && !Tables().MSTcust->recordOf(partnerCode())) {
        SlipWindowTalk::tellPartnerMissing();
        // The entry waits for the partner, whose field the header's tab puts the focus into.
        TPmain_->setCurrentIndex(frame_.headerTab);
        return false;
    }
    // A correction whose row has gone is entered as a new line rather than over another.
    if (editMeisaiRow >= lines_->count()) editMeisaiRow = -1;
    const bool added = editMeisaiRow < 0;
    DMSTmeisai line = added ? DMSTmeisai{} : lines_->line(editMeisaiRow);
    SlipLineModel::Look look = added ? SlipLineModel::Look{} : lines_->look(editMeisaiRow);
    if (const QUBRAresult refused = lineEditor_->takeFor(doc_, editMeisaiRow, line, look); refused.failed()) {
        SlipWindowTalk::tellDataProblem(refused.message());
        lineEditor_->showMode(!added);
        lineEditor_->focusToCorrect();
        return false;
    }
    if (added) {
        line.no = lines_->highestNumber() + 1;
        look.noText = SlipLineModel::noText(line.no);
    }
    // What an edition decided for the entry goes with its line.
    const SlipLineExtraPtr extra = productLines_ ? productLines_->lineExtra() : doc_.extraOf(editMeisaiRow);
    if (added)
        lines_->append(line, look, extra);
    else
        lines_->replace(editMeisaiRow, line, look, extra);
    calcTotalPrice();
    markChanged();
    editMeisaiRow = -1;
    return true;
}

void SlipWindowBase::pickTransferredLines(const std::function<QString(int)>& picker) {
    const QPointer<SlipWindowBase> alive(this);
    const QString picked = picker(storedValue(kind()));
    if (alive && !picked.isEmpty()) takeTransferredLines(picked);
}

void SlipWindowBase::takeTransferredLines(const QString& picked) {
    const std::span<const SlipKind> sources = SlipKindTraits::of(kind()).transferSources;
    if (sources.empty()) return;
    const SlipTransfer::Result taken =
        SlipTransfer::take(sources.front(), kind(), partnerCode(), picked, lines_->highestNumber());
    if (taken.checked.failed()) {
        SlipWindowTalk::tellDataProblem(taken.checked.message());
        return;
    }
    for (int i = 0; i < taken.lines.size(); ++i)
        lines_->append(taken.lines[i],
                       {SlipLineModel::noText(taken.lines[i].no), taken.unitNames[i], false, QString()});
    lineEditor_->clear();
    editMeisaiRow = -1;
    calcTotalPrice();
    markChanged();
}

void SlipWindowBase::calcTotalPrice() {
    doc_.head.U_CODE = qMax(0, editU_CODE);
    doc_.head.Dcat = storedValue(kind());
    takeHeader(doc_.head);
    blocks_->take(doc_.head);
    const SlipRules::Totals totals = SlipRules::applyTotals(doc_);
    lines_->refresh();
    const SlipMoneyHeader* money = blocks_->money();
    titles_->show(totals, money && editU_CODE <= 0 ? money->remainder(totals.total) : QString());
}

void SlipWindowBase::LBmeisai_Change() {
    const bool selected = LBmeisai_->ListIndex() >= 0;
    PBdeldata_->setEnabled(selected);
    if (PBdupData_) PBdupData_->setEnabled(selected);
}

void SlipWindowBase::openLine() {
    const int r = LBmeisai_->ListIndex();
    if (r < 0 || r >= lines_->count()) return;
    editMeisaiRow = r;
    // A price decided as the line opens (an edition's window) is the line's at once, with its
    // decision, as the window showed it; the line stays open for correction.
    if (!productLines_)
        lineEditor_->showLine(lines_->line(r));
    else if (productLines_->showLineDeciding(lines_->line(r), doc_.extraOf(r))) {
        // A decided price the line cannot take leaves the line as it was and the entry on
        // the figure to correct, with the decision it is to take.
        const bool taken = addMeisai();
        editMeisaiRow = r;
        if (!taken) return;
    }
    focusLineEditor();
}

bool SlipWindowBase::LBmeisai_KeyDown(const QString& key) {
    if (key == QChar(27)) {
        lineEditor_->firstField()->setFocus();
        return false;
    }
    if (isReturn(key)) {
        openLine();
        return true;
    }
    return false;
}

void SlipWindowBase::PBdeldata_Action() {
    const int r = LBmeisai_->ListIndex();
    if (r < 0) return;
    QUBRAseam::beep();
    if (!SlipWindowTalk::confirmLineDelete()) return;
    lines_->remove(r);
    // A correction follows its line; it ends when its own line goes, its entry cleared
    // or kept to be stored as a new line.
    if (editMeisaiRow == r) {
        editMeisaiRow = -1;
        if (!reuse().deleteKeepsEntry) lineEditor_->clear();
    } else if (editMeisaiRow > r) {
        --editMeisaiRow;
    }
    calcTotalPrice();
    markChanged();
    focusLineEditor();
}

void SlipWindowBase::PBdupData_Action() {
    const int source = LBmeisai_->ListIndex();
    if (source < 0 || source >= lines_->count()) return;
    // The copy is a new line of its own, numbered as plain text: no stored code, and no
    // order it belongs to unless the kind's duplicates keep it.
    DMSTmeisai copy = lines_->line(source);
    SlipLineModel::Look look = lines_->look(source);
    copy.U_CODE = 0;
    if (!reuse().duplicateKeepsPreStage) copy.preStageU_CODE = 0;
    copy.no = lines_->highestNumber() + 1;
    look.noText = SlipLineModel::plainNumber(copy.no);
    look.copied = false;
    const int row = lines_->append(copy, look, doc_.extraOf(source));
    calcTotalPrice();
    markChanged();
    LBmeisai_->setScrollPosition(row);
    LBmeisai_->setListIndex(row);
    lineEditor_->firstField()->setFocus();
}

// ---------------------------------------------------------------- earlier lines

// The selected earlier line goes into the entry fields as a new line; the slip itself
// is unchanged until the entry is confirmed.
void SlipWindowBase::PBcopyMEISAI_Action() {
    const int r = LBrireki()->ListIndex();
    if (r < 0) return;
    const SlipLineReuse& policy = reuse();
    std::optional<DMSTmeisai> stored;
    if (policy.copiesStoredLine) {
        // Read afresh: a line deleted since the search changes nothing.
        stored = Tables().MSTmeisai->recordOf(qint32(QUBRAval(LBrireki()->Cell(r, 0))));
        if (!stored) return;
    }
    editMeisaiRow = -1;
    LBmeisai_->setFocus();
    PBcopyMEISAI()->setFocus();
    if (!productLines_) return;
    if (stored)
        productLines_->showStoredEarlierLine(*stored, policy.copyKeepsGoneSupplier);
    else
        productLines_->showEarlierLine({tagInt(LBrireki()->CellTag(r, 5)), LBrireki()->Cell(r, 5),
                                        QUBRAcurrency::fromText(LBrireki()->Cell(r, 6)),
                                        QUBRAcurrency::fromText(LBrireki()->Cell(r, 7)),
                                        QUBRAcurrency::fromText(LBrireki()->Cell(r, 8)),
                                        QUBRAcurrency::fromText(LBrireki()->Cell(r, 10)),
                                        tagInt(LBrireki()->CellTag(r, 9)), LBrireki()->Cell(r, 11)});
    TPmain_->setCurrentIndex(kLineTab);
    focusLineEditor();
    EFprod* product = productLines_->EFm_prod();
    product->setCursorPosition(qMin(1000, int(product->text().size())));
    product->deselect();
}

// ---------------------------------------------------------------- header fields the kinds share

void SlipWindowBase::newTaxedHeader(int posting, int rounding) {
    titles_->clearBand();
    blocks_->taxed()->setNew(posting, rounding);
}

void SlipWindowBase::newUntaxedHeader() {
    titles_->clearBand();
    blocks_->untaxed()->setNew();
}

// ---------------------------------------------------------------- money slips

void SlipWindowBase::buildMoneyHeader(EFcustBase* partner) {
    blocks_->buildMoney(partner, titles_->moneyTotal(),
                        {frame_.headerTab, frame_.historyTab, kLineTab, {}, {}, {}, STcustName(), STdate()});
    const MoneyHeader& m = blocks_->money()->fields();
    setTabFocus(frame_.headerTab, m.partner);
    setTabFocus(frame_.historyTab, m.earlier);
    tabOrder({m.partner, m.slipDate, m.closingDate, m.staff3, m.kenmei, m.memo});
}

const SlipWindowBase::MoneyHeader& SlipWindowBase::moneyHeader() const {
    static const MoneyHeader none;
    return blocks_->money() ? blocks_->money()->fields() : none;
}

int SlipWindowBase::partnerCode() const {
    return blocks_->money() ? blocks_->money()->fields().partner->custU_CODE : 0;
}

void SlipWindowBase::newMoneyHeader() {
    titles_->clearBand();
    blocks_->money()->setNew();
}

void SlipWindowBase::showMoneyHeader(const DMSThead& h) {
    blocks_->money()->show(h);
    DATEbkupDate1 = QDateTime(h.date1.date(), QTime(0, 0));
    STcustName()->setText(h.cust1Name);
    STdate()->setText(dayText(h.date1));
    STdNo()->setText(h.X_Dno);
}
