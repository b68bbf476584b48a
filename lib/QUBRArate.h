#pragma once

#include <QString>

#include <optional>

#include "lib/QUBRAcurrency.h"

// The profit rate of the statistics, profit × 100 ÷ sales as a whole percent, worked on
// the exact decimal values, never on a binary quotient (29 on 100 is 29, not the 28 of
// 0.29 × 100 cut). The text exports floor it (−1 on 3 is −34); the screens and prints
// round halves away from zero (−33). Sales of 0 have no rate. A sum past the currency's
// range holds no figure to divide: a rate made of one is past the range too (kPast, which
// the formatter writes as 桁あふれ), never the quotient of its clamped digits; only a
// profit of 0 still has its rate, 0.
class QUBRArate {
public:
    // The whole figure a rate past the range is given (the first one past it).
    static constexpr qint64 kPast = QUBRAcurrency::kLargestWhole + 1;

    static std::optional<qint64> floored(QUBRAcurrency profit, QUBRAcurrency sales);
    static std::optional<qint64> rounded(QUBRAcurrency profit, QUBRAcurrency sales);
    // The rate in `pattern`, or `none` where there is none.
    static QString text(std::optional<qint64> rate, QStringView pattern, const QString& none);
};
