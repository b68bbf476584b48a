#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "data/SlipKindTraits.h"
#include "slips/SlipBlockHost.h"

class QLabel;
class QWidget;
class EFdate;
class EFnumDBL;
class SlipControlPlacer;

// The slip date, the billing date and the collection date of a kind that bills by its
// partner's closing day, and the tax rate that follows the slip date. Return walks from
// the slip date to the collection date; the later dates are derived from the partner's
// terms when what they follow changes. Every change is told to the host.
class SlipBillingDates : public QObject {
public:
    struct Fields {
        EFdate* slip;
        EFdate* billing;
        EFdate* collection;               // nullptr: the kind keeps no collection date
        EFnumDBL* rate;                   // nullptr: the kind keeps no tax rate
        QWidget* afterBilling = nullptr;  // where Return in the billing date goes without a collection date
    };
    // The partner's closing day, month offset and day of collection (none without a partner).
    struct Terms {
        int closingDay;
        int monthOffset;
        int collectionDay;
    };
    using PartnerTerms = std::function<std::optional<Terms>()>;

    // The kind's date fields on page `tab`, from `top` one under the other, each with its
    // caption from the kind's traits: the slip date, and the billing and collection dates
    // of a kind that has them (nullptr otherwise).
    static Fields build(SlipControlPlacer& places, SlipKind kind, int tab, int top);
    // The terms of the partner `partner` names, from the side of its terms the kind deals
    // with (none without a partner).
    static PartnerTerms termsOf(SlipKind kind, std::function<int()> partner);

    // `rateShown` runs when the slip date brought another rate; `stripDate` (may be
    // nullptr) shows the slip date once it is left.
    SlipBillingDates(const SlipBlockHost& host, const Fields& fields, PartnerTerms terms,
                     std::function<void()> rateShown, QLabel* stripDate, QObject* parent);

    const Fields& fields() const { return fields_; }
    // A new partner: the later dates are derived afresh.
    void rederive();
    // Today as the slip date; a copy dated today takes today's rate and no later dates all the same.
    void dateToday(bool copied);

private:
    void EFdate1_textChange();
    bool EFdate1_KeyDown(const QString& key);
    void EFdate1_LostFocus();
    bool EFdate2_keyDown(const QString& key);
    // The billing date from the slip date when it is empty, then the collection date
    // from the billing date when that is empty.
    void deriveDates();
    void deriveBilling(int closingDay);
    void deriveCollection(int monthOffset, int collectionDay);
    void applyTaxRateForDate();

    Fields fields_;
    std::function<void()> changed_;
    PartnerTerms terms_;
    std::function<void()> rateShown_;
    QLabel* stripDate_;
};
