/*
 * Ties the four estimate terms of a header to their fields through SlipHeaderColumns and supplies
 * their starting texts.
 */
#include "slips/SlipEstimateTerms.h"

#include "lib/EFstring.h"

SlipEstimateTerms::SlipEstimateTerms(const SlipBlockHost& host, const Fields& f, SlipTextForm form,
                                     QObject* parent)
    : QObject(parent), fields_(f), columns_(this, host.changed) {
    using Rule = SlipHeaderColumns::Rule;
    // Tidied means no more than trimming here: full-width characters in the terms stay as typed,
    // unlike under Rule::HalfWidth.
    const Rule rule = form == SlipTextForm::Tidied ? Rule::Trimmed : Rule::AsTyped;
    columns_.text(f.kigen, &DMSThead::ESTkigen, rule);
    columns_.text(f.nouki, &DMSThead::ESTnouki, rule);
    columns_.text(f.place, &DMSThead::ESTplace, rule);
    columns_.text(f.payment, &DMSThead::ESTpayment, rule);
}

void SlipEstimateTerms::setDefaults() {
    fields_.kigen->setText(QStringLiteral("一週間"));
    fields_.nouki->setText(QStringLiteral("別途打ち合わせ"));
    fields_.payment->setText(QStringLiteral("通常通り"));
    fields_.place->setText(QStringLiteral("別途打ち合わせ"));
}
