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

constexpr Qt::Alignment kRight = Qt::AlignRight;

const SlipLabel kLabels[] = {
    {"StaticText26", kAddress, 46, 136, 42, 20, "〒", kRight},
    {"StaticText27", kAddress, 46, 170, 42, 20, "住所", kRight},
    {"StaticText29", kAddress, 148, 136, 19, 20, "-", Qt::AlignHCenter},
    {"StaticText34", kAddress, 46, 104, 306, 20, "売上伝票に引き継ぐ情報を以下に設定できます"},
    {"StaticText35", kAddress, 46, 272, 42, 20, "TEL", kRight},
    {"StaticText36", kAddress, 258, 272, 42, 20, "FAX", kRight},
};

const SlipLabel kGreyHints[] = {
    {"STcust11", kAddress, 434, 169, 218, 20, "市町村名まで"},
    {"STcust111", kAddress, 434, 203, 218, 20, "〜丁目〜番〜号"},
    {"STcust1111", kAddress, 434, 237, 218, 20, "ビル名など"},
};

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
    tabOrder({EFaddZip1_, EFaddZip2_, CBcompany_, EFadd1_, EFadd2_, EFadd3_, EFtel_, EFfax_});
    finishOpening();
}

Wjyuchu::~Wjyuchu() = default;

void Wjyuchu::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Order), [] { return new Wjyuchu; });
}

// ---------------------------------------------------------------- building

void Wjyuchu::buildHeader() {
    buildEarlyHeader(kHeader, "受注日", false);
    labels(kLabels);

    PBtenki_ = make(new QPushButton(QStringLiteral("見積転記")), {"PBtenki", kLines, 456, 218, 80, 20});
    QUBRAsetScreenFont(PBtenki_, 10);
    PBexecPrint_ = make(new QPushButton(QStringLiteral("印刷")), {"PBexecPrint", -1, 569, 14, 70, 30});
    addResizeRules({{PBexecPrint_, -1, -1, 181}});
}

void Wjyuchu::buildAddress() {
    EFaddZip1_ = make(new EFstring, {"EFaddZip1", kAddress, 100, 133, 45, 22});
    EFaddZip2_ = make(new EFstring, {"EFaddZip2", kAddress, 169, 133, 57, 22});
    CBcompany_ = make(new QCheckBox(QStringLiteral("法人")), {"CBcompany", kAddress, 343, 133, 80, 20});
    EFadd1_ = make(new EFstring, {"EFadd1", kAddress, 100, 167, 322, 22});
    EFadd2_ = make(new EFstring, {"EFadd2", kAddress, 100, 201, 322, 22});
    EFadd3_ = make(new EFstring, {"EFadd3", kAddress, 100, 235, 322, 22});
    EFtel_ = make(new EFstring, {"EFtel", kAddress, 100, 269, 140, 22});
    EFfax_ = make(new EFstring, {"EFfax", kAddress, 312, 269, 140, 22});
    for (const SlipLabel& hint : kGreyHints) {
        QLabel* l = label(hint);
        l->setStyleSheet(QStringLiteral("color: #7F7F7F"));
        l->setToolTip(STcust1()->toolTip());
    }
    setTabFocus(kAddress, EFaddZip1_);
}

void Wjyuchu::bindHeader() {
    bindAddress(
        SlipAddress::OneOff,
        {nullptr, CBcompany_, EFaddZip1_, EFaddZip2_, EFadd1_, EFadd2_, EFadd3_, EFtel_, EFfax_, nullptr},
        SlipTextForm::AsTyped);
    // The address goes round its three lines, and the telephone and fax back to the postal code.
    chainReturns({{EFaddZip1_, EFaddZip2_},
                  {EFadd1_, EFadd2_},
                  {EFadd2_, EFadd3_},
                  {EFadd3_, EFaddZip1_},
                  {EFtel_, EFfax_},
                  {EFfax_, EFaddZip1_}});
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
    const QString picked = estimateLinePicker(storedValue(SlipKind::Order));
    if (!picked.isEmpty()) takeTransferredLines(picked);
}

// Saved, reopened on the same tab, then printed as the order sheet.
void Wjyuchu::PBexecPrint_Action() {
    SlipSheetPrint::press(*this);
}
