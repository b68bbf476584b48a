/*
 * Runs a register screen that leaves the payment to a separate tender window. Keys in the product
 * field become commands, several of which click the matching button, so key and mouse share one
 * path. PBexecMoneyExchange_Action opens the tender window and, when that reports the sale as
 * stored, empties the basket. FLGnotClearSubDisplay then decides in calcPrice whether the customer
 * display keeps the previous sale or follows the current basket; the cashier's next command lowers
 * it. open() keeps at most one visible register in the application's slot.
 */
#include "register/WposModeTOVRIK.h"

#include <QLabel>
#include <QPushButton>

#include "data/MSTdefParam.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/EFstring.h"
#include "lib/MmainMenuBar.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwindowLook.h"
#include "lib/ScreenArea.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterCommand.h"
#include "register/RegisterSaleWriter.h"
#include "register/RegisterSettingsStore.h"
#include "register/RegisterSwitches.h"
#include "register/RegisterTenderRules.h"
#include "register/WposModeTOVRIKrecipt.h"
#include "register/WreportTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"

namespace {

constexpr int kWidth = 800;

QPushButton* button(QWidget* parent, const QString& text, const QRect& r) {
    return RegisterScreen::placed(new QPushButton(text), parent, r, 12);
}

}  // namespace

WposModeTOVRIK::WposModeTOVRIK() {
    layOutScreen(500);
    CreateControls();
}

// Defined here, where the tender window's class is fully known, because destroying tender_ deletes
// such a window.
WposModeTOVRIK::~WposModeTOVRIK() = default;

// Brings a visible register forward, or replaces a closed one with a fresh window, so no basket or
// previous sale carries over from an earlier opening.
void WposModeTOVRIK::open() {
    QPointer<QWidget>& slot = App().WINposModeTOVRIK;
    if (slot && slot->isVisible()) {
        QUBRAbringForward(slot);
        return;
    }
    // deleteLater() leaves the old window alive until control is back in the event loop. The slot
    // is pointed at the new window below, so the later deletion does not empty it.
    if (slot) slot->deleteLater();  // a closed register kept in the slot
    auto* w = new WposModeTOVRIK;
    slot = w;
    // Shown first, then opened: a register that closes itself while opening stays closed.
    w->show();
    w->Event_Open();
}

void WposModeTOVRIK::CreateControls() {
    EFprod = placed(new EFstring, this, {20, 59, 434, 52}, 24);
    LBlist = placeBasket({20, 160, 760, 201});
    LBlist->setColumnWidths(QStringLiteral("0,*,70,110,150,50"));
    // Column 0 stays in the basket's data but out of sight; the width list above still needs an
    // entry for it.
    LBlist->setColumnHidden(0, true);
    PBreturn = button(this, QStringLiteral("戻る"), {710, 14, 70, 30});
    titleText = QUBRAaddTitleFrame(this, QStringLiteral("レジモード"));
    STlabel01 = label(this, QStringLiteral("合計金額"), {664, 373, 116, 30}, 24);
    STtotalPrice = amountLabel(this, QStringLiteral("-"), {582, 415, 198, 30}, 24);
    STdate = label(this, QStringLiteral("-"), {218, 20, 298, 30}, 24, Qt::AlignLeft | Qt::AlignVCenter);
    // Over the help line, while there is something to tell.
    placeNotice({20, 123, 760, 25});
    STlabel02 =
        label(this,
              QStringLiteral(
                  "【値引】(例)5%OFF→「-5」「RETURN」【最後に登録した商品の数量変更】「+」数量「RETURN」"),
              {20, 123, 760, 25}, 13, Qt::AlignLeft | Qt::AlignVCenter);
    PBexecCalc = button(this, QStringLiteral("集計"), {628, 14, 70, 30});
    PBexecCalc->setVisible(WreportTOVRIK::offered());
    PBresetSubDisplay = button(this, QStringLiteral("SD 復帰"), {546, 14, 70, 30});
    PBexecDiscard = button(this, QStringLiteral("破棄「／」"), {630, 59, 150, 20});
    PBexecSubAdd = button(this, QStringLiteral("小計「＋」"), {466, 91, 150, 20});
    PBexecDelLastLine = button(this, QStringLiteral("最終行削除「−」"), {466, 59, 150, 20});
    PBexecMoneyExchange = button(this, QStringLiteral("金銭授受「．」"), {630, 91, 150, 20});
    const int lefts[] = {20, 172, 324};
    // Pointers to the members themselves, so the loop can both create the three labels and store
    // them.
    QLabel** boxes[] = {&STbeforeInfo1, &STbeforeInfo2, &STbeforeInfo3};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = amountLabel(this, QString(), {lefts[i], 373, 130, 107}, 24);
        // palette() gives read-only access, so the colour is changed in a copy that is then set on
        // the label.
        QPalette p = (*boxes[i])->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        (*boxes[i])->setPalette(p);
    }

    wireProductField(EFprod, LBlist, [this](const QString& key) { return EFprod_keyDown(key); });
    connect(PBreturn, &QPushButton::clicked, this, &QWidget::close);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);
    connect(PBresetSubDisplay, &QPushButton::clicked, this, &WposModeTOVRIK::PBresetSubDisplay_Action);
    connect(PBexecCalc, &QPushButton::clicked, this, [this] {
        settle(LBlist);
        WreportTOVRIK::runFor(this);
        activateWindow();
        focusProduct();
    });
    // A press on the discard button is a command of the cashier's; the push after a sale is not.
    connect(PBexecDiscard, &QPushButton::pressed, this, [this] { FLGnotClearSubDisplay = false; });
    // A click() from the keyboard emits pressed before clicked as well, so the flag is down before
    // the action redraws. Calling PBexecDiscard_Action() directly emits neither signal and leaves
    // the flag alone, which the end of a payment relies on.
    connect(PBexecDiscard, &QPushButton::clicked, this, &WposModeTOVRIK::PBexecDiscard_Action);
    connect(PBexecSubAdd, &QPushButton::clicked, this, &WposModeTOVRIK::PBexecSubAdd_Action);
    connect(PBexecDelLastLine, &QPushButton::clicked, this, &WposModeTOVRIK::PBexecDelLastLine_Action);
    connect(PBexecMoneyExchange, &QPushButton::clicked, this, &WposModeTOVRIK::PBexecMoneyExchange_Action);
}

