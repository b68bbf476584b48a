/*
 * Runs a register screen that takes the sale and its payment in one window. Keys in the product
 * field are turned into commands by the inherited command(), which EFprod_keyDown carries out on
 * the basket, while keys in the four tender fields go through EFincome_keyDown. Changes to the
 * basket or a tender end in calcPrice, which stores its result in figures_, and receipt() later
 * reads that same copy. Event_Open must follow construction: it has the settings chosen, then
 * places the rows for the screen's height. Booking empties the basket and the tenders only once
 * the sale is stored.
 */
#include "register/WposMode.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "data/MSTcatMoney.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/MSTprod.h"
#include "data/TableObjects.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/MmainMenuBar.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwindowLook.h"
#include "lib/ScreenArea.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterCommand.h"
#include "register/RegisterSaleWriter.h"
#include "register/WreportTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"

namespace {

constexpr int kWidth = 800;
// Shared by CreateControls, which puts the basket here, and placementFor, which takes the basket's
// height from it; the two must agree or the list runs into the total row.
constexpr int kListTop = 111;
constexpr int kButtonHeight = 20;

void moveTop(QWidget* w, int y) {
    w->move(w->x(), y);
}

}  // namespace

// Builds the controls at design positions for a height of 574; the rows get their real places in
// Event_Open, which the opener has to call.
WposMode::WposMode() {
    layOutScreen(574);
    CreateControls();
}

void WposMode::CreateControls() {
    EFprod = placed(new EFstring, this, {20, 59, 496, 40}, 24);
    LBlist = placeBasket({20, kListTop, 760, 143});
    placeNotice({524, 59, 256, 40});
    PBreturn = placed(new QPushButton(QStringLiteral("戻る")), this, {710, 14, 70, 30}, 12);
    titleText = QUBRAaddTitleFrame(this, QStringLiteral("レジモード"));
    STlabel03 = label(this, QStringLiteral("おつり"), {404, 493, 100, 30}, 24);
    STchangeAmount = amountLabel(this, QStringLiteral("-"), {516, 493, 198, 30}, 24);
    STlabel01 = label(this, QStringLiteral("合計金額"), {383, 266, 121, 30}, 24);
    STtotalPrice = amountLabel(this, QStringLiteral("-"), {516, 266, 198, 30}, 24);
    STdate = label(this, QStringLiteral("-"), {218, 20, 298, 30}, 24, Qt::AlignLeft | Qt::AlignVCenter);
    const int tenderTops[] = {308, 350, 392, 436};
    const int labelTops[] = {310, 352, 394, 438};
    for (int n = 0; n < 4; ++n) {
        STincomeCat[n] = label(this, QStringLiteral("-"), {291, labelTops[n], 213, 30}, 24);
        EFincome[n] = placed(new EFnumINT(nullptr, QUBRAnumberValidator::Kind::WholeAmount), this,
                             {516, tenderTops[n], 198, 30}, 24);
        // Without an input method the keys arrive one by one as plain characters, so "+" and "*"
        // reach the key handler instead of a composition.
        EFincome[n]->setAttribute(Qt::WA_InputMethodEnabled, false);
        // Tender fields count from 1 in the key handling, because 0 stands for the product field
        // in nextVisible; the index n is captured by value for each field.
        EFincome[n]->setKeyDownHandler(
            [this, n](const QString& key) { return EFincome_keyDown(n + 1, key); });
        tintOnFocus(EFincome[n]);
    }
    // The total is passed as a function, not a value, since the basket changes after this wiring
    // and the limit depends on the change as well as on the money received.
    refuseTendersPastLimit(
        EFincome, [this] { return LBlist->basket().totalPrice(); },
        [this](EFnumINT*, const QString& word) { showNotice(word); });
    // Connected only after the loop has made all four fields: calcPrice reads every one of them
    // through tenderTexts().
    for (EFnumINT* f : EFincome) connect(f, &EFbase::TextChange, this, &WposMode::calcPrice);
    // The help keeps its lines whole on a short screen, in a smaller size where it must.
    STlabel02 = placed(new QUBRAfitLabel(QStringLiteral(
                           "【破棄】「/」「RETURN」\n【小計】「+」「RETURN」\n【値引】\n"
                           "　　(例)5%OFF→「-5」「RETURN」\n【最終行を削除】\n　　「-」「RETURN」\n"
                           "【最後に登録した商品の数量変更】\n　　「+」数量「RETURN」")),
                       this, {20, 323, 259, 232}, 14);
    STlabel02->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PBexecCalc = placed(new QPushButton(QStringLiteral("集計")), this, {628, 14, 70, 30}, 12);
    PBresetSubDisplay = placed(new QPushButton(QStringLiteral("SD 復帰")), this, {546, 14, 70, 30}, 12);
    PBregist = placed(new QPushButton(QStringLiteral("登録「＋／space」")), this,
                      {466, 535, 150, kButtonHeight}, 12);
    PBprintRecipt =
        placed(new QPushButton(QStringLiteral("印刷「＊」")), this, {630, 535, 150, kButtonHeight}, 12);

    wireProductField(EFprod, LBlist, [this](const QString& key) { return EFprod_keyDown(key); });
    connect(PBreturn, &QPushButton::clicked, this, &QWidget::close);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);
    connect(PBregist, &QPushButton::clicked, this, &WposMode::PBregist_Action);
    connect(PBprintRecipt, &QPushButton::clicked, this, &WposMode::PBprintRecipt_Action);
    connect(PBresetSubDisplay, &QPushButton::clicked, this, &WposMode::PBresetSubDisplay_Action);
    connect(PBexecCalc, &QPushButton::clicked, this, &WposMode::PBexecCalc_Action);
}

