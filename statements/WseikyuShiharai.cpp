/*
 * Shows a month's balances, slip lines and figures for one counterpart, and a tick list for batch
 * printing, in one of four modes. Month changes, a new counterpart and rebuilt ledgers lead to
 * refreshData, which checks pending ledgers, reads both lists and sets the figures and the single
 * print button. The mode flags and the printer come from start, so start must run before a print
 * command. A ledger that is merely marked only covers what is shown with the recalculating text;
 * the reading waits for its rebuild. The handlers use refreshes_ and shownYM_ to avoid reading the
 * same state twice.
 */
#include "statements/WseikyuShiharai.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

#include "controls/EFcustBase.h"
#include "controls/EFyearMonth.h"
#include "controls/LedgerWindowFrame.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/LedgerPass.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwindowLook.h"
#include "lib/Wgage.h"
#include "statements/LBdemandPaymentCUSTlist.h"
#include "statements/LBmeisaiUS.h"
#include "statements/StatementCustQuery.h"
#include "statements/StatementFigures.h"
#include "statements/StatementPrintCommands.h"
#include "statements/WmotoKbyCUST.h"

namespace {

// The texts that differ by mode, held as UTF-8 literals until start converts them. The heading in
// received stands over the second figure, the one in sold over the fourth.
struct ModeTexts {
    const char* title;
    const char* received;
    const char* sold;
};

// The title depends on both flags, the two headings on the side alone: purchase side with
// closing-day basis gives 仕入台帳, 当月支払 and 当月仕入.
ModeTexts textsOf(MotoKgroup m) {
    if (m.salesSide) return {m.closingDayBasis ? "請求書" : "得意先元帳", "当月入金", "当月売上"};
    return {m.closingDayBasis ? "仕入台帳" : "仕入元帳", "当月支払", "当月仕入"};
}

// A figure (a balance, a count) is drawn smaller where its box is too narrow, never cut.
QLabel* label(QWidget* parent, const QString& text, QRect place, Qt::Alignment align, bool figure = false) {
    QLabel* l = QUBRAfitLabel::place(parent, text, place, align);
    if (figure) l->setStyleSheet(QStringLiteral("color:#0000FF;"));
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, QRect place, bool enabled) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(place);
    // In a dialog Qt lets Return press an auto-default button. It is off because Return in the
    // fields of this window has handlers of its own.
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    QUBRAsetScreenFont(b, 12);
    return b;
}

// Shown where there is no figure at all, as opposed to one being recalculated. showMarked compares
// label texts with it, so a real figure must never be drawn with this text.
const QString kNoFigure = QStringLiteral("-----");

}  // namespace

