/*
 * Lists the slips of one kind and hands the chosen ones to the application object, which opens
 * their windows. open() finds the kind's slot, stores the new window there and calls start(),
 * which sets the kind before the first loadData(). The date fields, custU_CODE and a free text
 * feed each load; when the list signals dispComplete the totals line is rewritten, and its Change
 * signal sets the buttons. FLGsearchConditionChange tells the Return key whether a new load is
 * due.
 */
#include "slips/WlistDENPYO.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "lib/MmainMenuBar.h"
#include "lib/LedgerJobs.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSTcust.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAkeys.h"
#include "lib/EFdate.h"
#include "lib/EFstring.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAwindowLook.h"
#include "slips/LBheadDENPYO.h"
#include "controls/WsearchCust.h"

namespace {

// Groups the digits by thousands and puts a minus before negatives: -1234567 becomes "-1,234,567".
QString patternA(QUBRAcurrency v) {
    return QUBRAformat::number(v, u"###,###,##0;-###,###,##0");
}

}  // namespace

WlistDENPYO::WlistDENPYO(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("伝票一覧"));
    setMinimumSize(800, 620);
    resize(800, 620);

    STtitleText = QUBRAaddTitleFrame(this, QStringLiteral("伝票一覧"));

    auto button = [this](const QString& text, int left, bool enabled) {
        return QUBRAaddCommandButton(this, text, left, enabled);
    };
    PBnew = button(QStringLiteral("新規"), 218, true);
    PBduplicate = button(QStringLiteral("複写"), 300, false);
    PBdelete = button(QStringLiteral("削除"), 413, false);
    PBreturn = button(QStringLiteral("戻る"), 710, true);

    auto label = [this](const QString& text, QRect place, bool right) {
        auto* l = new QLabel(text, this);
        l->setGeometry(place);
        if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    label(QStringLiteral("年月日"), {20, 61, 55, 20}, true);
    EFtargetDate1 = new EFdate(this);
    EFtargetDate1->setGeometry(86, 59, 120, 22);
    label(QStringLiteral("〜"), {213, 61, 23, 20}, false);
    EFtargetDate2 = new EFdate(this);
    EFtargetDate2->setGeometry(237, 59, 120, 22);
    label(QStringLiteral("検索"), {369, 61, 56, 20}, true);
    EFcust = new EFstring(this);
    EFcust->setGeometry(437, 59, 293, 22);
    EFcust->setToolTip(QStringLiteral("「SHIFT」を押ながら「ENTER」するとパワーサーチとなります。"));
    // Totals of many digits make the line long: it is drawn smaller rather than cut.
    STdispPriceResult = new QUBRAfitLabel(QStringLiteral("-"), this);
    STdispPriceResult->setGeometry(20, 93, 760, 20);
    STdispPriceResult->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    STdispPriceResult->setStyleSheet(QStringLiteral("color:#FF0000;"));
    LBlist = new LBheadDENPYO(this);
    LBlist->setGeometry(20, 125, 760, 475);

    setTabOrder(EFtargetDate1, EFtargetDate2);
    setTabOrder(EFtargetDate2, EFcust);
    setTabOrder(EFcust, LBlist);
    setTabOrder(LBlist, PBreturn);
    setTabOrder(PBreturn, PBnew);
    setTabOrder(PBnew, PBdelete);
    setTabOrder(PBdelete, PBduplicate);

    EFtargetDate1->setKeyDownHandler([this](const QString& k) { return EFtargetDate_KeyDown(k, 1); });
    EFtargetDate2->setKeyDownHandler([this](const QString& k) { return EFtargetDate_KeyDown(k, 2); });
    connect(EFtargetDate1, &EFdate::textChange, this, [this] { FLGsearchConditionChange = true; });
    connect(EFtargetDate2, &EFdate::textChange, this, [this] { FLGsearchConditionChange = true; });
    connect(EFtargetDate1, &EFbase::LostFocus, this, [this] { EFtargetDate_LostFocus(EFtargetDate1); });
    connect(EFtargetDate2, &EFbase::LostFocus, this, [this] { EFtargetDate_LostFocus(EFtargetDate2); });
    connect(EFcust, &EFbase::TextChange, this, &WlistDENPYO::EFcust_textChange);
    // The whole text replaced is a new search, as an emptied field is: the next Return
    // looks up what was put there instead of listing the customer chosen before.
    connect(EFcust, &EFbase::TextReplaced, this, [this] { custU_CODE = 0; });
    connect(EFcust, &EFbase::GotFocus, this, &WlistDENPYO::EFcust_GotFocus);
    EFcust->setKeyDownHandler([this](const QString& k) { return EFcust_KeyDown(k); });
    EFcust->installEventFilter(this);
    LBlist->setKeyDownHandler([this](const QString& k) { return LBlist_KeyDown(k); });
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WlistDENPYO::LBlist_DoubleClick);
    connect(LBlist, &QUBRAlistBox::Change, this, &WlistDENPYO::LBlist_Change);
    connect(LBlist, &LBheadDENPYO::dispComplete, this, &WlistDENPYO::LBlist_dispComplete);
    connect(PBnew, &QPushButton::clicked, this, &WlistDENPYO::PBnew_Action);
    connect(PBduplicate, &QPushButton::clicked, this, &WlistDENPYO::PBduplicate_Action);
    connect(PBdelete, &QPushButton::clicked, this, &WlistDENPYO::PBdelete_Action);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);
    connect(PBreturn, &QPushButton::clicked, this, &WlistDENPYO::PBreturn_Action);

    // Opening defaults: from the first day of the previous month onwards.
    const QDate today = QUBRAtoday();
    // The second field holds the earlier bound. Opened on 15 January 2024 it gets 2023-12-01,
    // addMonths() taking care of the year; the first field stays empty, so there is no later
    // limit.
    EFtargetDate2->setText(QDate(today.year(), today.month(), 1).addMonths(-1).toString(Qt::ISODate));
    // Cleared after the default date is put in, because that text change can raise the flag
    // through the connections above.
    FLGsearchConditionChange = false;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // An available height of 1040 opens the window 960 high; on a low screen the height asked
        // for stays at the minimum of 620.
        setMaximumSize(area.width() - 80, area.height() - 80);
        resize(800, std::max(620, area.height() - 80));
    }
}

