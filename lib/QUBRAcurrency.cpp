/*
 * Does exact decimal arithmetic on a count of ten-thousandths. Sums, products and quotients are
 * formed in 128 bits, rounded where needed and clamped by saturate, so they do not wrap. The
 * clamped ends, kMax and -kMax, also mark a value as past the range; the operators test for them
 * first and pass them on. A new operation has to do the same, or a clamped value would turn into
 * an ordinary figure.
 */
#include "lib/QUBRAcurrency.h"

#include <cmath>
#include <limits>

#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// The range is symmetric, so negating a value never overflows.
qint64 saturate(__int128 v) {
    if (v > kMax) return kMax;
    if (v < -kMax) return -kMax;
    return static_cast<qint64>(v);
}

}  // namespace

QUBRAcurrency QUBRAcurrency::fromUnits(qint64 tenThousandths) {
    QUBRAcurrency c;
    c.units_ = saturate(tenThousandths);
    return c;
}

QUBRAcurrency QUBRAcurrency::fromWhole(qint64 whole) {
    return fromUnits(saturate(static_cast<__int128>(whole) * kScale));
}

// Takes four decimals and rounds on the fifth: "-12.34567" gives 123456, then 123457 units, and
// the sign goes on last, so halves round away from zero.
QUBRAcurrency QUBRAcurrency::fromText(const QString& text) {
    // QUBRAvalText gives "[-]digits[.digits]".
    const QString plain = QUBRAvalText(text);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    const QString whole = plain.mid(negative ? 1 : 0, dot < 0 ? -1 : dot - (negative ? 1 : 0));
    const QString decimals = dot < 0 ? QString() : plain.mid(dot + 1);

    __int128 units = 0;
    for (QChar c : whole) {
        units = units * 10 + c.digitValue();
        // Stopping here keeps a long run of digits from overflowing 128 bits; the four decimals
        // still fit.
        if (units > kMax) break;  // saturates below
    }
    for (int i = 0; i < 4; ++i) units = units * 10 + (i < decimals.size() ? decimals[i].digitValue() : 0);
    if (decimals.size() > 4 && decimals[4].digitValue() >= 5) ++units;
    return fromUnits(saturate(negative ? -units : units));
}

QUBRAcurrency QUBRAcurrency::fromDouble(double x) {
    // Most stored amounts are whole ten-thousandths: then the double lies far closer to
    // that value than the 15-digit text's spacing, and the text would give it exactly.
    if (std::fabs(x) < 1e10) {
        // Below 1e10 the product stays under about 1e14, where a double still holds whole numbers
        // exactly and the cast to qint64 fits.
        const double scaled = x * kScale;
        if (scaled == std::trunc(scaled)) return fromUnits(static_cast<qint64>(scaled));
    }
    return fromUnits(QUBRAdecimalUnits(x, 4, QUBRAroundMode::HalfAwayFromZero));
}

qint64 QUBRAcurrency::roundedWhole() const {
    return saturate(QUBRAdivRound(units_, kScale, QUBRAroundMode::HalfAwayFromZero));
}

qint64 QUBRAcurrency::wholePart() const {
    // Plain division would give kLargestWhole, a figure that fits. One more makes fromWhole
    // saturate again, so the mark survives the round trip.
    if (pastRange()) return (units_ < 0 ? -1 : 1) * (kLargestWhole + 1);
    return units_ / kScale;
}

double QUBRAcurrency::toDouble() const {
    return static_cast<double>(units_) / kScale;
}

QString QUBRAcurrency::toString() const {
    // The clamped digits of a value past the range would pass for a figure in a file or a field.
    if (pastRange()) return QStringLiteral("桁あふれ");
    const qint64 a = units_ < 0 ? -units_ : units_;
    QString s = QString::number(a / kScale);
    if (const qint64 f = a % kScale) {
        // Padded to four digits before the zeros are cut from the end: 5 units give "0005" and so
        // "0.0005", 2500 units give "0.25".
        QString decimals = QStringLiteral("%1").arg(f, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
        s += QLatin1Char('.') + decimals;
    }
    return units_ < 0 ? QLatin1Char('-') + s : s;
}

bool QUBRAcurrency::pastRange() const {
    return units_ == kMax || units_ == -kMax;
}

QUBRAcurrency QUBRAcurrency::operator+(QUBRAcurrency other) const {
    // A value past the range is no figure to add to: the sum stays past it.
    if (pastRange()) return *this;
    // If both are past the range the left one decides: kMax plus -kMax stays kMax instead of
    // becoming zero.
    if (other.pastRange()) return other;
    return fromUnits(saturate(static_cast<__int128>(units_) + other.units_));
}

QUBRAcurrency QUBRAcurrency::operator-(QUBRAcurrency other) const {
    return *this + -other;
}

QUBRAcurrency QUBRAcurrency::operator*(QUBRAcurrency other) const {
    // Only a zero factor escapes the mark: zero times a value past the range is zero.
    if ((pastRange() || other.pastRange()) && units_ != 0 && other.units_ != 0)
        return fromUnits((units_ < 0) != (other.units_ < 0) ? -kMax : kMax);
    // The product carries the scale twice, so one is divided out: 1.5 times 2.25 is 15000 * 22500
    // / 10000 = 33750 units, or 3.375.
    const __int128 product = static_cast<__int128>(units_) * other.units_;
    return fromUnits(saturate(QUBRAdivRound(product, kScale, QUBRAroundMode::HalfAwayFromZero)));
}

QUBRAcurrency QUBRAcurrency::operator/(qint64 count) const {
    if (count == 0) return {};
    if (pastRange()) return count < 0 ? -*this : *this;
    // Widened before the sign is dropped, because the lowest qint64 has no positive counterpart in
    // 64 bits.
    const __int128 n = count;
    const __int128 q = QUBRAdivRound(units_, n < 0 ? -n : n, QUBRAroundMode::HalfAwayFromZero);
    return fromUnits(saturate(count < 0 ? -q : q));
}

qint64 QUBRAroundByCode(QUBRAcurrency value, int code) {
    switch (code) {
        case 1:
            return saturate(QUBRAdivRound(value.units(), QUBRAcurrency::kScale, QUBRAroundMode::TowardZero));
        case 2:
            return saturate(
                QUBRAdivRound(value.units(), QUBRAcurrency::kScale, QUBRAroundMode::AwayFromZero));
        default: {
            // The two roundings can differ from a single one: 1.4995 becomes 1500 thousandths and
            // then 2, where rounding once would give 1.
            const __int128 thousandths = QUBRAdivRound(value.units(), 10, QUBRAroundMode::HalfAwayFromZero);
            return saturate(QUBRAdivRound(thousandths, 1000, QUBRAroundMode::HalfAwayFromZero));
        }
    }
}