// The widgets are all made before the handlers are connected, as the handlers use them without
// testing. printerSetupObj_ stays null until start.
WseikyuShiharai::WseikyuShiharai(QWidget* parent) : QUBRAwindow(parent) {
    // Qt deletes the window after an accepted close, which is why the slots hold it in a QPointer
    // that then turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("請求書"));
    setFixedSize(750, 550);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    TPmain = new QTabWidget(this);
    TPmain->setGeometry(20, 56, 710, 474);
    QUBRAsetScreenFont(TPmain, 12);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    TPmain->addTab(page1, QStringLiteral("画面表示"));
    TPmain->addTab(page2, QStringLiteral("まとめ印刷"));
    // Places are given from the window's corner; the pages start below the tabs.
    const QPoint page(21, 57 + TPmain->tabBar()->sizeHint().height());
    // Turns window coordinates into page coordinates and leaves the size alone. With a tab bar 25
    // high, page is (21, 82), so at(30, 172, ...) lands at (9, 90) on the page.
    const auto at = [page](int x, int y, int w, int h) { return QRect(QPoint(x, y) - page, QSize(w, h)); };
    const Qt::Alignment right = Qt::AlignRight;

    LBlist = new LBmeisaiUS(page1);
    LBlist->setGeometry(at(30, 172, 690, 350));
    EFcust = new EFcustBase(page1);
    EFcust->setGeometry(at(96, 96, 293, 22));
    PBprintAlone = button(page1, QStringLiteral("印刷"), at(640, 98, 80, 20), false);
    StaticText3 = label(page1, QStringLiteral("取引先"), at(30, 99, 54, 20), right);
    const QString before = QStringLiteral("前月繰越");
    StaticText4 = label(page1, before, at(30, 130, 90, 20), right);
    STdata01 = label(page1, kNoFigure, at(30, 150, 90, 20), right, true);
    // ST01 and ST02 hold a passing text here; start replaces it with the headings of the mode.
    ST01 = label(page1, before, at(130, 130, 90, 20), right);
    STdata02 = label(page1, kNoFigure, at(130, 150, 90, 20), right, true);
    StaticText8 = label(page1, QStringLiteral("当月残"), at(230, 130, 90, 20), right);
    STdata03 = label(page1, kNoFigure, at(230, 150, 90, 20), right, true);
    ST02 = label(page1, before, at(330, 130, 90, 20), right);
    STdata04 = label(page1, kNoFigure, at(330, 150, 90, 20), right, true);
    StaticText12 = label(page1, QStringLiteral("当月消費税"), at(430, 130, 90, 20), right);
    STdata05 = label(page1, kNoFigure, at(430, 150, 90, 20), right, true);
    // Made before the 当月合計 pair but placed to its right, at 630 against 530, so the figures read
    // from left to right in the order of figureLabels.
    StaticText14 = label(page1, QStringLiteral("最終合計"), at(630, 130, 90, 20), right);
    STdata07 = label(page1, kNoFigure, at(630, 150, 90, 20), right, true);
    StaticText16 = label(page1, QStringLiteral("当月合計"), at(530, 130, 90, 20), right);
    STdata06 = label(page1, kNoFigure, at(530, 150, 90, 20), right, true);

    LBlistCust = new LBdemandPaymentCUSTlist(page2);
    LBlistCust->setGeometry(at(30, 130, 690, 358));
    StaticText17 = label(page2, QStringLiteral("日締の取引先に →"), at(77, 100, 142, 20), Qt::AlignLeft);
    EFlimitDay = new EFnumINT(page2);
    EFlimitDay->setGeometry(at(30, 97, 40, 22));
    // Starts disabled like the other command buttons of the pages; EFlimitDay_Open at the end of
    // the constructor sets its state from the proposed day.
    PBsetCheck = button(page2, QStringLiteral("CHK をつける"), at(186, 98, 126, 20), false);
    STprintNumberInfo = label(page2, QStringLiteral("n 件/n 件中"), at(513, 100, 117, 20), right, true);
    PBprintAll = button(page2, QStringLiteral("印刷"), at(640, 98, 80, 20), false);
    PBremoveCheck = button(page2, QStringLiteral("全CHK解除"), at(320, 98, 126, 20), false);
    STtotalPrice = label(page2, QStringLiteral("-"), at(554, 500, 149, 20), right, true);

    months_ = new EFyearMonth(this, EFyearMonth::topStrip());
    EFyear = months_->EFyear;
    EFmonth = months_->EFmonth;
    PBbefore = months_->PBbefore;
    PBnext = months_->PBnext;
    PBreturn = QUBRAaddCommandButton(this, QStringLiteral("戻る"), 660);
    STtitleText = QUBRAaddTitleFrame(this, QStringLiteral("請 求 書"));

    LBlist->setKeyDownHandler([this](const QString& k) { return LBlist_KeyDown(k); });
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WseikyuShiharai::LBlist_DoubleClick);
    EFcust->setKeyDownHandler([this](const QString& k) {
        EFcust_KeyDown(k);
        return false;
    });
    connect(EFcust, &EFcustBase::changeCustU_CODE, this, &WseikyuShiharai::EFcust_changeCustU_CODE);
    connect(PBprintAlone, &QPushButton::clicked, this, &WseikyuShiharai::PBprintAlone_Action);
    connect(LBlistCust, &LBdemandPaymentCUSTlist::CellAction, this, &WseikyuShiharai::LBlistCust_CellAction);
    connect(LBlistCust, &QUBRAlistBox::DoubleClick, this, &WseikyuShiharai::LBlistCust_DoubleClick);
    connect(LBlistCust, &LBdemandPaymentCUSTlist::loadDone, this, &WseikyuShiharai::LBlistCust_loadDone);
    EFlimitDay->setKeyDownHandler([this](const QString& k) { return EFlimitDay_keyDown(k); });
    connect(EFlimitDay, &EFbase::TextChange, this, &WseikyuShiharai::EFlimitDay_textChange);
    connect(PBsetCheck, &QPushButton::clicked, this, &WseikyuShiharai::PBsetCheck_Action);
    connect(PBprintAll, &QPushButton::clicked, this, &WseikyuShiharai::PBprintAll_Action);
    connect(PBremoveCheck, &QPushButton::clicked, this, &WseikyuShiharai::PBremoveCheck_Action);
    // The figures held back while a counterpart was being rebuilt come once it is done.
    watch_ = new LedgerHoldWatch(LedgerPass::Side::Accounts, this, QRect(20, 531, 710, 18),
                                 QStringLiteral("取引先の残高"));
    connect(watch_, &LedgerHoldWatch::settled, this, [this] { refreshData(true); });
    // What this workstation's pass rebuilt comes with its notices; what another one's marked
    // or rebuilt is found by looking.
    changes_ = new LedgerChangeWatch(LedgerPass::Side::Accounts, this);
    // Reads again only if the rebuilt codes touch this window: the chosen counterpart, a listed
    // row, or a 0 among the codes. It is a local of the constructor, so the connections below hold
    // it by copy.
    const auto readAgainFor = [this](const QList<qint32>& codes) {
        if (codes.contains(EFcust->custU_CODE) || codes.contains(0) ||
            !LedgerChangeWatch::shownOf(
                 LBlistCust, [this](int r) { return LBlistCust->custCodeAt(r); }, codes)
                 .isEmpty())
            refreshData(true);
    };
    connect(changes_, &LedgerChangeWatch::changed, this,
            [this, readAgainFor](const QList<qint32>& marked, const QList<qint32>& rebuilt) {
                // Marks are shown before the rebuilt ones are read. In the other order a code in
                // both lists would have its fresh figures covered again.
                if (!marked.isEmpty()) showMarked(marked);
                if (!rebuilt.isEmpty()) readAgainFor(rebuilt);
            });
    connect(changes_, &LedgerChangeWatch::rebuiltHere, this, readAgainFor);
    EFyear->setKeyDownHandler([this](const QString& k) {
        // Return only moves on to the month; if the year changed, the LostFocus handler below does
        // the reading.
        if (QUBRAisReturnKey(k)) EFmonth->setFocus();
        return false;
    });
    EFmonth->setKeyDownHandler([this](const QString& k) { return EFmonth_keyDown(k); });
    months_->keepWorkingMonth();
    // A month typed and left shows its own figures, never those of the month before.
    for (EFnumINT* field : {EFyear, EFmonth})
        connect(field, &EFbase::LostFocus, this, [this] {
            // Passing through a field without changing the month costs no read, since shownYM_ is
            // the month last read.
            if (targetYM() != shownYM_) refreshData();
        });
    connect(months_, &EFyearMonth::stepped, this, &WseikyuShiharai::stepped);
    LedgerWindowFrame::closeWith(this, PBreturn);

    setTabOrder(TPmain, EFyear);
    setTabOrder(EFyear, EFmonth);
    setTabOrder(EFmonth, PBbefore);
    setTabOrder(PBbefore, PBnext);
    setTabOrder(PBnext, PBreturn);

    // Opening: the billing mode until start, the working month in the fields.
    months_->showWorkingMonth();
    EFlimitDay_Open();
}

