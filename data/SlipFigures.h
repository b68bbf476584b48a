#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

#include "lib/QUBRAcurrency.h"

// What a slip's figures can hold. Prices, quantities, amounts, taxes and profits are stored
// in double columns with two decimals; a double keeps 15 significant digits exactly, so a
// figure has at most 13 digits before the decimal point: up to 9,999,999,999,999.99 either
// way. The limit lies far inside what QUBRAcurrency holds, so a product or a sum that the
// currency saturated never passes for a figure that fits: it is refused like any other
// figure past the limit, never stored clamped or with its sign turned.
class SlipFigures {
public:
    // 9,999,999,999,999.99.
    static QUBRAcurrency largest();
    static bool fits(QUBRAcurrency figure);
    // a × b exactly (rounded at the fourth decimal), none when it does not fit.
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
