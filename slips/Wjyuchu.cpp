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

SlipWindowFrame orderFrame() {
    SlipWindowFrame frame{SlipKind::Order,
                          QStringLiteral("受注伝票"),
                          QStringLiteral("受 注 伝 票"),
                          QStringLiteral("受注伝票新規登録"),
                          QStringLiteral("受注伝票編集"),
                          {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照"),
                           QStringLiteral("諸口対応")},
                          kHeader,
                          kHistory,
                          QStringLiteral("0,80,80,20,60,170,80,80,60,20,80,120,120"),
                          true,
                          QStringLiteral("この新規伝票を保存しますか？"),
                          QString(),
                          QStringLiteral("戻　る"),
                          true};
    frame.linesNeedPartner = true;
    return frame;
}

constexpr Qt::Alignment kRight = Qt::AlignRight;

const SlipLabel kLabels[] = {
    {"StaticText1", kHeader, 30, 164, 81, 20, "受注日", kRight},
    {"StaticText4", kHeader, 30, 100, 81, 20, "請求先", kRight},
    {"StaticText5", kHeader, 30, 132, 81, 20, "納品先", kRight},
    {"StaticText6", kHeader, 30, 199, 81, 20, "担当１", kRight},
    {"StaticText7", kHeader, 30, 231, 81, 20, "担当２", kRight},
    {"StaticText8", kHeader, 30, 263, 81, 20, "入力担当", kRight},
    {"StaticText15", kHeader, 30, 303, 81, 20, "件名", kRight},
    {"StaticText16", kHeader, 30, 335, 81, 20, "備考", kRight},
    {"StaticText30", kHeader, 331, 269, 68, 20, "支払条件", kRight},
    {"StaticText31", kHeader, 331, 234, 68, 20, "納入場所", kRight},
    {"StaticText32", kHeader, 331, 199, 68, 20, "納期", kRight},
    {"StaticText33", kHeader, 331, 164, 68, 20, "有効期限", kRight},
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

Wjyuchu::Wjyuchu() : SellingSlipWindow(orderFrame()) {
    buildHeader();
    buildAddress();
    bindHeader();
    tabOrder(lineTabOrder(nullptr) << PBtenki_);
    tabOrder({EFcust1(), EFcust2(), EFdate1_, PMstaff1_, PMstaff2_, PMstaff3_, EFkenmei_, EFmemo_,
              EFestPAYMENT_, EFestKIGEN_, EFestNOUKI_, EFestPLACE_, CBtimeOut_});
    tabOrder({EFaddZip1_, EFaddZip2_, CBcompany_, EFadd1_, EFadd2_, EFadd3_, EFtel_, EFfax_});
    finishOpening();
}

Wjyuchu::~Wjyuchu() = default;

void Wjyuchu::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Order), [] { return new Wjyuchu; });
}

// ---------------------------------------------------------------- building

void Wjyuchu::buildHeader() {
    buildCustomers(kHeader);
    EFdate1_ = make(new EFdate, {"EFdate1", kHeader, 123, 161, 109, 22});
    PMstaff1_ = make(new PMstaff, {"PMstaff1", kHeader, 123, 196, 130, 20});
    PMstaff2_ = make(new PMstaff, {"PMstaff2", kHeader, 123, 228, 130, 20});
    PMstaff3_ = make(new PMstaff, {"PMstaff3", kHeader, 123, 260, 130, 20});
    EFkenmei_ = make(new EFstring, {"EFkenmei", kHeader, 123, 300, 470, 22});
    EFmemo_ = make(new QPlainTextEdit, {"EFmemo", kHeader, 123, 332, 470, 96});
    EFestKIGEN_ = make(new EFstring, {"EFestKIGEN", kHeader, 411, 161, 205, 22});
    EFestNOUKI_ = make(new EFstring, {"EFestNOUKI", kHeader, 411, 196, 205, 22});
    EFestPLACE_ = make(new EFstring, {"EFestPLACE", kHeader, 411, 231, 205, 22});
    EFestPAYMENT_ = make(new EFstring, {"EFestPAYMENT", kHeader, 411, 266, 205, 22});
    CBtimeOut_ = make(new QCheckBox(QStringLiteral("完了")), {"CBtimeOut", kHeader, 123, 440, 150, 20});
    labels(kLabels);

    PBtenki_ = make(new QPushButton(QStringLiteral("見積転記")), {"PBtenki", kLines, 456, 218, 80, 20});
    QUBRAsetScreenFont(PBtenki_, 10);
    PBexecPrint_ = make(new QPushButton(QStringLiteral("印刷")), {"PBexecPrint", -1, 569, 14, 70, 30});
    addResizeRules({{PBexecPrint_, -1, -1, 181}});
    setTabFocus(kHeader, EFcust1());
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
    bindUntaxedHeader({EFdate1_, PMstaff1_, PMstaff2_, PMstaff3_, nullptr, EFkenmei_, EFmemo_, EFestKIGEN_});
    bindEstimateTerms({EFestKIGEN_, EFestNOUKI_, EFestPLACE_, EFestPAYMENT_}, SlipTextForm::AsTyped);
    bindAddress(
        SlipAddress::OneOff,
        {nullptr, CBcompany_, EFaddZip1_, EFaddZip2_, EFadd1_, EFadd2_, EFadd3_, EFtel_, EFfax_, nullptr},
        SlipTextForm::AsTyped);
    connect(CBtimeOut_, &QCheckBox::clicked, this, [this] { markChanged(); });
    // Return walks the header and the terms back to the subject; the address goes round
    // its three lines, and the telephone and fax back to the postal code.
    chainReturns({{EFcust1(), EFcust2()},
                  {EFcust2(), EFdate1_},
                  {EFkenmei_, EFmemo_},
                  {EFestKIGEN_, EFestNOUKI_},
                  {EFestNOUKI_, EFestPLACE_},
                  {EFestPLACE_, EFestPAYMENT_},
                  {EFestPAYMENT_, EFkenmei_},
                  {EFaddZip1_, EFaddZip2_},
                  {EFadd1_, EFadd2_},
                  {EFadd2_, EFadd3_},
                  {EFadd3_, EFaddZip1_},
                  {EFtel_, EFfax_},
                  {EFfax_, EFaddZip1_}});
    connect(PBtenki_, &QPushButton::clicked, this, [this] { PBtenki_Action(); });
    connect(PBexecPrint_, &QPushButton::clicked, this, [this] { PBexecPrint_Action(); });
}

// ---------------------------------------------------------------- the header and the document

void Wjyuchu::setNewHeader() {
    EFcust1()->setFocus();
    newUntaxedHeader();
    CBtimeOut_->setChecked(false);
}

// The customers first (the bill-to's choice sets the first staff member), then the stored
// values over them.
void Wjyuchu::showHeader(const DMSThead& h) {
    showCustomers(h);
    showUntaxedHeader(h);
    CBtimeOut_->setChecked(h.FLGtimeOut);
    STcustName()->setText(h.cust1Name);
    STdate()->setText(dayText(h.date1));
    STdNo()->setText(h.X_Dno);
}

void Wjyuchu::takeHeader(DMSThead& h) const {
    takeCustomers(h);
    takeUntaxedHeader(h);
    h.FLGtimeOut = CBtimeOut_->isChecked();
}

// ---------------------------------------------------------------- the bill-to

// A customer found brings its staff member and opens the estimate transfer; none found
// closes the transfer and leaves the rest.
void Wjyuchu::billToChosen(const DMSTcust* cust) {
    if (cust) PMstaff1_->setValue(cust->staffU_CODE);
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
