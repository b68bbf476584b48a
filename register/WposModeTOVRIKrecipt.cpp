/*
 * Takes one payment for the register: start() receives the total, runs the window modally and
 * answers whether the sale was stored. A change in a tender field runs calcPrice, which brings the
 * figures, the registration button and the customer display into step. PBregist_Action books the
 * register's basket through RegisterSaleWriter, writes the previous-sale figures back and hides
 * the window. The basket, the unsettled booking and the printer set-up belong to the register and
 * are reached by reference, so the register must outlive this window.
 */
#include "register/WposModeTOVRIKrecipt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include "data/MSTcatMoney.h"
#include "data/MSTprinterList.h"
#include "data/TableObjects.h"
#include "lib/EFnumINT.h"
#include "lib/MmainMenuBar.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAseam.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterReceipt.h"
#include "register/RegisterSaleWriter.h"
#include "register/RegisterScreen.h"
#include "register/RegisterSettingsStore.h"
#include "register/RegisterSwitches.h"
#include "register/WposModeTOVRIK.h"
#include "register/WsubDisplayPOS.h"

namespace {

// Set only while start() is inside its modal run and null otherwise; current() hands it out.
WposModeTOVRIKrecipt* waiting = nullptr;

QLabel* label(QWidget* parent, const QString& text, const QRect& r) {
    return RegisterScreen::label(parent, text, r, 24);
}

// The order is the order of the tender fields. Event_Open takes the names from it and
// PBregist_Action the booked codes, so index n means the same tender in both.
std::array<qint32, 4> categoriesOf(const DMSTdefParm& s) {
    return {s.POSincomeCat1, s.POSincomeCat2, s.POSincomeCat3, s.POSincomeCat4};
}

// The window has no notice line: a word for the cashier shows beside the field.
void showBeside(EFnumINT* field, const QString& word) {
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), word, field);
}

}  // namespace

// CreateControls must come before Event_Open, which writes into the fields and labels.
WposModeTOVRIKrecipt::WposModeTOVRIKrecipt(WposModeTOVRIK& reg) : register_(reg) {
    layOut(QStringLiteral("レジモード"), QSize(463, 355), QColor(255, 252, 211));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CreateControls();
    Event_Open();
}

WposModeTOVRIKrecipt::~WposModeTOVRIKrecipt() {
    // The register keeps its last tender window hidden, so one may be destroyed while another is
    // waiting. The comparison keeps that from clearing the newer window's pointer.
    if (waiting == this) waiting = nullptr;
}

WposModeTOVRIKrecipt* WposModeTOVRIKrecipt::current() {
    return waiting;
}

void WposModeTOVRIKrecipt::CreateControls() {
    STlabel01 = label(this, QStringLiteral("合計金額"), {112, 14, 121, 30});
    STtotalPrice = RegisterScreen::amountLabel(this, QStringLiteral("-"), {245, 14, 198, 30}, 24);
    const int labelTops[] = {58, 100, 142, 186};
    const int fieldTops[] = {56, 98, 140, 184};
    for (int n = 0; n < 4; ++n) {
        STincomeCat[n] = label(this, QStringLiteral("-"), {20, labelTops[n], 213, 30});
        EFincome[n] = RegisterScreen::placed(new EFnumINT(nullptr, QUBRAnumberValidator::Kind::WholeAmount),
                                             this, {245, fieldTops[n], 198, 30}, 24);
        // Without an input method, typed digits and command keys arrive as plain keys instead of
        // going into a composition.
        EFincome[n]->setAttribute(Qt::WA_InputMethodEnabled, false);
        // Tenders are numbered from 1 in the key handling: field 0 reports as 1, and
        // EFincome_keyDown subtracts 1 again to reach the array.
        EFincome[n]->setKeyDownHandler(
            [this, n](const QString& key) { return EFincome_keyDown(n + 1, key); });
        RegisterScreen::tintOnFocus(EFincome[n]);
    }
    // The total is passed as a function because it is not known yet: start() sets it after the
    // constructor has run.
    RegisterScreen::refuseTendersPastLimit(
        EFincome, [this] { return totalPrice; },
        [](EFnumINT* field, const QString& word) { showBeside(field, word); });
    for (EFnumINT* f : EFincome) connect(f, &EFbase::TextChange, this, &WposModeTOVRIKrecipt::calcPrice);
    STlabel03 = label(this, QStringLiteral("おつり"), {133, 241, 100, 30});
    STchangeAmount = RegisterScreen::amountLabel(this, QStringLiteral("-"), {245, 241, 198, 30}, 24);
    PBregist =
        RegisterScreen::placed(new QPushButton(QStringLiteral("印刷＆登録してクリア「＋」または「space」")),
                               this, {20, 283, 423, 20}, 12);
    // Stays off until calcPrice has found an acceptable change.
    PBregist->setEnabled(false);
    PBprintRecipt = RegisterScreen::placed(new QPushButton(QStringLiteral("印刷のみ「＊」")), this,
                                           {20, 315, 261, 20}, 12);
    PBreturn =
        RegisterScreen::placed(new QPushButton(QStringLiteral("戻る「．」")), this, {293, 315, 150, 20}, 12);
    connect(PBregist, &QPushButton::clicked, this, &WposModeTOVRIKrecipt::PBregist_Action);
    connect(PBprintRecipt, &QPushButton::clicked, this, &WposModeTOVRIKrecipt::PBprintRecipt_Action);
    // Returning only hides the window; retVal is still false from Event_Open, so start() answers
    // that nothing was stored.
    connect(PBreturn, &QPushButton::clicked, this, &QWidget::hide);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);
}

