/*
 * Builds the header controls of a money slip on the tabs the window names and keeps them in step
 * with the chosen partner. A change of partner runs partnerChanged(), which looks the partner up,
 * rederives the dates, reloads the earlier lines and the ledger months, then refreshes the totals
 * and tells the host. While the partner's ledger is held, monthsHeld_ is set and remainder() gives
 * a placeholder; once the hold ends, the months and totals are brought up to date again. show()
 * and take() carry the values between a DMSThead and the fields.
 */
#include "slips/SlipMoneyHeader.h"

#include <QLabel>

#include <optional>

#include "controls/EFcustBase.h"
#include "controls/PMstaff.h"
#include "data/MSTcust.h"
#include "data/TableObjects.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFstring.h"
#include "lib/QUBRAkeys.h"
#include "slips/LBbeforeMeisaiIP.h"
#include "slips/LBlistMotoKbyCUST.h"
#include "slips/SlipControlPlacer.h"
#include "slips/SlipDayTexts.h"
#include "slips/SlipNumberTexts.h"

// The body works with window_, because the window parameter has been moved into it and must not be
// read any more.
SlipMoneyHeader::SlipMoneyHeader(const SlipBlockHost& host, SlipKind kind, EFcustBase* partner, QLabel* total,
                                 Window window, QObject* parent)
    : QObject(parent), kind_(kind), window_(std::move(window)), changed_(host.changed) {
    SlipControlPlacer& p = host.places;
    const SlipKindTraits& traits = SlipKindTraits::of(kind);
    const int h = window_.headerTab;
    const QString partnerWord = QString::fromUtf8(traits.partnerCaption);
    Fields& m = fields_;
    m.total = total;
    m.partner = p.make(partner, {"EFcust", h, 123, 97, 196, 22});
    m.slipDate = p.make(new EFdate, {"EFdate1", h, 123, 131, 109, 22});
    m.closingDate = p.make(new EFdate, {"EFdate2", h, 284, 131, 109, 22});
    m.staff3 = p.make(new PMstaff, {"PMstaff3", h, 479, 131, 130, 20});
    m.kenmei = p.make(new EFstring, {"EFkenmei", h, 123, 163, 470, 22});
    m.memo = p.make(new EFstring, {"EFmemo", h, 123, 195, 470, 22});
    constexpr Qt::Alignment kRight = Qt::AlignRight;
    p.label({"StaticText15", h, 30, 167, 81, 20, "件名", kRight});
    p.label({"StaticText16", h, 30, 199, 81, 20, "備考", kRight});
    p.label({"StaticText1", h, 30, 135, 81, 20, "", kRight})->setText(QString::fromUtf8(traits.date1Caption));
    p.label({"StaticText4", h, 30, 101, 81, 20, "", kRight})->setText(partnerWord);
    p.label({"StaticText2", h, 237, 135, 35, 20, "", kRight})
        ->setText(QString::fromUtf8(traits.date2Caption));
    p.label({"StaticText8", h, 405, 135, 62, 20, "入力担当", kRight});
    m.partnerName = p.partnerName({"STcust", h, 331, 99, 371, 20, ""});
    m.partnerName->setText(u'(' + partnerWord + QStringLiteral("指定なし)"));
    m.earlier = p.make(new LBbeforeMeisaiIP, {"LBrireki", window_.historyTab, 30, 97, 690, 140});
    m.monthsByLines = p.make(new LBlistMotoKbyCUST, {"LBmotocho2", window_.linesTab, 30, 285, 690, 156});
    m.monthsByEarlier = p.make(new LBlistMotoKbyCUST, {"LBmotocho1", window_.historyTab, 30, 249, 690, 189});
    // Both lists end 12 above the tab panel's foot.
    p.addResizeRules({{m.monthsByLines, -1, 285 + 32}, {m.monthsByEarlier, -1, 249 + 32}});

    connect(m.partner, &EFcustBase::open, this, [this] { fields_.partner->FLGneedWait = false; });
    connect(m.partner, &EFcustBase::changeCustU_CODE, this, [this] { partnerChanged(); });
    connect(m.partner, &EFcustBase::textChange, this, [this] { changed_(); });
    // Leaving the field copies its text to the band even when its code has no record;
    // partnerChanged() copies it only for a partner that was found.
    connect(m.partner, &EFbase::LostFocus, this, [this] {
        if (window_.stripName) window_.stripName->setText(fields_.partner->text());
    });
    // Built after the date and subject fields, whose pointers it takes. Until this line dates_ is
    // null, and partnerChanged() relies on it, so nothing earlier in the constructor may change
    // the partner.
    dates_ = new SlipBillingDates(host, {m.slipDate, m.closingDate, nullptr, nullptr, m.kenmei},
                                  window_.terms, window_.totals, window_.stripDate, this);
    const auto chain = [](EFbase* field, QWidget* next) {
        field->setKeyDownHandler([next](const QString& k) {
            if (QUBRAisReturnKey(k)) next->setFocus();
            return false;
        });
    };
    chain(m.partner, m.slipDate);
    chain(m.kenmei, m.memo);
    // QComboBox sends this signal for index changes made by code as well, so a setValue() that
    // moves the index also reports a change and moves the focus to the subject.
    connect(m.staff3, &QComboBox::currentIndexChanged, this, [this] {
        changed_();
        fields_.kenmei->setFocus();
    });
    for (EFstring* text : {m.kenmei, m.memo})
        connect(text, &EFbase::TextChange, this, [this] { changed_(); });
    // Shift+Return in the memo turns to the lines.
    m.memo->setKeyDownHandler([this](const QString& k) {
        // The handler is given only the key, so the state of Shift is asked of AppContext.
        if (QUBRAisReturnKey(k) && (AppContext::eventModifiers() & Qt::ShiftModifier)) window_.toLines();
        return false;
    });
}