// Gives the first row of the shared settings table, or a default record when the table is missing
// or empty, so callers need no null check. The result is a reference into the table, not a copy,
// and is good only while that row stays in place.
const DMSTdefParm& WposMode::settings() const {
    static const DMSTdefParm none;
    const MSTdefParam* shared = Tables().MSTdefParam.get();
    return shared && !shared->dat.isEmpty() ? shared->dat[0] : none;
}

// Works upward from the bottom edge, so the basket gets whatever height the rows leave. For an
// area with top 0 and height 768 and only categories 1 and 2 in use: height 718, buttons at 678,
// change at 638, tender 2 at 598, tender 1 at 558, total at 518, which leaves 180 for the help and
// 397 for the basket.
WposMode::Placement WposMode::placementFor(const QRect& available, const std::array<qint32, 4>& categories) {
    Placement p;
    p.contentTop = available.top() + 30;
    p.height = available.height() - 50;
    int y = p.height - 20 - kButtonHeight;
    p.buttonsY = y;
    y -= 40;
    p.changeY = y;
    // An unused category takes no space, so the rows close up: with 1 and 3 in use, row 3 stands
    // directly under row 1.
    for (int n = 3; n >= 1; --n) {
        p.placed[n] = categories[n] > 0;
        if (p.placed[n]) {
            y -= 40;
            p.tenderY[n] = y;
        }
    }
    y -= 40;
    // Row 1 is placed whatever its category is; Event_Open has already closed the window when
    // category 1 is missing.
    p.placed[0] = true;
    p.tenderY[0] = y;
    y -= 40;
    p.totalY = y;
    p.helpHeight = p.height - 20 - y;
    p.listHeight = y - 10 - kListTop;
    return p;
}

