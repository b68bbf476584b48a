#include "slips/Whachu.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "controls/EFcustS.h"
#include "controls/EFprod.h"
#include "controls/PMstaff.h"
#include "controls/PMunit.h"
#include "data/MSTcust.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "slips/SlipSheetPrint.h"
#include "slips/SlipLineList.h"
#include "slips/SlipNumberTexts.h"
#include "slips/WsearchDenU.h"

namespace {

enum Tab { kLines = 0, kHeader = 1, kHistory = 2, kAddress = 3, kSend = 4 };

SlipWindowFrame purchaseOrderFrame() {
    SlipWindowFrame frame{SlipKind::PurchaseOrder,
                          QStringLiteral("発注伝票"),
                          QStringLiteral("発 注 伝 票"),
                          QStringLiteral("発注伝票新規登録"),
                          QStringLiteral("発注伝票編集"),
                          {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照"),
                           QStringLiteral("諸口対応"), QStringLiteral("直送先")},
                          kHeader,
                          kHistory,
                          QStringLiteral("0,80,80,80,60,170,80,0,60,50,80,120,0"),
                          false,
                          QStringLiteral("この新規伝票を保存しますか？"),
                          QString(),
                          QStringLiteral("戻　る"),
                          true};
    frame.linesNeedPartner = true;
    frame.tellsInvalidKind = true;
    return frame;
}

constexpr Qt::Alignment kRight = Qt::AlignRight;

// Where the purchase order lays out the controls the line editor and the base place
// elsewhere: the line row without a cost, the line buttons and the strip at the top.
const SlipPlace kMoved[] = {
    {"PMm_unit", kLines, 246, 184, 100, 20},    {"EFm_totalPrice", kLines, 358, 184, 107, 22},
    {"EFm_memo", kLines, 477, 184, 243, 22},    {"StaticText22", kLines, 395, 163, 63, 20},
    {"StaticText23", kLines, 487, 163, 63, 20}, {"PBdeldata", kLines, 638, 218, 80, 20},
    {"STcustName", -1, 218, 11, 332, 28},       {"STdNo", -1, 317, 39, 76, 20},
};

const SlipLabel kPartnerCaption = {"StaticText4", kHeader, 30, 100, 81, 20, "発注先", kRight};

}  // namespace

std::function<QString(int)> Whachu::orderLinePicker = [](int targetKind) {
    return WsearchDenU::instance().mainLoop(targetKind);
};

Whachu::Whachu() : SlipWindowBase(purchaseOrderFrame()) {
    buildHeader();
    buildAddresses();
    bindHeader();
    ProductLineEditor* e = productLines();
    tabOrder({e->EFm_prod(), e->EFm_tanka(), e->EFm_count(), e->PMm_unit(), e->EFm_totalPrice(),
              e->EFm_memo(), LBmeisai(), PBtenki_, PBdeldata(), PBdupData()});
    tabOrder({EFcust1_, EFdate1_, staffMemo_.staff1, staffMemo_.staff2, staffMemo_.staff3, staffMemo_.kenmei,
              staffMemo_.memo, CBtimeOut_});
    tabOrder({oneOff_.zip1, oneOff_.zip2, oneOff_.add1, oneOff_.add2, oneOff_.add3, oneOff_.tel, oneOff_.fax,
              oneOff_.use, oneOff_.company});
    // The 法人 box beside the postal code, the note last, as on the screen.
    tabOrder({send_.use, send_.zip1, send_.zip2, send_.company, send_.add1, send_.add2, send_.add3, send_.tel,
              send_.name, send_.memo});
    finishOpening();
}

Whachu::~Whachu() = default;

void Whachu::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::PurchaseOrder), [] { return new Whachu; });
}

// ---------------------------------------------------------------- building

void Whachu::buildHeader() {
    for (const SlipPlace& place : kMoved)
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(place.name))) make(control, place);
    QUBRAsetScreenFont(PBdeldata(), 10);

    EFcust1_ = make(new EFcustS, {"EFcust1", kHeader, 123, 97, 196, 22});
    EFdate1_ = placeDates(kHeader, 131).slip;
    staffMemo_ = placeStaffMemo({kHeader, 166, 270, 96});
    CBtimeOut_ = make(new QCheckBox(QStringLiteral("完了")), {"CBtimeOut", kHeader, 123, 410, 150, 20});
    STcust1_ = partnerName({"STcust1", kHeader, 331, 99, 371, 20, "(発注先指定なし)"});
    label(kPartnerCaption);

    PBtenki_ = make(new QPushButton(QStringLiteral("受注転記")), {"PBtenki", kLines, 456, 218, 80, 20});
    QUBRAsetScreenFont(PBtenki_, 10);
    PBexecPrint_ = make(new QPushButton(QStringLiteral("印刷")), {"PBexecPrint", -1, 569, 14, 70, 30});
    addResizeRules({{PBexecPrint_, -1, -1, 181}, {productLines()->EFm_memo(), 507}});
    setTabFocus(kHeader, EFcust1_);
}

