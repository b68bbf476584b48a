#pragma once

#include <QObject>

#include <functional>

#include "data/DMSThead.h"
#include "slips/SlipBillingDates.h"
#include "slips/SlipBlockHost.h"
#include "slips/SlipStaffMemo.h"

class QLabel;
class EFdate;
class EFnumDBL;
class PMfixedChoice;

// The header fields of a kind that bills by its partner's terms and is taxed: the three
// dates with the rate that follows the slip date (SlipBillingDates), the staff, subject
// and memo (SlipStaffMemo), the posting unit and the rounding. Every change is told to
// the host; a posting unit, a rounding, or a rate changed by the time it loses the focus
// shows in the totals.
class SlipTaxedHeader : public QObject {
public:
    struct Fields {
        EFdate* slipDate;
        EFdate* billingDate;
        EFdate* collectionDate;
        EFnumDBL* rate;
        PMfixedChoice* posting;
        PMfixedChoice* rounding;
        SlipStaffMemo::Fields people;  // the warehouse label shown
    };

    // `totals` brings the totals up to date, `toLines` turns to the lines; `stripDate`
    // (may be nullptr) shows the slip date once it is left.
    SlipTaxedHeader(const SlipBlockHost& host, const Fields& fields, SlipBillingDates::PartnerTerms terms,
                    std::function<void()> totals, std::function<void()> toLines, QLabel* stripDate,
                    QObject* parent);

    SlipBillingDates& dates() { return *dates_; }
    // A new slip: this workstation's staff entering it, the posting unit and rounding given.
    void setNew(int posting, int rounding);
    // The stored values: the slip date first, as its change empties the later dates and
    // sets the date's rate.
    void show(const DMSThead& head) const;
    void take(DMSThead& head) const;

private:
    Fields fields_;
    SlipBillingDates* dates_;
    SlipStaffMemo* staffMemo_;
};
