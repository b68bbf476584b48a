/*
 * Wires a taxed slip's header fields to the host's callbacks and copies their values to and from
 * the slip record. The constructor creates the date and staff helpers first, then connects the
 * rate, posting and rounding fields. From then on setNew() or show() fills the fields and take()
 * reads them back into a record.
 */
#include "slips/SlipTaxedHeader.h"

#include "controls/PMfixedChoice.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipDayTexts.h"
#include "slips/SlipNumberTexts.h"

SlipTaxedHeader::SlipTaxedHeader(const SlipBlockHost& host, const Fields& f,
                                 SlipBillingDates::PartnerTerms terms, std::function<void()> totals,
                                 std::function<void()> toLines, QLabel* stripDate, QObject* parent)
    : QObject(parent), fields_(f) {
    dates_ = new SlipBillingDates(host, {f.slipDate, f.billingDate, f.collectionDate, f.rate},
                                  std::move(terms), totals, stripDate, this);
    staffMemo_ = new SlipStaffMemo(host, f.people, std::move(toLines), this);
    // Copied, so the connections below do not depend on the caller's host object staying alive.
    const std::function<void()> changed = host.changed;
    connect(f.rate, &EFbase::TextChange, this, changed);
    EFnumDBL* rate = f.rate;
    connect(f.rate, &EFbase::LostFocus, this, [rate, totals] {
        // Compared as numbers, so retyping 10 as 10.0 does not bring a recalculation.
        if (QUBRAval(rate->QUBRAbkup) != QUBRAval(rate->text())) totals();
    });
    for (PMfixedChoice* p : {f.posting, f.rounding})
        connect(p, &QComboBox::currentIndexChanged, this, [totals, changed] {
            // Totals come first, so they are already up to date when the host hears of the change.
            totals();
            changed();
        });
}

void SlipTaxedHeader::setNew(int posting, int rounding) {
    staffMemo_->setNew();
    fields_.rounding->setValue(rounding);
    fields_.posting->setValue(posting);
}

void SlipTaxedHeader::show(const DMSThead& h) const {
    fields_.slipDate->setText(SlipDayTexts::dayText(h.date1));
    fields_.billingDate->setText(SlipDayTexts::dayText(h.date2));
    fields_.collectionDate->setText(SlipDayTexts::dayText(h.date3));
    staffMemo_->showStaff(h);
    // Must follow the slip date, whose change sets that date's own rate; the stored rate then
    // replaces it.
    fields_.rate->setText(SlipNumberTexts::rateText(h.taxRate));
    fields_.rounding->setValue(h.taxCalc);
    fields_.posting->setValue(h.taxRise);
    staffMemo_->showTexts(h);
}

void SlipTaxedHeader::take(DMSThead& h) const {
    h.date1 = SlipDayTexts::dayOf(fields_.slipDate);
    h.date2 = SlipDayTexts::dayOf(fields_.billingDate);
    h.date3 = SlipDayTexts::dayOf(fields_.collectionDate);
    staffMemo_->take(h);
    h.taxCalc = fields_.rounding->getValue();
    h.taxRise = fields_.posting->getValue();
    h.taxRate = QUBRAval(fields_.rate->text());
}