void WposModeTOVRIKrecipt::Event_Open() {
    globalDno = QStringLiteral("【未登録】");
    PBregist->setText(registerSwitches().printOnRegistration
                          ? QStringLiteral("印刷＆登録してクリア「＋」または「space」")
                          : QStringLiteral("登録してクリア「＋」または「space」"));
    const std::array<qint32, 4> categories = categoriesOf(RegisterSettingsStore::current());
    for (int n = 0; n < 4; ++n) {
        // A category that names no money category shows no name; tender 1 stays in use.
        const std::optional<DMSTcatMoney> cat = Tables().MSTcatMoney->recordOf(categories[n]);
        STincomeCat[n]->setText(cat ? cat->name : QString());
        // Being hidden is the mark that the other methods go by: nextCRforIncomeCat passes over
        // such a field and PBregist_Action books it under category 0.
        if (n > 0 && !cat) {
            EFincome[n]->setEnabled(false);
            EFincome[n]->hide();
        }
    }
    retVal = false;
    EFincome[0]->setFocus();
}

// The total must be set before calcPrice, which derives the figures and the button state from it.
// Once the modal run ends, stored or not, the received and change lines of the customer display
// are emptied while its total is left standing.
bool WposModeTOVRIKrecipt::start(QUBRAcurrency total) {
    totalPrice = total;
    calcPrice();
    EFincome[0]->setFocus();
    waiting = this;
    runModal();
    waiting = nullptr;
    if (WsubDisplayPOS* d = WsubDisplayPOS::current()) {
        d->STincome->clear();
        d->STleft->clear();
    }
    return retVal;
}

std::array<QString, 4> WposModeTOVRIKrecipt::tenderTexts() const {
    return {EFincome[0]->text(), EFincome[1]->text(), EFincome[2]->text(), EFincome[3]->text()};
}

// Works from the field texts as they are now. With a total of 1,500, a tender of 2,000 gives a
// change of 500 and enables registration; a tender of 1,000 falls 500 short and disables it.
void WposModeTOVRIKrecipt::calcPrice() {
    using namespace RegisterTenderRules;
    figures_ = figures(totalPrice, tenderTexts(), true);
    STtotalPrice->setText(figures_.totalText);
    STchangeAmount->setText(figures_.changeText);
    PBregist->setEnabled(acceptsChange(figures_.change));
    if (WsubDisplayPOS* d = WsubDisplayPOS::current()) {
        d->STtotalPrice->setText(figures_.totalText);
        // Before any money is entered, the customer sees blank lines instead of a change reckoned
        // from nothing received.
        const bool nothing = figures_.received == QUBRAcurrency();
        d->STincome->setText(nothing ? QString() : figures_.receivedText);
        d->STleft->setText(nothing ? QString() : figures_.changeText);
    }
}

void WposModeTOVRIKrecipt::nextCRforIncomeCat(int n) {
    std::array<bool, 4> visible{};
    // isHidden() tells whether the field itself was hidden; isVisible() would also be false
    // whenever the window is not on screen.
    for (int i = 0; i < 4; ++i) visible[i] = !EFincome[i]->isHidden();
    // nextVisible answers with a tender number from 1, so 3 focuses EFincome[2]; 0 falls back to
    // the first field.
    const int next = RegisterTenderRules::nextVisible(n, visible);
    EFincome[next == 0 ? 0 : next - 1]->setFocus();
}