// Has the register settings chosen, closes again if a required one is missing, and otherwise lays
// the window out from the bottom up. The previous sale is forgotten first, so its three boxes
// start empty.
void WposModeTOVRIK::Event_Open() {
    printerSetupObj.clear();
    beforeTotalPrice = beforeTotalIncome = QUBRAcurrency();
    FLGnotClearSubDisplay = false;
    {
        const Aside settingsOpen(*this);
        WselectPOSinfo::instance()->runModal();
    }
    // Reloaded before current() is asked, so the check below sees the settings as they stand after
    // the settings window.
    RegisterSettingsStore::reload();
    const DMSTdefParm s = RegisterSettingsStore::current();
    if (s.POScustU_CODE < 1 || s.POSincomeCat1 < 1 || s.POSnebikiProdU_CODE < 1) {
        close();
        return;
    }
    const QRect main = screenAreas().value(0).available;
    // With an available height of 768 the window gets 708: the previous-sale boxes, 107 high, go
    // to 581, the total's heading beside them, the total itself to 623, and the basket, starting
    // at 160, gets 401.
    const int height = main.height() - 60;
    setGeometry(x(), main.top() + 30, kWidth, height);
    setMinimumHeight(height);
    setMaximumHeight(height);
    // The boxes move first, because the heading, the total and the basket's height are all taken
    // from their new position.
    for (QLabel* box : {STbeforeInfo1, STbeforeInfo2, STbeforeInfo3})
        box->move(box->x(), height - 20 - box->height());
    STlabel01->move(STlabel01->x(), STbeforeInfo1->y());
    STtotalPrice->move(STtotalPrice->x(), STlabel01->y() + 42);
    fitBasket(LBlist, STbeforeInfo1->y() - 20 - LBlist->y());
    // Has to come before calcPrice, or the customer display would open without the current total.
    WsubDisplayPOS::WINopenSubDisplay(false);
    calcPrice();
    // The settings window handed the activation back to whichever window was last.
    raise();
    activateWindow();
    focusProduct();
}

// Shows the basket's total and the previous sale on the screen, then one of the two on the
// customer display. A previous sale of 1,280 paid with 2,000 gives a change of 720; when price and
// income are both zero the boxes stay blank.
void WposModeTOVRIK::calcPrice() {
    using namespace RegisterTenderRules;
    // The day a sale is booked with, read again at each change: a register left open
    // past midnight shows the new day.
    showDay(STdate);
    const QUBRAcurrency total = LBlist->basket().totalPrice();
    STtotalPrice->setText(amountText(total));
    const QUBRAcurrency price = beforeTotalPrice;
    const QUBRAcurrency income = beforeTotalIncome;
    const bool none = price == QUBRAcurrency() && income == QUBRAcurrency();
    STbeforeInfo1->setText(none ? QString() : previousSaleText(QStringLiteral("前回売上"), price));
    STbeforeInfo2->setText(none ? QString() : previousSaleText(QStringLiteral("前回入金"), income));
    STbeforeInfo3->setText(none ? QString() : previousSaleText(QStringLiteral("前回おつり"), income - price));
    if (WsubDisplayPOS* d = WsubDisplayPOS::current()) {
        // Both are needed: the switch allows the previous sale on the customer display, and the
        // flag says that no command has come since it was stored.
        if (registerSwitches().previousSale && FLGnotClearSubDisplay) {
            d->STtotalPrice->setText(amountText(price));
            d->STincome->setText(amountText(income));
            d->STleft->setText(amountText(income - price));
        } else {
            // Received and change are emptied, since this screen has no tender of its own to show
            // for the running sale.
            d->STtotalPrice->setText(amountText(total));
            d->STincome->clear();
            d->STleft->clear();
        }
    }
}

