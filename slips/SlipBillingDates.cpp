/*
 * Keeps a slip's billing and collection dates in step with its slip date and the partner's terms.
 * A change of the slip date empties both and, where there is a rate field, fetches the tax rate
 * for the new day; the dates are filled again when the focus leaves a changed field or on Return.
 * The chain runs one way, from slip date to billing date to collection date, so an earlier date
 * must be settled before a later one is derived. Kinds without a collection date or rate leave
 * those controls null.
 */
#include "slips/SlipBillingDates.h"

#include <QLabel>

#include "data/MSTcust.h"
#include "data/MSTtax.h"
#include "data/TableObjects.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAstampClock.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipControlPlacer.h"
#include "slips/SlipDayTexts.h"
#include "slips/SlipNumberTexts.h"
#include "slips/SlipRules.h"

// The partner is asked for at each call, not when the function is made, so the terms follow a
// later change of partner. A code without a master row gives nullopt, and the callers then derive
// nothing.
SlipBillingDates::PartnerTerms SlipBillingDates::termsOf(SlipKind kind, std::function<int()> partner) {
    return [kind, partner = std::move(partner)]() -> std::optional<Terms> {
        const std::optional<DMSTcust> cust = Tables().MSTcust->recordOf(partner());
        if (!cust) return std::nullopt;
        // A supplier's terms are its purchase side's, a customer's its sales side's.
        if (SlipKindTraits::of(kind).side == SlipPartnerSide::Supplier)
            return Terms{cust->SHlimitDay, cust->SHpayMonth, cust->SHpayDay};
        return Terms{cust->URlimitDay, cust->URincomeMonth, cust->URincomeDay};
    };
}

SlipBillingDates::Fields SlipBillingDates::build(SlipControlPlacer& p, SlipKind kind, int tab, int top) {
    const SlipKindTraits& traits = SlipKindTraits::of(kind);
    const struct {
        const char* field;
        const char* label;
        const char* caption;
    } rows[] = {{"EFdate1", "StaticText1", traits.date1Caption},
                {"EFdate2", "StaticText2", traits.date2Caption},
                {"EFdate3", "StaticText3", traits.date3Caption}};
    EFdate* dates[3] = {};
    // Stops at the first missing caption, so a kind without a second date gets no third either.
    // The rows are 32 apart: top 40 puts them at 40, 72 and 104.
    for (int i = 0; i < 3 && rows[i].caption; ++i) {
        const int y = top + 32 * i;
        dates[i] = p.make(new EFdate, {rows[i].field, tab, 123, y, 109, 22});
        p.label({rows[i].label, tab, 30, y + 3, 81, 20, rows[i].caption, Qt::AlignRight});
    }
    return {dates[0], dates[1], dates[2], nullptr};
}

// The slip and billing fields are required. The collection field, rate field and stripDate may be
// null, but with a rate field rateShown must be callable.
SlipBillingDates::SlipBillingDates(const SlipBlockHost& host, const Fields& f, PartnerTerms terms,
                                   std::function<void()> rateShown, QLabel* stripDate, QObject* parent)
    : QObject(parent),
      fields_(f),
      changed_(host.changed),
      terms_(std::move(terms)),
      rateShown_(std::move(rateShown)),
      stripDate_(stripDate) {
    connect(f.slip, &EFdate::textChange, this, [this] { EFdate1_textChange(); });
    f.slip->setKeyDownHandler([this](const QString& k) { return EFdate1_KeyDown(k); });
    connect(f.slip, &EFbase::LostFocus, this, [this] { EFdate1_LostFocus(); });
    // The collection date is counted from the billing date, so it no longer holds once that is
    // edited.
    connect(f.billing, &EFdate::textChange, this, [this] {
        if (fields_.collection) fields_.collection->setText(QString());
        changed_();
    });
    f.billing->setKeyDownHandler([this](const QString& k) { return EFdate2_keyDown(k); });
    connect(f.billing, &EFbase::LostFocus, this, [this] {
        if (fields_.billing->text() != fields_.billing->QUBRAbkup) deriveDates();
    });
    if (f.collection) connect(f.collection, &EFdate::textChange, this, [this] { changed_(); });
}

// When no valid date comes out, the field keeps what it has.
void SlipBillingDates::deriveBilling(int closingDay) {
    const QDate billing = SlipRules::billingDate(SlipDayTexts::dayOf(fields_.slip).date(), closingDay);
    if (billing.isValid()) fields_.billing->setText(billing.toString(QStringLiteral("yyyy-MM-dd")));
}

