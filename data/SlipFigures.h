#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

#include "lib/QUBRAcurrency.h"

// What a slip's figures can hold. Prices, quantities, amounts, taxes and profits are stored
// in double columns; a figure fits when its whole part has at most 14 digits (up to
// 99,999,999,999,999 either way) and the double gives it back exactly as entered. A double
// keeps 15 significant digits, so 14 whole digits keep one decimal and 13 keep two:
// 99,999,999,999,999.5 and 9,999,999,999,999.99 fit, 99,999,999,999,999.25 does not. The
// limit lies far inside what QUBRAcurrency holds, so a product or a sum that the currency
// saturated never passes for a figure that fits: it is refused like any other figure past
// the limit, never stored clamped or with its sign turned.
class SlipFigures {
public:
    // 99,999,999,999,999.
    static QUBRAcurrency largest();
    static bool fits(QUBRAcurrency figure);
    // a × b exactly (rounded at the fourth decimal), none when a factor does not fit or the
    // product has more than 14 whole digits. Its decimals are the caller's to round: what it
    // stores of the product must fit() in turn.
    static std::optional<QUBRAcurrency> product(QUBRAcurrency a, QUBRAcurrency b);
    // The figures added exactly, none when the sum or a figure does not fit.
    static std::optional<QUBRAcurrency> sum(std::initializer_list<QUBRAcurrency> figures);

    // Sums figures in order and remembers whether any of them, or any sum along the way,
    // passed the limit: a list's running total is a figure the user sees too.
    class Total {
    public:
        Total& operator+=(QUBRAcurrency figure);
        bool fits() const { return fits_; }
        QUBRAcurrency value() const { return value_; }

    private:
        QUBRAcurrency value_;
        bool fits_ = true;
    };

    // The word a figure past the limit is refused with; the short one for a notice line.
    static QString refusal();
    static QString shortRefusal();
};