WseikyuShiharai::~WseikyuShiharai() = default;

// Returned by reference because open stores the new window in it. Each combination of the flags
// has its own slot, so the four modes can be open side by side.
QPointer<QWidget>& WseikyuShiharai::slotOf(MotoKgroup m) {
    AppContext& app = App();
    if (m.salesSide) return m.closingDayBasis ? app.WINdemand : app.WINdemand2;
    return m.closingDayBasis ? app.WINpayment : app.WINpayment2;
}

WseikyuShiharai* WseikyuShiharai::open(bool salesSide, bool closingDayBasis) {
    QPointer<QWidget>& slot = slotOf({salesSide, closingDayBasis});
    // A closed window can still sit in its slot, hidden, until Qt's deferred deletion runs. The
    // visibility test keeps such a window from being handed out again.
    if (auto* w = qobject_cast<WseikyuShiharai*>(slot.data()); w && w->isVisible()) {
        w->raise();
        w->activateWindow();
        return w;
    }
    auto* w = new WseikyuShiharai;
    slot = w;
    w->start(salesSide, closingDayBasis);
    return w;
}

// The flags are set first because the titles, the printer and refreshData all depend on them. The
// first reading of the lists for the mode happens here, after the window is shown.
void WseikyuShiharai::start(bool salesSide, bool closingDayBasis) {
    FLGus = salesSide;
    FLGdm = closingDayBasis;
    const MotoKgroup mode{FLGus, FLGdm};
    const ModeTexts t = textsOf(mode);
    setWindowTitle(QString::fromUtf8(t.title));
    STtitleText->setText(QString::fromUtf8(t.title));
    EFcust->custCat = FLGus ? 1 : 2;
    ST01->setText(QString::fromUtf8(t.received));
    ST02->setText(QString::fromUtf8(t.sold));
    // Made for this mode and owned by the window. The callback lets the printer's slip check ask
    // for the window to close.
    printerSetupObj_ = StatementPrinter::make({mode, this, [this] { closeForSlip(); }});
    show();
    raise();
    activateWindow();
    refreshData();
    DispPrintNumbers();
    EFcust->setFocus();
}

