/*
 * Turns a profit and its sales into a whole percent, and that percent into text. Both roundings
 * share one helper and differ only in the mode chosen there. An empty optional means no rate and
 * stays distinct from a rate of 0.
 */
#include "lib/QUBRArate.h"

#include <limits>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"

namespace {

// profit × 100 ÷ sales with the quotient rounded by mode, on the magnitudes.
std::optional<qint64> rate(QUBRAcurrency profit, QUBRAcurrency sales, bool floor) {
    // Tested before the profit, so 0 on 0 has no rate instead of 0.
    if (sales.units() == 0) return std::nullopt;
    if (profit.units() == 0) return 0;
    if (profit.pastRange() || sales.pastRange()) return QUBRArate::kPast;
    // The hundredfold can outgrow 64 bits. Both figures carry the same scale, which cancels in the
    // quotient.
    const __int128 p = static_cast<__int128>(profit.units()) * 100, s = sales.units();
    const bool negative = (p < 0) != (s < 0) && p != 0;
    const __int128 value = negative ? -(p < 0 ? -p : p) : (p < 0 ? -p : p);
    // Flooring moves a negative quotient away from zero, a positive one toward it.
    const QUBRAroundMode mode = !floor     ? QUBRAroundMode::HalfAwayFromZero
                                : negative ? QUBRAroundMode::AwayFromZero
                                           : QUBRAroundMode::TowardZero;
    const __int128 q = QUBRAdivRound(value, s < 0 ? -s : s, mode);
    // Without this bound the cast back to 64 bits could turn a huge quotient into an
    // ordinary-looking figure.
    const __int128 most = std::numeric_limits<qint64>::max();
    return static_cast<qint64>(q > most ? most : q < -most ? -most : q);
}

}  // namespace

std::optional<qint64> QUBRArate::floored(QUBRAcurrency profit, QUBRAcurrency sales) {
    return rate(profit, sales, true);
}

std::optional<qint64> QUBRArate::rounded(QUBRAcurrency profit, QUBRAcurrency sales) {
    return rate(profit, sales, false);
}

QString QUBRArate::text(std::optional<qint64> rate, QStringView pattern, const QString& none) {
    return rate ? QUBRAformat::number(QUBRAcurrency::fromWhole(*rate), pattern) : none;
}