void WposMode::Event_Open() {
    printer_.clear();
    PBexecCalc->setVisible(WreportTOVRIK::offered());
    {
        // While this object lives, windows that open count as the settings window's and are not
        // adopted as the register's own. The braces end that before the screen goes on opening.
        const Aside settingsOpen(*this);
        WselectPOSinfo::instance()->runModal();
    }
    MSTdefParam* shared = Tables().MSTdefParam.get();
    shared->searchOfKey(1);
    // Taken after the settings window has closed and the record has been looked up again, so the
    // checks and the rows below follow what was just chosen.
    const DMSTdefParm& s = settings();
    if (s.POSincomeCat1 < 1 || s.POScustU_CODE < 1 || s.POSnebikiProdU_CODE < 1) {
        close();
        return;
    }
    const std::array<qint32, 4> categories{s.POSincomeCat1, s.POSincomeCat2, s.POSincomeCat3,
                                           s.POSincomeCat4};
    for (int n = 0; n < 4; ++n) {
        const std::optional<DMSTcatMoney> cat =
            categories[n] > 0 ? Tables().MSTcatMoney->recordOf(categories[n]) : std::nullopt;
        STincomeCat[n]->setText(cat ? cat->name : QString());
        // Tender 1 stays usable even without a category record, so EFprod_keyDown has a field to
        // go to. Hiding the others also takes them out of the Return order and makes
        // PBregist_Action book them under category 0.
        if (n > 0 && !cat) {
            EFincome[n]->setEnabled(false);
            EFincome[n]->hide();
        }
    }
    const ScreenArea main = screenAreas().value(0);
    const Placement p = placementFor(main.available, categories);
    setGeometry(x(), p.contentTop, kWidth, p.height);
    // Minimum and maximum are the same, so the height cannot be dragged away from the one the rows
    // were computed for.
    setMinimumHeight(p.height);
    setMaximumHeight(p.height);
    moveTop(PBprintRecipt, p.buttonsY);
    moveTop(PBregist, p.buttonsY);
    moveTop(STlabel03, p.changeY);
    moveTop(STchangeAmount, p.changeY);
    for (int n = 0; n < 4; ++n) {
        if (p.placed[n]) {
            moveTop(STincomeCat[n], p.tenderY[n]);
            moveTop(EFincome[n], p.tenderY[n]);
        } else {
            // An x of 810 lies beyond the window's width of 800, which takes the label out of
            // sight although it is not hidden itself.
            STincomeCat[n]->move(kWidth + 10, STincomeCat[n]->y());
            EFincome[n]->move(kWidth + 10, EFincome[n]->y());
        }
    }
    moveTop(STlabel01, p.totalY);
    moveTop(STtotalPrice, p.totalY);
    STlabel02->setGeometry(STlabel02->x(), p.totalY, STlabel02->width(), p.helpHeight);
    fitBasket(LBlist, p.listHeight);
    // Opened before calcPrice, which then finds the customer display and fills it with the first
    // figures.
    WsubDisplayPOS::WINopenSubDisplay(false);
    calcPrice();
    // The settings window handed the activation back to whichever window was last.
    raise();
    activateWindow();
    EFprod->setFocus();
}

std::array<QString, 4> WposMode::tenderTexts() const {
    return {EFincome[0]->text(), EFincome[1]->text(), EFincome[2]->text(), EFincome[3]->text()};
}

void WposMode::calcPrice() {
    // The day a sale is booked with, read again at each change: a register left open
    // past midnight shows the new day.
    showDay(STdate);
    // Kept in a member because receipt() prints these texts: the slip shows the total and change
    // the screen shows, not a second calculation.
    figures_ = RegisterTenderRules::figures(LBlist->basket().totalPrice(), tenderTexts());
    STtotalPrice->setText(figures_.totalText);
    STchangeAmount->setText(figures_.changeText);
    if (WsubDisplayPOS* d = WsubDisplayPOS::current()) {
        d->STtotalPrice->setText(figures_.totalText);
        d->STincome->setText(figures_.receivedText);
        d->STleft->setText(figures_.changeText);
    }
}

void WposMode::nextCRforIncomeCat(int n) {
    std::array<bool, 4> visible{};
    // isHidden() tells whether the field itself was hidden; isVisible() would also be false while
    // the whole window is not shown. With fields 1 and 3 in use, Return goes from 1 to 3, which is
    // EFincome[2], and from 3 to the product field.
    for (int i = 0; i < 4; ++i) visible[i] = !EFincome[i]->isHidden();
    const int next = RegisterTenderRules::nextVisible(n, visible);
    if (next == 0)
        EFprod->setFocus();
    else
        EFincome[next - 1]->setFocus();
}

void WposMode::focusProduct() {
    EFprod->setFocus();
}

void WposMode::discard() {
    EFprod->clear();
    for (EFnumINT* f : EFincome) f->clear();
    LBlist->resetData();
    focusProduct();
}

