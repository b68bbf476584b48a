/*
 * Sets up the shared slip window for purchases and moves the supplier, dates, tax terms and staff
 * between its controls and a DMSThead. The constructor builds the controls first, because binding
 * and tab order use the pointers that building fills in. Choosing a supplier then drives the
 * header: a found record supplies staff, tax terms and dates and opens the purchase-order
 * transfer. The line editor calls back here for the partner code, a product's purchase values and
 * the storing of a price.
 */
#include "slips/Wshiire.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTprod.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "controls/EFcustS.h"
#include "controls/EFprod.h"
#include "controls/PMstaff.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"
#include "slips/SlipNumberTexts.h"
#include "slips/WsearchDenS.h"

namespace {

// These are tab positions, so they must stay in the order of the tab titles listed in
// purchaseFrame.
enum Tab { kLines = 0, kHeader = 1, kHistory = 2, kPrint = 3 };

// The values fill SlipWindowFrame by position. Two neighbouring texts swapped here would still
// compile and show up in the wrong place.
SlipWindowFrame purchaseFrame() {
    return {SlipKind::Purchase,
            QStringLiteral("仕入伝票"),
            QStringLiteral("仕 入 伝 票"),
            QStringLiteral("仕入伝票新規登録"),
            QStringLiteral("仕入伝票編集"),
            {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照"),
             QStringLiteral("印刷処理")},
            kHeader,
            kHistory,
            QStringLiteral("0,80,80,80,60,160,80,0,60,50,80,120,0"),
            false,
            QStringLiteral("この新規伝票を保存しますか？"),
            QString(),
            QStringLiteral("戻　る"),
            true};
}

constexpr Qt::Alignment kRight = Qt::AlignRight;

// Captions end 12 short of their field: 364 + 81 and 381 + 64 both give 445, beside fields at 457,
// and 30 + 81 gives 111, beside EFcust1 at 123. Move a caption and its field together.
const SlipLabel kLabels[] = {
    {"StaticText4", kHeader, 30, 100, 81, 20, "仕入先", kRight},
    {"StaticText9", kHeader, 364, 132, 81, 20, "消費税率", kRight},
    {"StaticText10", kHeader, 364, 164, 81, 20, "計上方法", kRight},
    {"StaticText11", kHeader, 364, 196, 81, 20, "計算方法", kRight},
    {"StaticText12", kHeader, 381, 228, 64, 20, "売上金額", kRight},
    {"StaticText13", kHeader, 381, 250, 64, 20, "消費税", kRight},
    {"StaticText14", kHeader, 381, 272, 64, 20, "合計金額", kRight},
};

}  // namespace

// The lambda puts off instance() until a transfer is asked for, so no window is made during static
// initialization, before the application object exists.
std::function<QString(int)> Wshiire::purchaseOrderLinePicker = [](int targetKind) {
    return WsearchDenS::instance().mainLoop(targetKind);
};

Wshiire::Wshiire() : SlipWindowBase(purchaseFrame()) {
    buildHeader();
    bindHeader();
    tabOrder(lineTabOrder(PBtenki_));
    tabOrder({EFcust1_, EFdate1_, EFtax_, EFdate2_, EFdate3_, staffMemo_.staff1, staffMemo_.staff2,
              staffMemo_.staff3, PMtaxRaising1_, PMtaxCalc1_, staffMemo_.kenmei, staffMemo_.memo});
    finishOpening();
}

Wshiire::~Wshiire() = default;

// The maker returns a new window on each call, so several purchase slips need not share one.
void Wshiire::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Purchase), [] { return new Wshiire; });
}

// ---------------------------------------------------------------- building

void Wshiire::buildHeader() {
    EFcust1_ = make(new EFcustS, {"EFcust1", kHeader, 123, 97, 196, 22});
    const SlipBillingDates::Fields dates = placeDates(kHeader, 129);
    EFdate1_ = dates.slip;
    EFdate2_ = dates.billing;
    EFdate3_ = dates.collection;
    staffMemo_ = placeStaffMemo({kHeader, 226, 337, 96});
    EFtax_ = make(new EFnumDBL, {"EFtax", kHeader, 457, 129, 92, 22});
    PMtaxRaising1_ = make(new PMtaxRaising, {"PMtaxRaising1", kHeader, 457, 161, 136, 20});
    PMtaxCalc1_ = make(new PMtaxCalc, {"PMtaxCalc1", kHeader, 457, 193, 136, 20});
    labels(kLabels);
    STtotalPrice_ = figures({"STtotalPrice", kHeader, 457, 228, 92, 20, "0", kRight});
    STtax_ = figures({"STtax", kHeader, 457, 250, 92, 20, "0", kRight});
    STtotal_ = figures({"STtotal", kHeader, 457, 272, 92, 20, "0", kRight});
    STcust1_ = partnerName({"STcust1", kHeader, 331, 99, 371, 20, "(仕入先指定なし)"});
    STinfoSOUKO_ = label({"STinfoSOUKO", kHeader, 265, 226, 100, 85, "【 対象倉庫 】\n-----"});
    STinfoSOUKO_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    STinfoSOUKO_->setWordWrap(true);

    PBtenki_ = make(new QPushButton(QStringLiteral("発注転記")), {"PBtenki", kLines, 456, 218, 80, 20});
    QUBRAsetScreenFont(PBtenki_, 10);
    // Stays disabled until EFcust1_changeCustU_CODE finds a supplier record.
    PBtenki_->setEnabled(false);
    productLines()->EFm_tanka()->setToolTip(
        QStringLiteral("「SHIFT」を押したまま「RETURN/"
                       "ENTER」を押すと現在入力されている金額を商品マスタの「仕入金額」に登録します"));
    // The last place is for the profit label, which the sales window fills; a purchase shows no
    // profit.
    setTotalLabels(STtotalPrice_, STtax_, STtotal_, nullptr);
    setTabFocus(kHeader, EFcust1_);
}