// Taken from the fields as they stand now, so it can differ from shownYM_ while a month is being
// typed.
int WseikyuShiharai::targetYM() const {
    return months_->targetYM();
}

// Pending ledgers are noted before and after the rows are read. The codes still held after the
// check decide whether the figures may be shown, and both notes help decide whether the rows are
// read a second time.
void WseikyuShiharai::refreshData(bool keepChoices) {
    ++refreshes_;
    // The month is bounded before anything is read, so the lists and the fields agree.
    months_->clampYear();
    months_->clampMonth();
    const int ym = targetYM();
    // Taken after the bounding, so it names the month really read and the LostFocus handlers
    // compare against that.
    shownYM_ = ym;
    const qint32 cust = EFcust->custU_CODE;
    // A counterpart marked for recalculation is brought up to date first; one still marked
    // (held by a pass, or its rebuild failed) is not final, so no figure of it is shown as
    // one, nor printed, until the pass is done: the watch refreshes the window then.
    // Noted before the rows are read: a row whose ledger is rebuilt after, by the check
    // below or elsewhere, holds figures from before.
    const std::optional<QSet<qint32>> atRead = LedgerFreshness::allPending(LedgerPass::Side::Accounts);
    if (keepChoices)
        LBlistCust->refreshData(FLGus, FLGdm, ym);
    else
        LBlistCust->loadData(FLGus, FLGdm, ym);
    QList<qint32> listed;
    listed.reserve(LBlistCust->ListCount());
    for (int r = 0; r < LBlistCust->ListCount(); ++r) listed << LBlistCust->custCodeAt(r);
    // Every listed one marked by now is checked, also one marked after its row was read.
    const std::optional<QSet<qint32>> atCheck = LedgerFreshness::allPending(LedgerPass::Side::Accounts);
    // The chosen counterpart is checked even if it is neither marked nor listed, because its
    // figures are shown too. With 12 chosen, 30 held in the list and 12 and 45 listed and pending,
    // marked becomes 12, 30, 45.
    QList<qint32> marked = LBlistCust->heldCodes();
    if (cust > 0 && !marked.contains(cust)) marked.prepend(cust);
    // If the pending set is not known, every listed counterpart counts as marked.
    for (qint32 code : listed)
        if ((!atCheck || atCheck->contains(code)) && !marked.contains(code)) marked << code;
    const QList<qint32> held = watch_->check(marked);
    // Without a chosen counterpart nothing is pending, whatever the rows hold.
    figuresPending_ = cust > 0 && held.contains(cust);
    // Read again at once, as the rows were left by the read above.
    if (!LedgerFreshness::rebuiltSince(atRead, atCheck, listed, held).isEmpty())
        LBlistCust->refreshData(FLGus, FLGdm, ym);
    // The lines and the figures are read after the check, so they come from the ledger as the
    // check left it.
    if (keepChoices)
        LBlist->keepChoices([this, cust, ym] { LBlist->loadData(cust, ym, FLGus, FLGdm); });
    else
        LBlist->loadData(cust, ym, FLGus, FLGdm);
    // An empty list means no figures and gives dashes even while a rebuild is pending. Otherwise a
    // pending ledger hides all seven, as each may still change.
    const QStringList figures = StatementFigures::texts(cust, ym, {FLGus, FLGdm});
    const std::array<QLabel*, 7> shown = figureLabels();
    for (int i = 0; i < StatementFigures::kCount; ++i)
        shown[i]->setText(figures.isEmpty() ? kNoFigure
                          : figuresPending_ ? LedgerFreshness::kRecalculating
                                            : figures[i]);
    // With neither a pending ledger nor figures the button keeps its state;
    // EFcust_changeCustU_CODE turns it off when no counterpart is left.
    if (figuresPending_)
        PBprintAlone->setEnabled(false);
    else if (!figures.isEmpty())
        PBprintAlone->setEnabled(true);
}