// Returns false to let the field insert the key and true when the key has been used up. Cases that
// break share the end: new figures, an empty field and the focus back for the next product. Cases
// that return have done what they need themselves; Ignore leaves the text as typed.
bool WposMode::EFprod_keyDown(const QString& key) {
    using K = RegisterCommand::Kind;
    const RegisterCommand c = command(EFprod->text(), key, RegisterCommand::Keys::General);
    switch (c.kind) {
        case K::Type:
            return false;
        case K::ToTender:
            EFprod->clear();
            EFincome[0]->setFocus();
            return true;
        case K::Discard:
            discard();
            return true;
        case K::DeleteLast:
            // An empty basket has no last line, and its index would be -1.
            if (LBlist->basket().count() > 0) LBlist->removeRow(LBlist->basket().count() - 1);
            break;
        case K::Subtotal:
            LBlist->addData(0, QStringLiteral("小計"), 0, QUBRAcurrency(), true);
            break;
        case K::SetQuantity:
            LBlist->setLastQuantity(c.quantity);
            break;
        case K::Discount:
            LBlist->addDiscount(c.label, c.rate);
            break;
        case K::Nothing:
            break;
        case K::Ignore:
            return true;
        case K::Search:
            ringUp(LBlist, c.searchText);
            break;
    }
    calcPrice();
    EFprod->clear();
    focusProduct();
    return true;
}

bool WposMode::EFincome_keyDown(int n, const QString& key) {
    using A = RegisterTenderRules::KeyAction;
    switch (RegisterTenderRules::action(key)) {
        case A::Type:
            return false;
        case A::Book:
            // Goes through the button rather than the action, so the key does nothing while the
            // button is disabled, just as a click would.
            PBregist->click();
            return true;
        case A::Next:
            nextCRforIncomeCat(n);
            return true;
        case A::ToProduct:
        // This screen has no tender window to close, so Leave ends in the product field too.
        case A::Leave:
            focusProduct();
            return true;
        case A::PrintReceipt:
            printer_.pushByKey(PBprintRecipt);
            return true;
    }
    return false;
}

// Books the basket with the tenders as typed, then clears the screen for the next sale. Nothing is
// cleared before the result is known, so a failed booking can be tried again with the same basket
// and amounts.
void WposMode::PBregist_Action() {
    if (!settledAsShown(LBlist) || !hasSale(LBlist)) return;
    // Read once and used for both the handover and the booking, so the two cannot fall on
    // different days around midnight.
    const QDate today = RegisterSaleWriter::now().date();
    const DMSTdefParm& s = settings();
    RegisterTender tender;
    const std::array<qint32, 4> categories{s.POSincomeCat1, s.POSincomeCat2, s.POSincomeCat3,
                                           s.POSincomeCat4};
    for (int n = 0; n < 4; ++n) {
        tender.amount[n] = RegisterTender::amountOf(EFincome[n]->text());
        // A field hidden because its category has no record gets 0 here, even when the settings
        // still hold a number for it.
        tender.category[n] = EFincome[n]->isHidden() ? 0 : categories[n];
    }
    // unsettledBooking_ outlives this call: a booking whose outcome stayed unknown is remembered
    // there, and the next attempt settles it first.
    const RegisterSaleWriter::Result booked =
        RegisterSaleWriter::bookOnce(unsettledBooking_, RegisterSaleWriter::handOver(s, today),
                                     LBlist->basket(), tender, s.POSnebikiProdU_CODE, today);
    // A sale not stored stays on the screen; the writer has told the user why.
    if (booked.failed()) return;
    bookedSaleLeft();
    LBlist->resetData();
    for (EFnumINT* f : EFincome) f->clear();
    calcPrice();
    focusProduct();
}

RegisterReceipt WposMode::receipt() const {
    RegisterReceipt r = RegisterReceipt::of(settings(), LBlist->basket());
    r.totalText = figures_.totalText;
    for (int n = 0; n < 4; ++n)
        r.tenders.append({STincomeCat[n]->text(), RegisterTender::amountOf(EFincome[n]->text())});
    r.changeText = figures_.changeText;
    return r;
}

void WposMode::PBprintRecipt_Action() {
    if (!settledAsShown(LBlist)) return;
    // Built after the basket is settled and before printing starts, so the slip keeps these
    // figures whatever is typed meanwhile.
    const RegisterReceipt r = receipt();
    // The keys typed while it prints are the field's that had them (the booking key in 現金).
    printHolding(this, this, [&] { printer_.print(r, Tables().MSTprinterList.get(), printer_.shiftHeld()); });
}

void WposMode::PBexecCalc_Action() {
    settle(LBlist);
    WreportTOVRIK::runFor(this);
    activateWindow();
    EFprod->setFocus();
}

void WposMode::PBresetSubDisplay_Action() {
    resetSubDisplay();
}