void WposModeTOVRIK::focusProduct() {
    EFprod->setFocus();
}

bool WposModeTOVRIK::EFprod_keyDown(const QString& key) {
    using K = RegisterCommand::Kind;
    // Lowered for every key, even one merely typed. Typing returns before calcPrice, though, so
    // the customer display keeps the previous sale until the figures are next redrawn.
    FLGnotClearSubDisplay = false;
    const RegisterCommand c = command(EFprod->text(), key, RegisterCommand::Keys::SeparateTender);
    switch (c.kind) {
        case K::Type:
            return false;
        case K::Ignore:
            return true;
        case K::ToTender:
            PBexecMoneyExchange->click();
            return true;
        case K::Discard:
            PBexecDiscard->click();
            focusProduct();
            return true;
        case K::DeleteLast:
            // The button's action redraws, clears the field and sets the focus itself, so this
            // case returns instead of running the shared end below; the subtotal does the same.
            PBexecDelLastLine->click();
            return true;
        case K::Subtotal:
            PBexecSubAdd->click();
            return true;
        case K::SetQuantity:
            LBlist->setLastQuantity(c.quantity);
            break;
        case K::Discount:
            LBlist->addDiscount(c.label, c.rate);
            break;
        case K::Nothing:
            break;
        case K::Search:
            ringUp(LBlist, c.searchText);
            break;
    }
    calcPrice();
    EFprod->clear();
    focusProduct();
    return true;
}

// Empties the sale without touching FLGnotClearSubDisplay, since it serves both the cashier's
// discard and the clearing after a stored payment. A change here affects both.
void WposModeTOVRIK::PBexecDiscard_Action() {
    EFprod->clear();
    LBlist->resetData();
    calcPrice();
    focusProduct();
}

void WposModeTOVRIK::PBexecSubAdd_Action() {
    FLGnotClearSubDisplay = false;
    LBlist->addData(0, QStringLiteral("小計"), 0, QUBRAcurrency(), true);
    calcPrice();
    EFprod->clear();
    focusProduct();
}

void WposModeTOVRIK::PBexecDelLastLine_Action() {
    FLGnotClearSubDisplay = false;
    // The last line is count - 1, so with three lines row 2 goes; an empty basket is left as it
    // is.
    if (LBlist->basket().count() > 0) LBlist->removeRow(LBlist->basket().count() - 1);
    calcPrice();
    EFprod->clear();
    focusProduct();
}

// Takes the payment for the basket. An unfinished payment leaves the basket as it is, so the
// cashier can add products and pay again.
void WposModeTOVRIK::PBexecMoneyExchange_Action() {
    if (LBlist->basket().count() == 0) return;
    // The tender window shows the total it takes, so a total just counted anew is seen there.
    settle(LBlist);
    // Asked after settling, which may have changed what the basket holds.
    if (!hasSale(LBlist)) return;
    FLGnotClearSubDisplay = false;
    bool stored = false;
    {
        // While this object lives the screen counts as waiting, so the tender window and those it
        // opens are adopted as the register's own. The braces end the wait before the result is
        // dealt with.
        const Waiting paying(*this);
        // The old tender window is destroyed before the new one is built; assignment alone would
        // have both alive for a moment. The new one stays in tender_ after the payment, until the
        // next payment or the end of this screen.
        tender_.reset();
        tender_ = std::make_unique<WposModeTOVRIKrecipt>(*this);
        stored = tender_->start(LBlist->basket().totalPrice());
    }
    if (stored) {
        // Raised before the basket is emptied, because that step runs calcPrice, which picks the
        // customer display's figures by this flag.
        if (registerSwitches().previousSale) FLGnotClearSubDisplay = true;
        // Pushed by the program, not pressed: the flag stays as just set.
        PBexecDiscard_Action();
    }
    activateWindow();
    focusProduct();
    // Comes last, when the basket has been emptied or kept, so kept scans join the next sale after
    // a stored payment and the same sale after an abandoned one.
    ringKeptScans();
}

void WposModeTOVRIK::leaveForScan(QWidget* window) {
    // The customer brought one more product: the payment is taken again for the new total,
    // so the scan joins this sale before it is booked. A page setup or printer dialog over
    // the tender window is left to the cashier; the window gives way once it has gone.
    if (WposModeTOVRIKrecipt* tender = WposModeTOVRIKrecipt::current(); tender && window == tender)
        tender->PBreturn->click();
}

void WposModeTOVRIK::PBresetSubDisplay_Action() {
    resetSubDisplay();
}