// Needs a collection field; both callers test for it beforehand.
void SlipBillingDates::deriveCollection(int monthOffset, int collectionDay) {
    const QDate collection =
        SlipRules::collectionDate(SlipDayTexts::dayOf(fields_.billing).date(), monthOffset, collectionDay);
    if (collection.isValid()) fields_.collection->setText(collection.toString(QStringLiteral("yyyy-MM-dd")));
}

// Fills only empty fields, so a date typed by the user stays. Billing goes first because the
// collection date is read off the billing field, which lets one call fill both.
void SlipBillingDates::deriveDates() {
    const std::optional<Terms> t = terms_();
    if (!t) return;
    if (QUBRAtrimAll(fields_.billing->text()).isEmpty() && fields_.slip->FLGvalid)
        deriveBilling(t->closingDay);
    if (fields_.collection && QUBRAtrimAll(fields_.collection->text()).isEmpty() && fields_.billing->FLGvalid)
        deriveCollection(t->monthOffset, t->collectionDay);
}

// Both fields are emptied first because deriveDates leaves filled ones alone. With an unknown
// partner they stay empty.
void SlipBillingDates::rederive() {
    fields_.billing->setText(QString());
    if (fields_.collection) fields_.collection->setText(QString());
    deriveDates();
}

void SlipBillingDates::dateToday(bool copied) {
    // The day of the clock the slip is numbered and stamped by (the server's, in this
    // workstation's zone), as the register dates its sales: a slip made at midnight is dated
    // in the year its number says, however far this workstation's clock is off.
    const QString today = QUBRAstampNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    // A copied slip may already show today's date. The handler is then called directly, so that
    // the rate is still looked up and the copied billing and collection dates are dropped.
    if (fields_.slip->text() == today && copied)
        EFdate1_textChange();
    else
        fields_.slip->setText(today);
}

// Needs a rate field, which the caller tests for.
void SlipBillingDates::applyTaxRateForDate() {
    const QString before = fields_.rate->text();
    // A table object of its own: a search elsewhere never replaces the rate read here.
    MSTtax rates;
    fields_.rate->setText(
        SlipNumberTexts::rateText(rates.LIBgetTaxRateByDate(QUBRAmakeDateFormat(fields_.slip->text()))));
    // A new rate shows in the totals at once.
    if (fields_.rate->text() != before) rateShown_();
}

// A half-typed date leaves the rate as it was but still empties the dates that depend on it.
// Nothing is derived here, as that waits for Return or for the focus to leave.
void SlipBillingDates::EFdate1_textChange() {
    if (fields_.rate && fields_.slip->FLGvalid) applyTaxRateForDate();
    fields_.billing->setText(QString());
    if (fields_.collection) fields_.collection->setText(QString());
    changed_();
}

bool SlipBillingDates::EFdate1_KeyDown(const QString& key) {
    if (!QUBRAisReturnKey(key)) return false;
    if (!fields_.slip->FLGvalid) {
        fields_.billing->setText(QString());
        if (fields_.collection) fields_.collection->setText(QString());
    } else {
        // The text is put into its standard form before the billing date is tested: if that
        // changes the text, EFdate1_textChange can empty the billing date, and the lines below
        // then fill it again.
        fields_.slip->setText(QUBRAmakeDateFormat(fields_.slip->text()));
        const std::optional<Terms> t = terms_();
        if (t && QUBRAtrimAll(fields_.billing->text()).isEmpty()) deriveBilling(t->closingDay);
        changed_();
    }
    fields_.billing->setFocus();
    return false;
}

void SlipBillingDates::EFdate1_LostFocus() {
    if (stripDate_) stripDate_->setText(fields_.slip->FLGvalid ? fields_.slip->text() : QStringLiteral("-"));
    // Passing through the field without a change derives nothing.
    if (fields_.slip->text() != fields_.slip->QUBRAbkup) deriveDates();
}

bool SlipBillingDates::EFdate2_keyDown(const QString& key) {
    if (!QUBRAisReturnKey(key)) return false;
    // Without a collection date there is nothing to derive, so Return only moves on to
    // afterBilling, if one is set.
    if (!fields_.collection) {
        if (fields_.afterBilling) fields_.afterBilling->setFocus();
        return false;
    }
    if (!fields_.billing->FLGvalid) {
        fields_.collection->setText(QString());
    } else {
        fields_.billing->setText(QUBRAmakeDateFormat(fields_.billing->text()));
        // Return replaces a collection date that is already filled in, whereas deriveDates would
        // keep it.
        if (const std::optional<Terms> t = terms_()) deriveCollection(t->monthOffset, t->collectionDay);
    }
    fields_.collection->setFocus();
    return false;
}
