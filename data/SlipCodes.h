#pragma once

#include <QtGlobal>

// The codes a slip stores as integers, typed: each enumerator's value is the value
// in the column, so a code goes to and from the database as it is.

// TBLhead.Dcat and TBLmeisai.X_Dcat.
enum class SlipKind : qint32 {
    Estimate = 1,
    Order = 2,
    PurchaseOrder = 3,
    Sale = 4,
    Receipt = 5,
    Purchase = 6,
    Payment = 7,
};

// A line's tax (TBLmeisai.prodTaxU, the product's UtaxRise/StaxRise).
enum class TaxKind : qint32 {
    Included = 0,
    Added = 1,
    Exempt = 2,
};

// Where a slip's tax is posted (TBLhead.taxRise).
enum class PostingUnit : qint32 {
    PerLine = 0,
    PerSlip = 1,
    PerBill = 2,
    IncludedOrExempt = 3,
};

// How tax fractions and line amounts are rounded to whole yen (TBLhead.taxCalc, the
// partners' URtaxCalc/SHtaxCalc, the settings' UcalcRaise). A stored value other than
// 1 and 2 rounds half away from zero.
enum class RoundingCode : qint32 {
    HalfUp = 0,
    Down = 1,
    Up = 2,
};

constexpr qint32 storedValue(SlipKind k) {
    return qint32(k);
}
constexpr qint32 storedValue(TaxKind k) {
    return qint32(k);
}
constexpr qint32 storedValue(PostingUnit u) {
    return qint32(u);
}
constexpr qint32 storedValue(RoundingCode c) {
    return qint32(c);
}

constexpr bool isSlipKind(qint32 v) {
    return v >= 1 && v <= 7;
}

// The seven kinds in stored order, for tables over every kind.
constexpr SlipKind kAllSlipKinds[] = {SlipKind::Estimate, SlipKind::Order,   SlipKind::PurchaseOrder,
                                      SlipKind::Sale,     SlipKind::Receipt, SlipKind::Purchase,
                                      SlipKind::Payment};