// Gives the address of the slot itself, so callers can both read the window in it and put another
// there. listSlot is a pointer to a member of the application object, applied here to App().
QPointer<QWidget>* WlistDENPYO::slotOf(int kind) {
    const SlipKindTraits* traits = SlipKindTraits::find(kind);
    return traits && traits->listSlot ? &(App().*(traits->listSlot)) : nullptr;
}

QString WlistDENPYO::kindWord(int kind) {
    const SlipKindTraits* traits = SlipKindTraits::find(kind);
    return traits ? QString::fromUtf8(traits->word) : QString();
}

WlistDENPYO* WlistDENPYO::open(int kind) {
    QPointer<QWidget>* slot = slotOf(kind);
    if (!slot) {
        QUBRAseam::beep();
        return nullptr;
    }
    // A window that is in the slot but not visible is not reused: a new one is made and takes its
    // place.
    if (auto* open = qobject_cast<WlistDENPYO*>(slot->data()); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new WlistDENPYO;
    *slot = window;
    // The slot must be filled before this call. start() may close the window, and closeEvent()
    // then empties the slot, which is how the next line learns that the window must not be shown
    // or returned.
    window->start(kind);
    if (!*slot) return nullptr;
    window->show();
    return window;
}

void WlistDENPYO::start(int kind) {
    // Set before anything can close the window, since closeEvent() looks up the slot to empty by
    // this kind.
    denCat = kind;
    const QString word = kindWord(kind);
    if (word.isEmpty()) {
        QUBRAseam::beep();
        close();
        return;
    }
    setWindowTitle(word + QStringLiteral("伝票一覧"));
    STtitleText->setText(word + QStringLiteral("伝票一覧"));
    loadData(QString());
    // loadData() has just moved the focus to the list or a date field; opening ends in the search
    // field instead.
    EFcust->setFocus();
    EFcust_GotFocus();
}

// Loads the list from the two dates, the chosen customer and the text given. The first date field
// is the later bound and the second the earlier one, and neither is put in order here;
// EFcust_GotFocus() does that.
void WlistDENPYO::loadData(const QString& searchText) {
    // A bound the calendar lacks is put right before anything is listed.
    for (EFdate* bound : {EFtargetDate1, EFtargetDate2})
        if (bound->impossible()) {
            // Leaving here keeps FLGsearchConditionChange as it was, so a search still due runs at
            // the next Return in the search field.
            QUBRAseam::beep();
            bound->setFocus();
            return;
        }
    // An empty field becomes a far date rather than a missing condition: with only 2024-02-01 in
    // the second field, the range runs from that day to 2999-12-31.
    const QString later = QUBRAtrimAll(EFtargetDate1->text()).isEmpty()
                              ? QStringLiteral("2999-12-31")
                              : QUBRAmakeDateFormat(EFtargetDate1->text());
    const QString earlier = QUBRAtrimAll(EFtargetDate2->text()).isEmpty()
                                ? QStringLiteral("1901-12-31")
                                : QUBRAmakeDateFormat(EFtargetDate2->text());
    LBlist->loadData(denCat, later, earlier, custU_CODE, searchText);
    if (LBlist->ListCount() == 0)
        EFtargetDate1->setFocus();
    else
        LBlist->setFocus();
    FLGsearchConditionChange = false;
}

void WlistDENPYO::resizeWindow() {
    // Keeps a margin of 20 at the sides and below. At 800 by 620 the list gets 760 by 475 (620 -
    // 125 - 20), the size the constructor gives it.
    LBlist->resize(width() - 40, height() - LBlist->y() - 20);
    PBreturn->move(width() - 20 - PBreturn->width(), PBreturn->y());
}

void WlistDENPYO::resizeEvent(QResizeEvent* event) {
    // Qt holds back the resize event of a hidden widget until it is shown, so the list and the
    // button exist here although the constructor calls resize() before making them.
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

void WlistDENPYO::closeEvent(QCloseEvent* event) {
    // WA_DeleteOnClose deletes the window only later, so the slot is emptied by hand for open() to
    // see it free at once. The comparison leaves the slot alone when another list has taken it.
    if (QPointer<QWidget>* slot = slotOf(denCat); slot && *slot == this) *slot = nullptr;
    QUBRAwindow::closeEvent(event);
}

// The key handler of the search field receives only the key text. The filter runs before the field
// handles the event, so shiftOnKey_ is up to date when EFcust_KeyDown() reads it.
bool WlistDENPYO::eventFilter(QObject* watched, QEvent* event) {
    // The Shift state of the key being handled, as the key event carries it.
    if (watched == EFcust && event->type() == QEvent::KeyPress)
        shiftOnKey_ = static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
    return QUBRAwindow::eventFilter(watched, event);
}

// Gives 0 when no row is selected. PBnew_Action() passes the same 0 to ask for a new slip, so
// callers that open a slip check the row first.
int WlistDENPYO::selectedCode() const {
    const int row = LBlist->ListIndex();
    return row < 0 ? 0 : LBlist->Cell(row, 0).toInt();
}

bool WlistDENPYO::EFtargetDate_KeyDown(const QString& key, int which) {
    if (QUBRAisReturnKey(key)) {
        if (which == 1)
            EFtargetDate2->setFocus();
        else
            EFcust->setFocus();
    }
    return false;
}

void WlistDENPYO::EFtargetDate_LostFocus(EFdate* field) {
    // Blanks mean no bound; a day the calendar lacks stays as typed, to be put right.
    if (QUBRAtrimAll(field->text()).isEmpty()) field->setText(QString());
}

void WlistDENPYO::EFcust_textChange() {
    // Editing part of a chosen name keeps the customer's code; emptying the field drops it, so the
    // next load is no longer limited to that customer.
    if (EFcust->text().isEmpty()) custU_CODE = 0;
    FLGsearchConditionChange = true;
}

// Swaps the dates when they were entered the wrong way round: 2024-01-01 in the first field and
// 2024-03-31 in the second change places. Nothing happens unless both fields hold a valid date.
void WlistDENPYO::EFcust_GotFocus() {
    const QString t1 = EFtargetDate1->text();
    const QString t2 = EFtargetDate2->text();
    if (!QUBRAcheckDateFormat(t1) || !QUBRAcheckDateFormat(t2) || QUBRAtrimAll(t1).isEmpty() ||
        QUBRAtrimAll(t2).isEmpty())
        return;
    const QString later = QUBRAmakeDateFormat(t1);
    const QString earlier = QUBRAmakeDateFormat(t2);
    // This compares text, so it relies on the year-first form with fixed widths, in which text
    // order is date order.
    if (later < earlier) {
        EFtargetDate1->setText(earlier);
        EFtargetDate2->setText(later);
    }
}

// Return does one step at a time. Typed text without a customer code opens the look-up; with a
// code set or the field empty, a changed condition loads the list; with nothing changed, the focus
// goes back to the dates. Shift+Return skips these steps and searches for the text as typed.
bool WlistDENPYO::EFcust_KeyDown(const QString& key) {
    if (!QUBRAisReturnKey(key)) return false;
    if (shiftOnKey_) {
        loadData(EFcust->text());
    } else if (!QUBRAtrimAll(EFcust->text()).isEmpty() && custU_CODE == 0) {
        // The look-up needs to know which partners to offer: 2 for kinds on the supplier side, 1
        // for the others.
        const int custCat = SlipKindTraits::of(SlipKind(denCat)).side == SlipPartnerSide::Supplier ? 2 : 1;
        const QPointer<WlistDENPYO> alive(this);
        WsearchCust dialog;
        const int chosen = dialog.mainLoop(EFcust->text(), custCat);
        // The list may have closed while its look-up waited.
        if (!alive) return true;
        // An answer below 1 changes nothing, so the text stays and the next Return opens the
        // look-up again.
        if (chosen >= 1) {
            custU_CODE = chosen;
            const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(chosen);
            EFcust->setText(cust ? cust->name : QStringLiteral("※　検索異常　※"));
        }
    } else if (FLGsearchConditionChange) {
        loadData(QString());
    } else {
        EFtargetDate1->setFocus();
    }
    return false;
}

bool WlistDENPYO::LBlist_KeyDown(const QString& key) {
    if (QUBRAisReturnKey(key)) {
        // Return on a list without a selected row does nothing; without the check, code 0 would
        // ask for a new slip.
        if (LBlist->ListIndex() >= 0) App().WINdenpyoOpen(denCat, selectedCode());
    } else if (key == QChar(27)) {
        EFtargetDate1->setFocus();
    }
    return false;
}

void WlistDENPYO::LBlist_DoubleClick() {
    if (LBlist->ListIndex() >= 0) App().WINdenpyoOpen(denCat, selectedCode());
}

void WlistDENPYO::slipWindowsChanged(int kind) {
    // A kind without a slot, or one whose list is not open, is passed over silently.
    QPointer<QWidget>* slot = slotOf(kind);
    if (auto* list = slot ? qobject_cast<WlistDENPYO*>(slot->data()) : nullptr) list->LBlist_Change();
}

void WlistDENPYO::LBlist_Change() {
    if (LBlist->ListIndex() < 0) {
        PBdelete->setEnabled(false);
        PBduplicate->setEnabled(false);
        return;
    }
    // A slip open in a window cannot be deleted from the list, though it can still be copied. This
    // answer goes stale when slip windows open or close, which is why slipWindowsChanged() runs
    // this method again.
    PBdelete->setEnabled(!App().WINdenpyoCheckOpened(denCat, selectedCode()));
    PBduplicate->setEnabled(true);
}

// Reads the totals and the row count as they stand in the list, so it is meant to follow a
// finished load; LBlist_dispComplete() calls it then.
QString WlistDENPYO::totalsText(int kind, const LBheadDENPYO& list) {
    const auto b = patternA;
    const QString count = patternA(QUBRAcurrency::fromWhole(list.ListCount()));
    const SlipKindTraits* traits = SlipKindTraits::find(kind);
    if (!traits)
        return QStringLiteral("DenCat 不正です。開発元にお問い合わせください。本件のサポートは無償です。");
    const QString caption = QString::fromUtf8(traits->listCaption);
    switch (traits->listTotals) {
        case SlipListTotals::Remaining:
            // The two Yet totals come first, then the totals of everything shown after 【表示総額】,
            // each with its profit in brackets.
            return caption + patternA(list.TOTALpriceWithoutTaxYet) + QStringLiteral("（利益：") +
                   patternA(list.TOTALpriceProfitYet) + QStringLiteral("）【表示総額】") +
                   patternA(list.TOTALpriceWithoutTax) + QStringLiteral("（利益：") +
                   patternA(list.TOTALpriceProfit) + QStringLiteral("）");
        case SlipListTotals::Taxed:
        case SlipListTotals::TaxedWithProfit: {
            // With 1000 before tax, 100 tax and 3 slips the caption is followed by
            // "1,000【消費税】100【税込合計】1,100【伝票件数】3". TaxedWithProfit puts the profit before the slip
            // count.
            QString text = caption + b(list.TOTALpriceWithoutTax) + QStringLiteral("【消費税】") +
                           b(list.TOTALpriceTax) + QStringLiteral("【税込合計】") + b(list.TOTALpriceWithTax);
            if (traits->listTotals == SlipListTotals::TaxedWithProfit)
                text += QStringLiteral("【粗利】") + b(list.TOTALpriceProfit);
            return text + QStringLiteral("【伝票件数】") + count;
        }
        case SlipListTotals::Money:
            // Money kinds leave the switch for the last return: the caption and a single total,
            // without tax or count.
            break;
    }
    return caption + b(list.TOTALpriceWithoutTax);
}

void WlistDENPYO::LBlist_dispComplete() {
    STdispPriceResult->setText(totalsText(denCat, *LBlist));
}

void WlistDENPYO::PBnew_Action() {
    App().WINdenpyoOpen(denCat, 0);
}

void WlistDENPYO::PBduplicate_Action() {
    // LBlist_Change() enables the button for any selected row whatever the kind, so a kind that
    // does not allow copies is turned away here.
    if (!SlipKindTraits::of(SlipKind(denCat)).listCopies) {
        QUBRAseam::beep();
        return;
    }
    const int code = selectedCode();
    // The sign carries the request: -57 asks for a copy of slip 57, 57 would open the slip itself
    // and 0 a new one.
    if (code > 0) App().WINdenpyoOpen(denCat, -code);
}

void WlistDENPYO::PBdelete_Action() {
    LBlist->deleteOneLine();
    // The ledger passes catch up with the marks the delete lowered.
    if (LedgerJobs* jobs = App().ledgerJobs()) jobs->THREADstart();
}

void WlistDENPYO::PBreturn_Action() {
    close();
}