void SlipMoneyHeader::partnerChanged() {
    const qint32 code = fields_.partner->custU_CODE;
    const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(code);
    fields_.partnerName->setText(cust ? cust->name
                                      : QStringLiteral("（") +
                                            QString::fromUtf8(SlipKindTraits::of(kind_).partnerCaption) +
                                            QStringLiteral("指定なし）"));
    // The band names the partner as soon as it is chosen, not only when the field is left.
    if (cust && window_.stripName) window_.stripName->setText(fields_.partner->text());
    dates_->rederive();
    fields_.earlier->loadData(code, kind_);
    loadMonths();
    // Must follow loadMonths(): remainder() reads monthsHeld_ and the newest balance of the months
    // just loaded.
    window_.totals();
    changed_();
}

void SlipMoneyHeader::loadMonths() {
    const bool sales = SlipKindTraits::of(kind_).side == SlipPartnerSide::Customer;
    const qint32 code = fields_.partner->custU_CODE;
    // Made on the first call and kept, so settled is connected once. Its handler does not go
    // through partnerChanged(): the end of a hold leaves the dates alone and reports no change to
    // the host.
    if (!watch_) {
        watch_ = new LedgerHoldWatch(LedgerPass::Side::Accounts, fields_.partner->window(), QRect(),
                                     QStringLiteral("取引先の残高"));
        connect(watch_, &LedgerHoldWatch::settled, this, [this] {
            loadMonths();
            window_.totals();
        });
    }
    // Marked months are rebuilt first; held by a pass they are not shown as final.
    monthsHeld_ = !watch_->check(code > 0 ? QList<qint32>{code} : QList<qint32>{}).isEmpty();
    // Both lists take the same branch, so the balance that remainder() reads from monthsByLines
    // belongs to the same state as the months on the other tab.
    for (LBlistMotoKbyCUST* list : {fields_.monthsByLines, fields_.monthsByEarlier})
        if (monthsHeld_)
            list->showHeld(sales, watch_->signText());
        else
            list->loadData(code, sales, true);
}

// A newest balance of 50,000 and a total of 20,000 show 30,000; a total above the balance gives a
// negative remainder. While the months are held the balance is not read at all.
QString SlipMoneyHeader::remainder(QUBRAcurrency total) const {
    return QStringLiteral("(残：") +
           (monthsHeld_ ? LedgerFreshness::kRecalculating
                        : SlipNumberTexts::wholeText(fields_.monthsByLines->newestBalance() - total)) +
           QStringLiteral("）");
}

void SlipMoneyHeader::setNew() {
    // Without a DruntimeDefUnique the staff code is 0.
    fields_.staff3->setValue(Tables().DruntimeDefUnique ? Tables().DruntimeDefUnique->staffU_CODE : 0);
    dates_->dateToday(false);
    loadMonths();
}

void SlipMoneyHeader::show(const DMSThead& h) {
    // Setting the partner leads to partnerChanged(), which rederives the dates. The stored dates
    // are therefore written afterwards, or derived ones would replace them.
    fields_.partner->setCustData(h.cust1U_CODE, h.cust1Name);
    // A slip stored without a partner changes no partner: its lists are loaded here.
    if (h.cust1U_CODE < 1) loadMonths();
    fields_.slipDate->setText(SlipDayTexts::dayText(h.date1));
    fields_.closingDate->setText(SlipDayTexts::dayText(h.date2));
    fields_.staff3->setValue(h.staff3U_CODE);
    fields_.kenmei->setText(h.kenmei);
    fields_.memo->setText(h.memo);
}

// Writes only the values a money slip's header owns; the other members of h, such as its U_CODE,
// stay as the caller passed them. Partner name and subject are trimmed, the memo is kept as typed.
void SlipMoneyHeader::take(DMSThead& h) const {
    h.cust1U_CODE = fields_.partner->custU_CODE;
    h.cust1Name = fields_.partner->text().trimmed();
    h.date1 = SlipDayTexts::dayOf(fields_.slipDate);
    h.date2 = SlipDayTexts::dayOf(fields_.closingDate);
    // date3 has no field in this block and follows the slip date.
    h.date3 = h.date1;
    h.staff1U_CODE = 0;
    h.staff2U_CODE = 0;
    h.staff3U_CODE = fields_.staff3->getValue();
    h.kenmei = fields_.kenmei->text().trimmed();
    h.memo = fields_.memo->text();
    h.taxCalc = 0;
    h.taxRise = 0;
    h.taxRate = 0;
}
