/*
 * Creates the header blocks a slip kind asks for and hands each the window's host, callbacks and
 * owner. The bind and build calls come first and fill the pointers; show(), take() and the date
 * functions then work with whatever is set. The taxed and money headers each bring their own
 * billing dates, which dates_ points to, while the untaxed header has a single slip date and
 * leaves dates_ alone.
 */
#include "slips/SlipHeaderBlocks.h"

#include "lib/EFdate.h"

void SlipHeaderBlocks::bindTaxed(const SlipTaxedHeader::Fields& fields) {
    taxed_ = new SlipTaxedHeader(window_.host, fields, partnerTerms(), window_.totals, window_.toLines,
                                 window_.stripDate, window_.owner);
    // dates_ points into the header just made and is not owned here; binding a second header with
    // dates would redirect it.
    dates_ = &taxed_->dates();
}

void SlipHeaderBlocks::bindUntaxed(const SlipUntaxedHeader::Fields& fields) {
    untaxed_ = new SlipUntaxedHeader(window_.host, fields, window_.toLines, window_.stripDate, window_.owner);
}

void SlipHeaderBlocks::buildMoney(EFcustBase* partner, QLabel* total, SlipMoneyHeader::Window tabs) {
    // These four members are overwritten whatever the caller put in them; the rest of tabs passes
    // through unchanged.
    tabs.terms = partnerTerms();
    tabs.totals = window_.totals;
    tabs.toLines = window_.toLines;
    tabs.stripDate = window_.stripDate;
    money_ = new SlipMoneyHeader(window_.host, window_.kind, partner, total, std::move(tabs), window_.owner);
    dates_ = &money_->dates();
}

SlipAddressBlock* SlipHeaderBlocks::bindAddress(SlipAddress which, const SlipAddressFields& fields,
                                                SlipTextForm form) {
    auto* block = new SlipAddressBlock(window_.host, which, fields, form, window_.stored, window_.owner);
    // The list order is the order in which show() and take() visit the addresses, so if two blocks
    // wrote the same column, the later one would win.
    addresses_.append(block);
    return block;
}

SlipAddressBlock* SlipHeaderBlocks::placeAddress(SlipAddress which, const SlipAddressBlock::Placement& at,
                                                 SlipTextForm form) {
    SlipAddressBlock* block =
        SlipAddressBlock::build(window_.host, which, at, form, window_.stored, window_.owner);
    addresses_.append(block);
    return block;
}

void SlipHeaderBlocks::bindTerms(const SlipEstimateTerms::Fields& fields, SlipTextForm form) {
    terms_ = new SlipEstimateTerms(window_.host, fields, form, window_.owner);
}

// The taxed, money and untaxed headers are not filled here; a caller reaches them through their
// own accessors.
void SlipHeaderBlocks::show(const DMSThead& head) const {
    for (const SlipAddressBlock* a : addresses_) a->show(head);
    if (terms_) terms_->show(head);
}

void SlipHeaderBlocks::take(DMSThead& head) const {
    for (const SlipAddressBlock* a : addresses_) a->take(head);
    if (terms_) terms_->take(head);
}

QList<EFdate*> SlipHeaderBlocks::dateFields() const {
    // An untaxed header takes precedence, and its slip date is then the whole list.
    if (untaxed_) return {untaxed_->fields().slipDate};
    QList<EFdate*> fields;
    // A missing collection date is left out, because typedDates() and dateToPutRight() use each
    // pointer without testing it.
    if (dates_)
        for (EFdate* f : {dates_->fields().slip, dates_->fields().billing, dates_->fields().collection})
            if (f) fields.append(f);
    return fields;
}

QStringList SlipHeaderBlocks::typedDates() const {
    QStringList typed;
    for (EFdate* f : dateFields()) typed.append(f->text());
    return typed;
}

EFdate* SlipHeaderBlocks::dateToPutRight() const {
    const QList<EFdate*> fields = dateFields();
    for (EFdate* f : fields)
        if (f->impossible()) return f;
    // value(0) gives nullptr for an empty list, where first() would require an element.
    return fields.value(0);
}
