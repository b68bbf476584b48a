/*
 * Totals amounts and gross profit per staff member for a period and slip kind, and lists the slips
 * of the selected member. load() reads the figures and then applies the split rule and ratio to
 * them; selecting a row runs LBlistStaff_Change(), which reads that member's slips, and a
 * double-click there opens one. Both readers take their input from conditions(), so a field that
 * cannot be used stops either of them and leaves what is shown alone. DenCat carries the slip kind
 * from the slip list's loading to the double-click.
 */
#include "stats/WcalcStaff.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"
#include "stats/LBqueryList.h"
#include "stats/StaffTotals.h"

namespace {

constexpr int kDetailTop = 306;
constexpr int kSlipColumn = 1;

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("担当者別集計");
    c.size = {650, 500};
    c.resizableWidth = false;
    return c;
}

// The period's totals are drawn smaller where their line is too short, never cut.
QLabel* label(const QString& text, QWidget* parent, QRect place, Qt::Alignment align) {
    return QUBRAfitLabel::place(parent, text, place, align);
}

// A date field's text that names a day.
bool usable(const EFdate* field) {
    return QUBRAcheckDateFormat(field->text()) && !QUBRAtrimAll(field->text()).isEmpty();
}

QDate dateOf(const EFdate* field) {
    return QDate::fromString(QUBRAmakeDateFormat(field->text()), QStringLiteral("yyyy-MM-dd"));
}

int whole(const QString& text) {
    return int(QUBRAval(text));
}

}  // namespace

WcalcStaff::WcalcStaff() : ReportWindowFrame(config()) {
    PBprint->hide();
    addDateRange(this, QRect(30, 90, 140, 22), QRect(199, 90, 140, 22));
    EFdateStart = EFdateFrom;
    EFdateEnd = EFdateTo;

    PMcondition = new QComboBox(this);
    PMcondition->setGeometry(30, 58, 381, 20);
    // The index is the rule handed to StaffTotals and compared with BothInFull and ShareAlways, so
    // the rows must keep the order of those constants.
    PMcondition->addItems({QStringLiteral("第一担当者と第二担当者をそれぞれ 100% で集計"),
                           QStringLiteral("比率で集計（片方の担当者指定なしの場合はもう片方に 100%）"),
                           QStringLiteral("比率で集計（片方の担当者指定なしの場合でも指定比率で計算）")});
    STcond1 = label(QStringLiteral("第一担当者を"), this, {415, 63, 84, 20}, Qt::AlignRight);
    EFratio = new EFnumINT(this);
    EFratio->setGeometry(511, 58, 80, 22);
    STcond2 = label(QStringLiteral("%"), this, {600, 63, 30, 20}, Qt::AlignLeft);
    PMcondition2 = new QComboBox(this);
    PMcondition2->setGeometry(351, 90, 148, 20);
    // The slip kind travels as the item's data, not as its index; the default, though, is set by
    // index, 2 being 売上.
    PMcondition2->addItem(QStringLiteral("見積"), int(SlipKind::Estimate));
    PMcondition2->addItem(QStringLiteral("受注"), int(SlipKind::Order));
    PMcondition2->addItem(QStringLiteral("売上"), int(SlipKind::Sale));
    PMcondition2->setCurrentIndex(2);
    PBexecCalc = addRunButton(this, QRect(511, 90, 60, 20), QStringLiteral("実行"));
    STinfo = label(QStringLiteral("-"), this, {30, 122, 600, 20}, Qt::AlignLeft);
    STinfo->setStyleSheet(QStringLiteral("color:#0000FF"));

    LBlistStaff = new LBqueryList(StaffTotals::memberQuery(), this);
    LBlistStaff->setGeometry(20, 154, 610, 140);
    // The first column is 0 wide and holds the staff number that LBlistStaff_Change() reads.
    LBlistStaff->setColumnWidths(QStringLiteral("0,80,*,100,100,100,100"));
    LBlistDetail = new LBqueryList(StaffTotals::slipQuery(), this);
    LBlistDetail->setGeometry(20, kDetailTop, 610, 174);
    LBlistDetail->setColumnWidths(QStringLiteral("0,*,110,110"));

    // Connected after the filling, which moves the index from -1 to 0: the handler touches EFratio
    // and the labels, which did not exist at that point.
    connect(PMcondition, &QComboBox::currentIndexChanged, this, &WcalcStaff::PMcondition_Change);
    EFratio->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) EFdateStart->setFocus();
        return false;
    });
    for (LBqueryList* list : {LBlistStaff, LBlistDetail})
        list->setKeyDownHandler([this](const QString& k) {
            if (k == QString(QChar(27))) EFdateStart->setFocus();
            return false;
        });
    connect(LBlistStaff, &QUBRAlistBox::Change, this, &WcalcStaff::LBlistStaff_Change);
    connect(LBlistDetail, &QUBRAlistBox::DoubleClick, this, &WcalcStaff::LBlistDetail_DoubleClick);

    setTabOrder(EFdateStart, EFdateEnd);
    setTabOrder(EFdateEnd, PMcondition2);
    setTabOrder(PMcondition2, PBexecCalc);
    setTabOrder(PBexecCalc, PMcondition);
    setTabOrder(PMcondition, EFratio);
    setTabOrder(EFratio, LBlistStaff);
    setTabOrder(LBlistStaff, LBlistDetail);
    setTabOrder(LBlistDetail, PBreturn);
    setSlot(&App().WINcalcStaff);
    finishLayout();

    // From the 15th on the period is the month of today, before it the month before.
    QDate today = QUBRAtoday();
    // On 10 March 2024 this gives 10 February and a period of 1 to 29 February; on 15 March it is
    // 1 to 31 March. The last day is the first of the next month less one, which settles month
    // lengths and leap years.
    if (today.day() < 15) today = today.addMonths(-1);
    const QDate first(today.year(), today.month(), 1);
    EFdateStart->setText(QUBRAformat::date(first, QUBRAformat::kDate));
    EFdateEnd->setText(QUBRAformat::date(first.addMonths(1).addDays(-1), QUBRAformat::kDate));
    // No index change has been signalled since the connection, so the handler is called by hand to
    // set the ratio controls for row 0.
    PMcondition_Change(0);
}