std::array<QLabel*, 7> WseikyuShiharai::figureLabels() const {
    // refreshData indexes this array up to kCount, so a change in the number of figures must stop
    // the build here.
    static_assert(StatementFigures::kCount == 7);
    return {STdata01, STdata02, STdata03, STdata04, STdata05, STdata06, STdata07};
}

void WseikyuShiharai::showMarked(const QList<qint32>& codes) {
    const QSet<qint32> marked(codes.begin(), codes.end());
    // The total sums the balances of the list, so once one of them is marked the total is not
    // final either.
    if (LedgerHoldWatch::markCodes(
            LBlistCust, [this](int r) { return LBlistCust->custCodeAt(r); }, {StatementCustQuery::Balance},
            marked))
        STtotalPrice->setText(LedgerFreshness::kRecalculating);
    // Marks on other counterparts end here and leave the figures and the single print as they are.
    if (EFcust->custU_CODE < 1 || !marked.contains(EFcust->custU_CODE)) return;
    figuresPending_ = true;
    // Dashes stay, as there is no figure behind them to recalculate.
    for (QLabel* figure : figureLabels())
        if (figure->text() != kNoFigure) figure->setText(LedgerFreshness::kRecalculating);
    PBprintAlone->setEnabled(false);
}

// Counts the ticks afresh on each call and keeps no tally, so code that sets ticks or replaces
// rows has to end with a call to it.
void WseikyuShiharai::DispPrintNumbers() {
    const int checked = LBlistCust->checkedCount();
    STprintNumberInfo->setText(StatementCustQuery::countText(checked, LBlistCust->ListCount()));
    PBprintAll->setEnabled(checked > 0);
    PBremoveCheck->setEnabled(checked > 0);
}

// ---- Page 1 ----

bool WseikyuShiharai::LBlist_KeyDown(const QString& key) {
    // Character 27 is Escape, which leads from the lines back to the year field.
    if (key == QString(QChar(27))) EFyear->setFocus();
    return false;
}

void WseikyuShiharai::LBlist_DoubleClick() {
    const int row = LBlist->ListIndex();
    if (row < 0) return;
    const qint32 code = LBlist->slipCodeAt(row);
    MSThead head;
    // The row gives only the slip's code; its Dcat, which the opening call needs as well, is
    // looked up now.
    head.searchOfKey(code, QStringLiteral("Dcat"));
    // The slip may have gone since the list was loaded.
    if (head.recordCount != 1) {
        QUBRAseam::beep();
        return;
    }
    App().WINdenpyoOpen(head.dat[0].Dcat, code);
}

void WseikyuShiharai::EFcust_KeyDown(const QString& key) {
    // Return reads again even if the counterpart stays the same and no change is signalled.
    if (QUBRAisReturnKey(key)) refreshData();
}

void WseikyuShiharai::EFcust_changeCustU_CODE() {
    refreshData();
    if (EFcust->custU_CODE < 1) PBprintAlone->setEnabled(false);
}

void WseikyuShiharai::PBprintAlone_Action() {
    // start has made the printer before the window is shown, so the pointer is set here. The
    // lambda lets a running command find out that closeForSlip was called.
    StatementPrintCommands commands(*printerSetupObj_, {FLGus, FLGdm}, flags,
                                    [this] { return closingForSlip_; });
    // A command ended by the slip check leaves the window to close once this has returned.
    commands.printOne(EFcust->custU_CODE, targetYM());
}

// ---- Page 2 ----

void WseikyuShiharai::LBlistCust_CellAction(int, int) {
    // Which cell was hit does not matter, since all ticks are counted again.
    DispPrintNumbers();
}

void WseikyuShiharai::LBlistCust_DoubleClick() {
    const int row = LBlistCust->ListIndex();
    if (row < 0) return;
    const qint32 c = LBlistCust->custCodeAt(row);
    // Shift opens the month-by-month ledger in this window's mode and leaves both pages here
    // untouched.
    if (AppContext::liveModifiers().testFlag(Qt::ShiftModifier)) {
        auto* w = new WmotoKbyCUST;
        w->start(c, FLGus, FLGdm);
        return;
    }
    MSTcust cust;
    cust.searchOfKey(c, QStringLiteral("name"));
    // Deleted since the list was loaded: the field keeps what it shows.
    if (cust.recordCount != 1) {
        QUBRAseam::beep();
        return;
    }
    // If the count goes from 4 to 5 during setCustData, the change handler has read the new
    // counterpart. If it is still 4, the reading is done below.
    const int before = refreshes_;
    EFcust->setCustData(c, cust.dat[0].name);
    TPmain->setCurrentIndex(0);
    // The field's change has refreshed already unless it held this counterpart.
    if (refreshes_ == before) refreshData();
}

