#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <limits>

// The system's fixed-point currency: an exact amount with four decimals, held as a
// count of ten-thousandths. Money, quantities and rates are multiplied and divided
// in it, so their products round on the exact decimal value. Every result is
// rounded half away from zero at the fourth decimal and saturates at the range of
// qint64 instead of overflowing; division by zero gives zero. A saturated value is past
// the range: what is made of it stays so (pastRange), so that no sum or product of it
// passes for a figure, and the formatter shows it as past its digits.
class QUBRAcurrency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr QUBRAcurrency() = default;

    static QUBRAcurrency fromUnits(qint64 tenThousandths);
    static QUBRAcurrency fromWhole(qint64 whole);
    // The number at the start of the text, read as QUBRAval reads it but exactly.
    static QUBRAcurrency fromText(const QString& text);
    // The double's value written with 15 significant digits.
    static QUBRAcurrency fromDouble(double x);

    // The largest whole amount the range holds, either way.
    static constexpr qint64 kLargestWhole = std::numeric_limits<qint64>::max() / kScale;

    qint64 units() const { return units_; }
    // Saturated: the value, or one it was made of, passed the range.
    bool pastRange() const;
    // Whether a whole amount lies within the range (a figure past it was clamped or overflowed).
    static bool holdsWhole(qint64 whole) { return whole <= kLargestWhole && whole >= -kLargestWhole; }
    // Whole units, halves away from zero.
    qint64 roundedWhole() const;
    // Whole units cut toward zero; a value past the range as the first whole figure past
    // it (kLargestWhole + 1, with its sign), which fromWhole and the formatter take as past.
    qint64 wholePart() const;
    double toDouble() const;
    // Plain text: no separators, significant decimals only ("1234", "-0.25", "0").
    QString toString() const;

    QUBRAcurrency operator+(QUBRAcurrency other) const;
    QUBRAcurrency operator-(QUBRAcurrency other) const;
    QUBRAcurrency operator-() const { return fromUnits(-units_); }
    QUBRAcurrency& operator+=(QUBRAcurrency other) { return *this = *this + other; }
    QUBRAcurrency operator*(QUBRAcurrency other) const;
    QUBRAcurrency operator/(qint64 count) const;
    friend auto operator<=>(QUBRAcurrency, QUBRAcurrency) = default;

private:
    qint64 units_ = 0;
};

// Whole yen by a stored rounding code: 1 toward zero, 2 away from zero, 0 and any other
// value to three decimals and then halves away from zero (as QUBRAnumRound does).
qint64 QUBRAroundByCode(QUBRAcurrency value, int code);
