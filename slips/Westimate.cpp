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
    buildEarlyHeader(kHeader, true);
    buildPages();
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
    CBnoDatePrint_ = box(
        {{"CBnoDatePrint", kPrint, 30, 100, 527, 20}, "見積日付を印刷しない（この設定は保存されません）"});
    CBexchangeTaxMessage_ =
        box({{"CBexchangeTaxMessage", kPrint, 30, 132, 527, 20},
             "「消費税」の用語を「消費税及び地方消費税」とする（この設定は保存されません）"});
    // Each address goes round its fields: the one-off through its telephone and fax, the
    // direct delivery through its company name and telephone.
    SlipAddressBlock* oneOff =
        placeAddress(SlipAddress::OneOff,
                     {kOneOff,
                      46,
                      101,
                      {26, 29, 27, 34, 35},
                      "以下の住所で印刷する（会社名は「伝票情報」の「請求先」が使用されます）",
                      "CBflgTmpCompany",
                      false,
                      STcust1()->toolTip()},
                     SlipTextForm::AsTyped);
    SlipAddressBlock* send = placeAddress(SlipAddress::DirectDelivery,
                                          {kSend,
                                           46,
                                           101,
                                           {36, 37, 28, 39, 38},
                                           "直送先を見積書に印刷する",
                                           nullptr,
                                           false,
                                           STcust1()->toolTip()},
                                          SlipTextForm::AsTyped);
    for (SlipAddressBlock* block : {oneOff, send}) block->chainReturns();
    oneOff_ = oneOff->fields();
    send_ = send->fields();
    setTabFocus(kOneOff, oneOff_.zip1);
    setTabFocus(kSend, send_.zip1);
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
    tabOrder({oneOff_.zip1, oneOff_.zip2, oneOff_.company, oneOff_.add1, oneOff_.add2, oneOff_.add3,
              oneOff_.tel, oneOff_.fax, oneOff_.use});
    tabOrder({send_.use, send_.zip1, send_.zip2, send_.add1, send_.add2, send_.add3, send_.tel, send_.company,
              send_.name});
}

// ---------------------------------------------------------------- the header and the document

void Westimate::setNewHeader() {
    EarlySlipWindow::setNewHeader();
    defaultEstimateTerms();
}

// ---------------------------------------------------------------- print

// The first press shows the print options; the two options are never stored.
void Westimate::PBexecPrint_Action() {
    SlipSheetPrint::press(
        *this,
        {.printTab = kPrint, .estimate = {CBnoDatePrint_->isChecked(), CBexchangeTaxMessage_->isChecked()}});
}