// Each address page goes round its text fields; the direct delivery through the
// addressee before the telephone, and its note back to the postal code.
void Whachu::buildAddresses() {
    const QString tip = STcust1_->toolTip();
    SlipAddressBlock* oneOff =
        placeAddress(SlipAddress::OneOff,
                     {kAddress,
                      46,
                      101,
                      {26, 29, 27, 30, 31},
                      "以下の住所で発注書を印刷する（会社名は「伝票情報」の「発注先」が使用されます）",
                      nullptr,
                      false,
                      tip},
                     SlipTextForm::AsTyped);
    SlipAddressBlock* send = placeAddress(
        SlipAddress::DirectDelivery,
        {kSend, 46, 101, {32, 34, 33, 36, 35, 37}, "直送先と発注備考を発注書に印刷する", nullptr, true, tip},
        SlipTextForm::AsTyped);
    for (SlipAddressBlock* block : {oneOff, send}) block->chainReturns();
    oneOff_ = oneOff->fields();
    send_ = send->fields();
    setTabFocus(kAddress, oneOff_.zip1);
    setTabFocus(kSend, send_.zip1);
}

void Whachu::bindHeader() {
    connect(EFcust1_, &EFcustBase::changeCustU_CODE, this, [this] { EFcust1_changeCustU_CODE(); });
    connect(EFcust1_, &EFcustBase::open, this, [this] { EFcust1_->FLGneedWait = true; });
    connect(EFcust1_, &EFbase::LostFocus, this, [this] { STcustName()->setText(EFcust1_->text()); });
    connect(EFcust1_, &EFcustBase::textChange, this, [this] { markChanged(); });
    bindUntaxedHeader({EFdate1_, staffMemo_.kenmei, staffMemo_});
    connect(CBtimeOut_, &QCheckBox::clicked, this, [this] { markChanged(); });
    chainReturns({{EFcust1_, EFdate1_}, {staffMemo_.kenmei, staffMemo_.memo}});
    connect(PBtenki_, &QPushButton::clicked, this, [this] { PBtenki_Action(); });
    connect(PBexecPrint_, &QPushButton::clicked, this, [this] { PBexecPrint_Action(); });
}

// ---------------------------------------------------------------- the header and the document

void Whachu::setNewHeader() {
    EFcust1_->setFocus();
    newUntaxedHeader();
    CBtimeOut_->setChecked(false);
}

// The supplier first (its choice sets the first staff member), then the stored values over it.
void Whachu::showHeader(const DMSThead& h) {
    EFcust1_->setCustData(h.cust1U_CODE, h.cust1Name);
    showUntaxedHeader(h);
    CBtimeOut_->setChecked(h.FLGtimeOut);
    STcustName()->setText(h.cust1Name);
    STdate()->setText(dayText(h.date1));
    STdNo()->setText(h.X_Dno);
}

void Whachu::takeHeader(DMSThead& h) const {
    h.cust1U_CODE = EFcust1_->custU_CODE;
    h.cust1Name = EFcust1_->text().trimmed();
    takeUntaxedHeader(h);
    h.FLGtimeOut = CBtimeOut_->isChecked();
}

// ---------------------------------------------------------------- the line editor's answers

int Whachu::partnerCode() const {
    return EFcust1_->custU_CODE;
}

// The product's cost, whatever the supplier; the line keeps no cost and no tax of its own.
Whachu::ProductEntry Whachu::productEntry(const DMSTprod& product) {
    return {SlipNumberTexts::numberText(product.Sprice), 0, product.unitU_CODE, 0};
}

// ---------------------------------------------------------------- supplier

// A supplier found names itself and brings its staff member; none found says so and
// leaves the staff. Either way the product look-up follows it; the lines stay as priced.
void Whachu::EFcust1_changeCustU_CODE() {
    if (const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(EFcust1_->custU_CODE)) {
        STcust1_->setText(cust->name);
        staffMemo_.staff1->setValue(cust->staffU_CODE);
    } else {
        STcust1_->setText(QStringLiteral("（仕入先指定なし）"));
    }
    productLines()->setPartner(EFcust1_->custU_CODE);
}

// ---------------------------------------------------------------- transfer and print

// The picked order lines join the purchase order whole or not at all; nothing is
// written before it is saved.
void Whachu::PBtenki_Action() {
    pickTransferredLines(orderLinePicker);
}

void Whachu::PBexecPrint_Action() {
    SlipSheetPrint::press(*this);
}