void WseikyuShiharai::LBlistCust_loadDone() {
    // A total over balances still being rebuilt is no total.
    STtotalPrice->setText(LBlistCust->heldCodes().isEmpty()
                              ? QUBRAformat::number(LBlistCust->totalPrice, QUBRAformat::kWhole)
                              : LedgerFreshness::kRecalculating);
    DispPrintNumbers();
}

void WseikyuShiharai::EFlimitDay_Open() {
    EFlimitDay->setText(QString::number(StatementCustQuery::proposedClosingDay(QUBRAtoday().day())));
    // Called directly so that the button matches the field whether or not setting the text
    // signalled a change.
    EFlimitDay_textChange();
}

bool WseikyuShiharai::EFlimitDay_keyDown(const QString& key) {
    // Return stands for the button and obeys its state, so an empty day field ticks nothing.
    if (QUBRAisReturnKey(key) && PBsetCheck->isEnabled()) PBsetCheck_Action();
    return false;
}

void WseikyuShiharai::EFlimitDay_textChange() {
    PBsetCheck->setEnabled(!QUBRAtrimAll(EFlimitDay->text()).isEmpty());
}

void WseikyuShiharai::PBsetCheck_Action() {
    // The typed day is turned into the form the rows carry before the comparison. Ticks are only
    // added: pressing for 20 and then for 25 leaves the rows of both ticked.
    const int day = StatementCustQuery::closingTag(int(QUBRAval(EFlimitDay->text())));
    for (int r = 0; r < LBlistCust->ListCount(); ++r)
        if (LBlistCust->closingTagAt(r) == day) LBlistCust->setChecked(r, true);
    DispPrintNumbers();
}

void WseikyuShiharai::PBremoveCheck_Action() {
    // Clears every row, whatever its closing day and however it was ticked.
    for (int r = 0; r < LBlistCust->ListCount(); ++r) LBlistCust->setChecked(r, false);
    DispPrintNumbers();
}

void WseikyuShiharai::PBprintAll_Action() {
    StatementPrintCommands commands(*printerSetupObj_, {FLGus, FLGdm}, flags,
                                    [this] { return closingForSlip_; });
    // Shift chooses the labels at the moment the button is pressed.
    if (AppContext::liveModifiers().testFlag(Qt::ShiftModifier)) {
        // Labels need only the ticked counterparts; no month is passed and no gauge is shown.
        commands.printLabels(LBlistCust->checkedCodes());
        return;
    }
    // The print commands report through these three callbacks and need not know the gauge window.
    StatementPrintCommands::Progress gauge;
    gauge.open = [](int maximum) {
        Wgage& g = Wgage::shared();
        g.ST01->setText(QStringLiteral("印刷中です（SHIFT キーでキャンセルできます）"));
        g.PB01->setRange(0, maximum);
        g.PB01->setValue(0);
        g.refresh();
    };
    gauge.step = [](int value) {
        Wgage& g = Wgage::shared();
        g.PB01->setValue(value);
        g.refresh();
    };
    gauge.close = [] { Wgage::closeIfOpen(); };
    // A run ended by the slip check leaves the window to close once this has returned.
    commands.printAll(LBlistCust->checkedCodes(), targetYM(), gauge);
}

// ---- Months ----

bool WseikyuShiharai::EFmonth_keyDown(const QString& key) {
    if (!QUBRAisReturnKey(key)) return false;
    // The check list and the figures both of the month now named.
    refreshData();
    // Done after the refresh: the LostFocus this raises then finds shownYM_ up to date and does
    // not read again.
    EFcust->setFocus();
    return false;
}

void WseikyuShiharai::stepped() {
    // Comes before the focus moves for the same reason: each field left compares its month with
    // shownYM_. The focus ends on the lines.
    refreshData();
    // Passing through the fields keeps them as the working month.
    EFyear->setFocus();
    EFmonth->setFocus();
    LBlist->setFocus();
}

void WseikyuShiharai::closeForSlip() {
    // Set before closing, so a command still running sees it as soon as control is back. Deletion
    // on close is deferred by Qt, so the members it uses outlive this call.
    closingForSlip_ = true;
    close();
}