WcalcStaff::~WcalcStaff() = default;

WcalcStaff* WcalcStaff::open() {
    return QUBRAopenSingle<WcalcStaff>(App().WINcalcStaff);
}

std::optional<WcalcStaff::Conditions> WcalcStaff::conditions() {
    for (EFdate* field : {EFdateStart, EFdateEnd})
        if (!usable(field)) {
            field->setFocus();
            return std::nullopt;
        }
    Conditions c;
    c.rule = PMcondition->currentIndex();
    c.ratio = whole(EFratio->text());
    // A ratio of 0 is refused under ShareAlways alone; the other rules run with it.
    if (c.rule == StaffTotals::ShareAlways && c.ratio == 0) {
        EFratio->setFocus();
        return std::nullopt;
    }
    c.first = dateOf(EFdateStart);
    c.last = dateOf(EFdateEnd);
    c.kind = PMcondition2->currentData().toInt();
    return c;
}

void WcalcStaff::load() {
    const std::optional<Conditions> c = conditions();
    if (!c) return;
    // The rule and ratio are not part of the read: they shape the members' rows, while the
    // period's totals do not depend on them.
    const StaffTotals::Result r = StaffTotals::load(c->first, c->last, c->kind);
    if (!r.ok) return;
    // The selection goes with the rows, and with it the slips shown.
    LBlistStaff->showRows(StaffTotals::memberRows(r.members, c->rule, c->ratio));
    STinfo->setText(QStringLiteral("期間内総金額：") +
                    QUBRAformat::number(r.totalPrice, QUBRAformat::kWhole) + QStringLiteral("　総粗利：") +
                    QUBRAformat::number(r.totalProfit, QUBRAformat::kWhole));
    EFdateStart->setFocus();
}

void WcalcStaff::PMcondition_Change(int index) {
    const bool ratio = index != StaffTotals::BothInFull;
    for (QWidget* w :
         {static_cast<QWidget*>(EFratio), static_cast<QWidget*>(STcond1), static_cast<QWidget*>(STcond2)})
        w->setEnabled(ratio);
    if (!ratio) {
        EFdateStart->setFocus();
        return;
    }
    // A ratio of 0 becomes 50, since conditions() would refuse it under ShareAlways; a ratio
    // already entered is kept.
    if (whole(EFratio->text()) == 0) EFratio->setText(QStringLiteral("50"));
    EFratio->setFocus();
}

void WcalcStaff::LBlistStaff_Change() {
    const int row = LBlistStaff->ListIndex();
    // Without a selection the query still runs, with staff -1, so the list is loaded anew instead
    // of keeping the former member's slips.
    const int staff = row < 0 ? -1 : LBlistStaff->Cell(row, 0).toInt();
    const std::optional<Conditions> c = conditions();
    if (!c) return;
    // Kept with the list: PMcondition2 may be changed before the double-click, and the slips shown
    // are still of this kind.
    DenCat = c->kind;
    LBlistDetail->showRows(
        StaffTotals::slipQuery().run(StaffTotals::slips(c->first, c->last, c->kind, staff)));
    // Wider, as far as the screen allows, where a slip's subject needs it.
    const int more = LBlistDetail->widthForTexts(kSlipColumn) - LBlistDetail->columnWidth(kSlipColumn);
    // A subject 60 wider than its column widens the window by up to 60, and resizeEvent() passes
    // the width on to both lists. Nothing is narrowed here.
    if (more > 0) widenTo(width() + more);
}

void WcalcStaff::LBlistDetail_DoubleClick() {
    const int row = LBlistDetail->ListIndex();
    if (row < 0) return;
    App().WINdenpyoOpen(DenCat, LBlistDetail->Cell(row, 0).toInt());
}

void WcalcStaff::resizeEvent(QResizeEvent* event) {
    ReportWindowFrame::resizeEvent(event);
    LBlistStaff->resize(width() - 40, LBlistStaff->height());
    // At the starting 650 x 500 this is 610 x 174, as in the constructor. The staff list keeps its
    // height, so added height goes to the slips.
    LBlistDetail->resize(width() - 40, height() - 20 - kDetailTop);
}
