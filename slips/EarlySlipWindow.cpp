/*
 * Builds and fills the header tab that the earlier slip stages share. earlyFrame supplies the
 * captions and settings for the constructor, and buildEarlyHeader must have created the controls
 * before a header is set new, shown or taken. The bound untaxed header then carries most values
 * both ways, while the completion box is handled here by itself.
 */
#include "slips/EarlySlipWindow.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include "controls/EFcustU.h"
#include "controls/PMstaff.h"
#include "data/DMSTcust.h"
#include "lib/EFdate.h"
#include "lib/EFstring.h"

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight;

// The captions of the estimate's terms in an earlier-stage header.
const SlipLabel kEarlyHeaderLabels[] = {
    {"StaticText30", 0, 331, 269, 68, 20, "支払条件", kRight},
    {"StaticText31", 0, 331, 234, 68, 20, "納入場所", kRight},
    {"StaticText32", 0, 331, 199, 68, 20, "納期", kRight},
    {"StaticText33", 0, 331, 164, 68, 20, "有効期限", kRight},
};

}  // namespace

EarlySlipWindow::EarlySlipWindow(SlipWindowFrame frame) : SellingSlipWindow(std::move(frame)) {}

SlipWindowFrame EarlySlipWindow::earlyFrame(SlipKind kind, const QString& slip, const QStringList& tabs) {
    QString heading;
    // A space goes before each character but the first, so "見積書" becomes "見 積 書".
    for (QChar c : slip) heading += heading.isEmpty() ? QString(c) : u' ' + QString(c);
    SlipWindowFrame frame{kind,
                          slip,
                          heading,
                          slip + QStringLiteral("新規登録"),
                          slip + QStringLiteral("編集"),
                          tabs,
                          1,
                          2,
                          QStringLiteral("0,80,80,80,60,170,80,80,60,50,80,120,120"),
                          true,
                          QStringLiteral("この新規伝票を保存しますか？"),
                          QString(),
                          QStringLiteral("戻　る"),
                          true};
    frame.linesNeedPartner = true;
    return frame;
}

void EarlySlipWindow::buildEarlyHeader(int tab, bool blankDateIsToday) {
    // The customer fields come first because the tab focus and the Return chain below use them.
    buildCustomers(tab);
    EFdate1_ = placeDates(tab, 161).slip;
    staffMemo_ = placeStaffMemo({tab, 196, 300, 96});
    EFestKIGEN_ = make(new EFstring, {"EFestKIGEN", tab, 411, 161, 205, 22});
    EFestNOUKI_ = make(new EFstring, {"EFestNOUKI", tab, 411, 196, 205, 22});
    EFestPLACE_ = make(new EFstring, {"EFestPLACE", tab, 411, 231, 205, 22});
    EFestPAYMENT_ = make(new EFstring, {"EFestPAYMENT", tab, 411, 266, 205, 22});
    CBtimeOut_ = make(new QCheckBox(QStringLiteral("完了")), {"CBtimeOut", tab, 123, 440, 150, 20});
    // Each caption is copied, since the table is constant and its tab of 0 has to give way to the
    // tab passed in.
    for (SlipLabel caption : kEarlyHeaderLabels) {
        caption.tab = tab;
        label(caption);
    }
    setTabFocus(tab, EFcust1());

    UntaxedHeader header{EFdate1_, EFestKIGEN_, staffMemo_};
    header.blankDateIsToday = blankDateIsToday;
    bindUntaxedHeader(header);
    bindEstimateTerms({EFestKIGEN_, EFestNOUKI_, EFestPLACE_, EFestPAYMENT_}, SlipTextForm::AsTyped);
    // The clicked signal comes from the user's action and not from setChecked, so filling the
    // header does not mark the slip changed through this box.
    connect(CBtimeOut_, &QCheckBox::clicked, this, [this] { markChanged(); });
    chainReturns({{EFcust1(), EFcust2()},
                  {EFcust2(), EFdate1_},
                  {staffMemo_.kenmei, staffMemo_.memo},
                  {EFestKIGEN_, EFestNOUKI_},
                  {EFestNOUKI_, EFestPLACE_},
                  {EFestPLACE_, EFestPAYMENT_},
                  {EFestPAYMENT_, staffMemo_.kenmei}});
}

void EarlySlipWindow::setNewHeader() {
    EFcust1()->setFocus();
    newUntaxedHeader();
    // The box is not part of the bound header, so newUntaxedHeader cannot reset it.
    CBtimeOut_->setChecked(false);
}

void EarlySlipWindow::showHeader(const DMSThead& h) {
    // In the reverse order, the staff member set by the customer could replace the one stored with
    // the slip.
    showCustomers(h);
    showUntaxedHeader(h);
    CBtimeOut_->setChecked(h.FLGtimeOut);
    // The band is filled from the record, not from the fields, so it shows the values as stored.
    STcustName()->setText(h.cust1Name);
    STdate()->setText(dayText(h.date1));
    STdNo()->setText(h.X_Dno);
}

void EarlySlipWindow::takeHeader(DMSThead& h) const {
    takeCustomers(h);
    takeUntaxedHeader(h);
    h.FLGtimeOut = CBtimeOut_->isChecked();
}

void EarlySlipWindow::billToChosen(const DMSTcust* cust) {
    if (cust) staffMemo_.staff1->setValue(cust->staffU_CODE);
}
