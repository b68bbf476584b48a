#include "slips/Wjyuchu.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "controls/EFcustU.h"
#include "controls/PMstaff.h"
#include "data/DMSTcust.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAscreenFont.h"
#include "slips/SlipSheetPrint.h"
#include "slips/WsearchDenU.h"

namespace {

enum Tab { kLines = 0, kHeader = 1, kHistory = 2, kAddress = 3 };

// What the order hands on, where the other kinds have the use box of the address.
const SlipLabel kHandedOn = {
    "StaticText34", kAddress, 46, 104, 306, 20, "売上伝票に引き継ぐ情報を以下に設定できます"};

}  // namespace

std::function<QString(int)> Wjyuchu::estimateLinePicker = [](int targetKind) {
    return WsearchDenU::instance().mainLoop(targetKind);
};

Wjyuchu::Wjyuchu()
    : EarlySlipWindow(earlyFrame(SlipKind::Order, QStringLiteral("受注伝票"),
                                 {QStringLiteral("明細編集"), QStringLiteral("伝票情報"),
                                  QStringLiteral("明細参照"), QStringLiteral("諸口対応")})) {
    buildHeader();
    buildAddress();
    bindHeader();
    tabOrder(lineTabOrder(nullptr) << PBtenki_);
    tabOrder({EFcust1(), EFcust2(), EFdate1(), PMstaff1(), PMstaff2(), PMstaff3(), EFkenmei(), EFmemo(),
              EFestPAYMENT(), EFestKIGEN(), EFestNOUKI(), EFestPLACE(), CBtimeOut()});
    tabOrder({oneOff_.zip1, oneOff_.zip2, oneOff_.company, oneOff_.add1, oneOff_.add2, oneOff_.add3,
              oneOff_.tel, oneOff_.fax});
    finishOpening();
}

Wjyuchu::~Wjyuchu() = default;

void Wjyuchu::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Order), [] { return new Wjyuchu; });
}

// ---------------------------------------------------------------- building

void Wjyuchu::buildHeader() {
    buildEarlyHeader(kHeader, false);
    label(kHandedOn);

    PBtenki_ = make(new QPushButton(QStringLiteral("見積転記")), {"PBtenki", kLines, 456, 218, 80, 20});
    QUBRAsetScreenFont(PBtenki_, 10);
    PBexecPrint_ = make(new QPushButton(QStringLiteral("印刷")), {"PBexecPrint", -1, 569, 14, 70, 30});
    addResizeRules({{PBexecPrint_, -1, -1, 181}});
}

// The address goes round its three lines and back to the postal code, the telephone
// and fax on their own.
void Wjyuchu::buildAddress() {
    SlipAddressBlock* block =
        placeAddress(SlipAddress::OneOff,
                     {kAddress, 46, 101, {26, 29, 27, 35, 36}, nullptr, nullptr, false, STcust1()->toolTip()},
                     SlipTextForm::AsTyped);
    block->chainReturns();
    oneOff_ = block->fields();
    chainReturns({{oneOff_.add3, oneOff_.zip1}});
    setTabFocus(kAddress, oneOff_.zip1);
}

void Wjyuchu::bindHeader() {
    connect(PBtenki_, &QPushButton::clicked, this, [this] { PBtenki_Action(); });
    connect(PBexecPrint_, &QPushButton::clicked, this, [this] { PBexecPrint_Action(); });
}

// ---------------------------------------------------------------- the bill-to

// A customer found opens the estimate transfer as well; none found closes it.
void Wjyuchu::billToChosen(const DMSTcust* cust) {
    EarlySlipWindow::billToChosen(cust);
    PBtenki_->setEnabled(cust != nullptr);
}

// ---------------------------------------------------------------- transfer and print

// The picked estimate lines join the order whole or not at all; nothing is written
// before the order is saved.
void Wjyuchu::PBtenki_Action() {
    pickTransferredLines(estimateLinePicker);
}

// Saved, reopened on the same tab, then printed as the order sheet.
void Wjyuchu::PBexecPrint_Action() {
    SlipSheetPrint::press(*this);
}