// A result of false leaves the key to the field, as for a digit; true means it has been dealt with
// here.
bool WposModeTOVRIKrecipt::EFincome_keyDown(int n, const QString& key) {
    using A = RegisterTenderRules::KeyAction;
    switch (RegisterTenderRules::action(key, RegisterTenderRules::Keys::SeparateTender)) {
        case A::Type:
        case A::ToProduct:
            return false;
        case A::Book:
            // A disabled button does not register, by key no more than by mouse; the cashier
            // reads why beside the field, as for a digit too many.
            if (!PBregist->isEnabled()) {
                // Recomputed first so that the reason shown belongs to the texts now in the
                // fields.
                calcPrice();
                QUBRAseam::beep();
                showBeside(EFincome[n - 1], RegisterTenderRules::changeRefusal(figures_.change));
                return true;
            }
            register_.printerSetupObj.pushByKey(PBregist);
            return true;
        case A::Next:
            nextCRforIncomeCat(n);
            return true;
        case A::Leave:
            PBreturn->click();
            return true;
        case A::PrintReceipt:
            register_.printerSetupObj.pushByKey(PBprintRecipt);
            return true;
    }
    return false;
}

void WposModeTOVRIKrecipt::PBregist_Action() {
    // The figures are worked out and checked again here, so the booking does not rest on the
    // button state alone.
    calcPrice();
    if (!RegisterTenderRules::acceptsChange(figures_.change)) return;
    const DMSTdefParm s = RegisterSettingsStore::current();
    // Taken once for both the hand-over and the booking, so that midnight passing in between
    // cannot give them different days.
    const QDate today = RegisterSaleWriter::now().date();
    const std::array<qint32, 4> categories = categoriesOf(s);
    RegisterTender tender;
    for (int n = 0; n < 4; ++n) {
        tender.amount[n] = RegisterTender::amountOf(EFincome[n]->text());
        tender.category[n] = EFincome[n]->isHidden() ? 0 : categories[n];
    }
    // Without a runtime record the sale is handed over under staff code 0.
    const qint32 staff = Tables().DruntimeDefUnique ? Tables().DruntimeDefUnique->staffU_CODE : 0;
    RegisterHandOver sale = RegisterSaleWriter::handOverAtWorkstation(s, today, staff);
    sale.changeMemo = QStringLiteral("おつり");
    // The unsettled booking is held by the register, so a doubtful outcome is still known when a
    // later tender window books.
    const RegisterSaleWriter::Result booked = RegisterSaleWriter::bookOnce(
        register_.unsettledBooking, sale, register_.LBlist->basket(), tender, s.POSnebikiProdU_CODE, today);
    // Not stored: the window stays with what was typed; the writer has told the user why.
    if (booked.failed()) return;
    // Must be set before printing, since printReceipt takes the slip number from here.
    globalDno = booked.saleDno;
    register_.beforeTotalPrice = totalPrice;
    register_.beforeTotalIncome = figures_.received;
    retVal = true;
    // Stored: the keys from here on, those typed as its receipt prints too, are the next sale's.
    register_.tenderBooked();
    if (registerSwitches().printOnRegistration) {
        // The sale is stored whatever becomes of its receipt: the cashier hears which, and
        // may try the receipt again until it comes out.
        register_.tenderPrints(this, nullptr, [this] {
            // Ends when the receipt comes out or the cashier gives any answer but the first
            // button. Neither ending touches the stored sale or retVal.
            while (!printReceipt() &&
                   QUBRAdialog::shared().mainLoop(
                       QStringLiteral("レシート"),
                       QStringLiteral("売上を登録しました（伝票番号 %1）。\n"
                                      "レシートは印刷されていません。もう一度印刷しますか？")
                           .arg(globalDno),
                       QStringLiteral("は　い"), QStringLiteral("いいえ"), QString()) == 1) {
            }
        });
    }
    hide();
}

void WposModeTOVRIKrecipt::PBprintRecipt_Action() {
    // The keys that come while it prints are the window's, given back once they stop.
    register_.tenderPrints(this, this, [this] { printReceipt(); });
    EFincome[0]->setFocus();
}

// Total and change are copied from the labels, so calcPrice must have run since the last edit. The
// basket is read from the register, which must not empty it before start() has returned.
bool WposModeTOVRIKrecipt::printReceipt() {
    RegisterReceipt r = RegisterReceipt::of(RegisterSettingsStore::current(), register_.LBlist->basket());
    r.totalText = STtotalPrice->text();
    for (int n = 0; n < 4; ++n)
        r.tenders.append({STincomeCat[n]->text(), RegisterTender::amountOf(EFincome[n]->text())});
    r.changeText = STchangeAmount->text();
    r.slipNumber = globalDno;
    r.endMark = registerSwitches().receiptEndMark;
    return register_.printerSetupObj.print(r, Tables().MSTprinterList.get(),
                                           register_.printerSetupObj.shiftHeld());
}

void WposModeTOVRIKrecipt::closeEvent(QCloseEvent* event) {
    // The window system's close is the return: nothing stored.
    event->ignore();
    hide();
}