void Wshiire::bindHeader() {
    connect(EFcust1_, &EFcustBase::changeCustU_CODE, this, [this] { EFcust1_changeCustU_CODE(); });
    connect(EFcust1_, &EFcustBase::open, this, [this] { EFcust1_->FLGneedWait = true; });
    // This shows the name as typed, while STcust1_ shows the one in the supplier record, so the
    // two can differ.
    connect(EFcust1_, &EFbase::LostFocus, this, [this] { STcustName()->setText(EFcust1_->text()); });
    connect(EFcust1_, &EFcustBase::textChange, this, [this] { markChanged(); });
    // Must be set before the next call, which hands staffMemo_ on with its warehouse label.
    staffMemo_.warehouse = STinfoSOUKO_;
    bindTaxedHeader({EFdate1_, EFdate2_, EFdate3_, EFtax_, PMtaxRaising1_, PMtaxCalc1_, staffMemo_});
    // Return goes from the first field of a pair to the second. From the tax rate it leads
    // straight to kenmei, whereas Tab also visits the staff and tax popups.
    chainReturns({{EFcust1_, EFdate1_},
                  {EFdate3_, EFtax_},
                  {EFtax_, staffMemo_.kenmei},
                  {staffMemo_.kenmei, staffMemo_.memo}});
    connect(PBtenki_, &QPushButton::clicked, this, [this] { PBtenki_Action(); });
}

// ---------------------------------------------------------------- the header and the document

void Wshiire::setNewHeader() {
    EFcust1_->setFocus();
    // With no settings table, or no first row in it, a default-constructed row supplies the rates.
    const DMSTdefParm defaults = Tables().MSTdefParam ? Tables().MSTdefParam->dat.value(0) : DMSTdefParm{};
    newTaxedHeader(defaults.Stax1, defaults.Stax2);
    dateToday(false);
}

// The supplier first (its choice resets the dates, staff and tax), then the stored values over it.
void Wshiire::showHeader(const DMSThead& h) {
    EFcust1_->setCustData(h.cust1U_CODE, h.cust1Name);
    // When the record is gone, the backup date is left alone, but the name stored in the slip is
    // still shown below.
    if (const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(h.cust1U_CODE)) {
        STcust1_->setText(cust->name);
        // Keeps the day only: a slip stamped 14:30 is remembered as 00:00 of that day.
        DATEbkupDate1 = QDateTime(h.date1.date(), QTime(0, 0));
    }
    showTaxedHeader(h);
    STcustName()->setText(h.cust1Name);
    STdate()->setText(dayText(h.date1));
    STdNo()->setText(h.X_Dno);
}

// The name is stored beside the code, trimmed and as it stands in the field, so the slip keeps its
// own wording even where the supplier record says otherwise.
void Wshiire::takeHeader(DMSThead& h) const {
    h.cust1U_CODE = EFcust1_->custU_CODE;
    h.cust1Name = EFcust1_->text().trimmed();
    takeTaxedHeader(h);
}

// ---------------------------------------------------------------- the line editor's purchase answers

int Wshiire::partnerCode() const {
    return EFcust1_->custU_CODE;
}

// The purchase price whatever the supplier; no cost on a purchase line.
Wshiire::ProductEntry Wshiire::productEntry(const DMSTprod& product) {
    return {SlipNumberTexts::numberText(product.Sprice), 0, product.unitU_CODE, product.StaxRise};
}

// True comes back only once the price is stored; a missing product and a failed store both give
// false.
bool Wshiire::storeUnitPrice() {
    const int p = productLines()->EFm_prod()->prodU_CODE;
    if (p < 1) {
        QUBRAmsgBox(QStringLiteral("商品が指定されていないため，仕入金額を登録できません。"));
        return false;
    }
    // Not stored (the library has said why): the field keeps its colour.
    return !Tables()
                .MSTprod->LIBstorePurchasePrice(p, QUBRAval(productLines()->EFm_tanka()->text()))
                .failed();
}

// ---------------------------------------------------------------- supplier

void Wshiire::EFcust1_changeCustU_CODE() {
    if (const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(EFcust1_->custU_CODE)) {
        STcust1_->setText(cust->name);
        // These replace staff and tax choices made by hand. The terms come from the record's SH
        // fields; the sales window reads the UR ones.
        staffMemo_.staff1->setValue(cust->staffU_CODE);
        PMtaxCalc1_->setValue(cust->SHtaxCalc);
        PMtaxRaising1_->setValue(cust->SHtaxRise);
        PBtenki_->setEnabled(true);
        rederiveDates();
    } else {
        // Only the name and the transfer button are reset here; staff, tax terms and dates keep
        // their last values.
        STcust1_->setText(QStringLiteral("（仕入先指定なし）"));
        PBtenki_->setEnabled(false);
    }
    // Runs in both cases, so the base also hears of a supplier that was cleared or not found.
    partnerChanged();
}

// ---------------------------------------------------------------- purchase-order transfer

// The picked purchase-order lines join the slip whole or not at all; nothing is
// written before the slip is saved.
void Wshiire::PBtenki_Action() {
    // The picker is read at the click, so a replacement assigned to it also works in windows
    // already open.
    pickTransferredLines(purchaseOrderLinePicker);
}
