#include "slips/Westimate.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "controls/EFcustS.h"
#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "controls/PMstaff.h"
#include "controls/PMunit.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "slips/SlipSheetPrint.h"
#include "slips/SlipLineList.h"

namespace {

enum Tab { kLines = 0, kHeader = 1, kHistory = 2, kPrint = 3, kOneOff = 4, kSend = 5 };

constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

const SlipLabel kAddressLabels[] = {
    {"StaticText26", kOneOff, 46, 136, 42, 20, "〒", kRight},
    {"StaticText27", kOneOff, 46, 170, 42, 20, "住所", kRight},
    {"StaticText29", kOneOff, 148, 136, 19, 20, "-", kCentre},
    {"StaticText34", kOneOff, 46, 272, 42, 20, "TEL", kRight},
    {"StaticText35", kOneOff, 258, 272, 42, 20, "FAX", kRight},
    {"StaticText36", kSend, 46, 136, 42, 20, "〒", kRight},
    {"StaticText37", kSend, 148, 136, 19, 20, "-", kCentre},
    {"StaticText28", kSend, 46, 170, 42, 20, "住所", kRight},
    {"StaticText39", kSend, 46, 271, 42, 20, "会社名", kRight},
    {"StaticText38", kSend, 46, 306, 42, 20, "TEL", kRight},
};

const SlipLabel kGreyHints[] = {
    {"STcust11", kOneOff, 434, 169, 218, 20, "市町村名まで"},
    {"STcust111", kOneOff, 434, 203, 218, 20, "〜丁目〜番〜号"},
    {"STcust1111", kOneOff, 434, 237, 218, 20, "ビル名など"},
    {"STcust1112", kSend, 434, 169, 218, 20, "市町村名まで"},
    {"STcust1113", kSend, 434, 203, 218, 20, "〜丁目〜番〜号"},
    {"STcust11111", kSend, 434, 237, 218, 20, "ビル名など"},
    {"STcust111111", kSend, 434, 271, 218, 20, "〜株式会社〜部〜さまなど"},
};

// A check box of the estimate's own pages.
struct SlipBox {
    SlipPlace place;
    const char* caption;  // UTF-8
};

}  // namespace

Westimate::Westimate()
    : EarlySlipWindow(
          earlyFrame(SlipKind::Estimate, QStringLiteral("見積書"),
                     {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照"),
                      QStringLiteral("印刷"), QStringLiteral("諸口対応"), QStringLiteral("直送先")})) {
    buildEarlyHeader(kHeader, "見積日", true);
    buildPages();
    bindAddresses();
    PBexecPrint_ = make(new QPushButton(QStringLiteral("印刷")), {"PBexecPrint", -1, 569, 14, 70, 30});
    addResizeRules({{PBexecPrint_, -1, -1, 181}});
    connect(PBexecPrint_, &QPushButton::clicked, this, [this] { PBexecPrint_Action(); });
    // The price-ratio hint waits beyond the laid-out width until the unit price shows it.
    QLabel* hint = make(productLines()->STinfoPriceRatio(), {"STinfoPriceRatio", -1, 894, 204, 100, 35});
    QUBRAsetScreenFont(hint, 20);
    finishOpening();
    setFocusOrders();
}

Westimate::~Westimate() = default;

void Westimate::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Estimate), [] { return new Westimate; });
}

// ---------------------------------------------------------------- building

// The print options, never stored, and the one-off and the direct-delivery address.
void Westimate::buildPages() {
    const auto box = [this](const SlipBox& b) {
        return make(new QCheckBox(QString::fromUtf8(b.caption)), b.place);
    };
    const auto field = [this](const SlipPlace& place) { return make(new EFstring, place); };
    CBnoDatePrint_ = box(
        {{"CBnoDatePrint", kPrint, 30, 100, 527, 20}, "見積日付を印刷しない（この設定は保存されません）"});
    CBexchangeTaxMessage_ =
        box({{"CBexchangeTaxMessage", kPrint, 30, 132, 527, 20},
             "「消費税」の用語を「消費税及び地方消費税」とする（この設定は保存されません）"});
    CBflgUniqueAdd_ = box({{"CBflgUniqueAdd", kOneOff, 46, 101, 658, 20},
                           "以下の住所で印刷する（会社名は「伝票情報」の「請求先」が使用されます）"});
    EFaddZip1_ = field({"EFaddZip1", kOneOff, 100, 133, 45, 22});
    EFaddZip2_ = field({"EFaddZip2", kOneOff, 169, 133, 57, 22});
    CBflgTmpCompany_ = box({{"CBflgTmpCompany", kOneOff, 343, 133, 80, 20}, "法人"});
    EFadd1_ = field({"EFadd1", kOneOff, 100, 167, 322, 22});
    EFadd2_ = field({"EFadd2", kOneOff, 100, 201, 322, 22});
    EFadd3_ = field({"EFadd3", kOneOff, 100, 235, 322, 22});
    EFtel_ = field({"EFtel", kOneOff, 100, 269, 140, 22});
    EFfax_ = field({"EFfax", kOneOff, 312, 269, 140, 22});

    CBflgPrintSendAdd_ = box({{"CBflgPrintSendAdd", kSend, 46, 101, 658, 20}, "直送先を見積書に印刷する"});
    EFsendAddZip1_ = field({"EFsendAddZip1", kSend, 100, 133, 45, 22});
    EFsendAddZip2_ = field({"EFsendAddZip2", kSend, 169, 133, 57, 22});
    CBflgSendCompany_ = box({{"CBflgSendCompany", kSend, 343, 133, 80, 20}, "法人"});
    EFsendAdd1_ = field({"EFsendAdd1", kSend, 100, 167, 322, 22});
    EFsendAdd2_ = field({"EFsendAdd2", kSend, 100, 201, 322, 22});
    EFsendAdd3_ = field({"EFsendAdd3", kSend, 100, 235, 322, 22});
    EFsendName_ = field({"EFsendName", kSend, 100, 269, 322, 22});
    EFsendTel_ = field({"EFsendTel", kSend, 100, 303, 140, 22});

    labels(kAddressLabels);
    for (const SlipLabel& hint : kGreyHints) {
        QLabel* l = label(hint);
        l->setStyleSheet(QStringLiteral("color: #7F7F7F"));
        l->setToolTip(STcust1()->toolTip());
    }
    setTabFocus(kOneOff, EFaddZip1_);
    setTabFocus(kSend, EFsendAddZip1_);
}

void Westimate::bindAddresses() {
    bindAddress(SlipAddress::OneOff,
                {CBflgUniqueAdd_, CBflgTmpCompany_, EFaddZip1_, EFaddZip2_, EFadd1_, EFadd2_, EFadd3_, EFtel_,
                 EFfax_, nullptr},
                SlipTextForm::AsTyped);
    bindAddress(SlipAddress::DirectDelivery,
                {CBflgPrintSendAdd_, CBflgSendCompany_, EFsendAddZip1_, EFsendAddZip2_, EFsendAdd1_,
                 EFsendAdd2_, EFsendAdd3_, EFsendTel_, nullptr, EFsendName_},
                SlipTextForm::AsTyped);
    // Each address goes round its fields: the one-off through its telephone and fax, the
    // direct delivery through its company name and telephone.
    chainReturns({{EFaddZip1_, EFaddZip2_},
                  {EFadd1_, EFadd2_},
                  {EFadd2_, EFadd3_},
                  {EFadd3_, EFtel_},
                  {EFtel_, EFfax_},
                  {EFfax_, EFaddZip1_},
                  {EFsendAddZip1_, EFsendAddZip2_},
                  {EFsendAdd1_, EFsendAdd2_},
                  {EFsendAdd2_, EFsendAdd3_},
                  {EFsendAdd3_, EFsendName_},
                  {EFsendName_, EFsendTel_},
                  {EFsendTel_, EFsendAddZip1_}});
}

// The Tab key's order on each page; the base's history order is laid over by this one.
void Westimate::setFocusOrders() {
    ProductLineEditor* e = productLines();
    tabOrder({e->EFm_prod(), e->EFm_tanka(), e->EFm_count(), e->EFm_genka(), e->PMm_unit(), e->EFm_shiire(),
              e->EFm_memo(), LBmeisai(), PBdeldata(), PBdupData()});
    tabOrder({EFcust1(), EFcust2(), EFdate1(), PMstaff1(), PMstaff2(), PMstaff3(), EFestKIGEN(), EFestNOUKI(),
              EFestPLACE(), EFestPAYMENT(), EFkenmei(), EFmemo(), CBtimeOut()});
    tabOrder({EFsearchWord(), LBrireki(), PBsearch(), PBcopyMEISAI()});
    tabOrder({CBnoDatePrint_, CBexchangeTaxMessage_});
    tabOrder({EFaddZip1_, EFaddZip2_, CBflgTmpCompany_, EFadd1_, EFadd2_, EFadd3_, EFtel_, EFfax_,
              CBflgUniqueAdd_});
    tabOrder({CBflgPrintSendAdd_, EFsendAddZip1_, EFsendAddZip2_, EFsendAdd1_, EFsendAdd2_, EFsendAdd3_,
              EFsendTel_, CBflgSendCompany_, EFsendName_});
}

// ---------------------------------------------------------------- the header and the document

void Westimate::setNewHeader() {
    EarlySlipWindow::setNewHeader();
    defaultEstimateTerms();
}

// ---------------------------------------------------------------- print

// The first press shows the print options; the two options are never stored.
void Westimate::PBexecPrint_Action() {
    SlipSheetPrint::press(*this, {.printTab = kPrint,
                                  .estimate = {CBnoDatePrint_->isChecked(), CBexchangeTaxMessage_->isChecked()}});
}
