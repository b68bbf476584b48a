/*
 * Does the price arithmetic on the integer units of QUBRAcurrency, so no floating-point error can
 * push a result to the next yen. Rounding goes through one helper, and the texts shown are formed
 * from the same values.
 */
#include "editions/SryPricing.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAnumberValidator.h"
#include "lib/QUBRAtext.h"

namespace SryPricing {

namespace {

// num / den (den > 0) as a whole number away from zero.
qint64 divideAway(__int128 num, __int128 den) {
    // Integer division cuts toward zero, so the sign is taken off first and put back last. 7 / 2
    // gives (7 + 1) / 2 = 4, -7 / 2 gives -4, and 6 / 2 stays 3.
    const bool negative = num < 0;
    const __int128 a = negative ? -num : num;
    const __int128 q = (a + den - 1) / den;
    return qint64(negative ? -q : q);
}

}  // namespace

QUBRAcurrency ceilAway(QUBRAcurrency value) {
    return QUBRAcurrency::fromWhole(divideAway(value.units(), QUBRAcurrency::kScale));
}

QUBRAcurrency minuteRate(QUBRAcurrency hourly) {
    return QUBRAcurrency::fromWhole(divideAway(hourly.units(), __int128(60) * QUBRAcurrency::kScale));
}

QUBRAcurrency decided(QUBRAcurrency total, QUBRAcurrency ratePercent) {
    // At exactly 100 nothing is rounded: a total of 100.5 stays 100.5.
    if (ratePercent == QUBRAcurrency::fromWhole(100)) return total;
    // Both factors carry kScale, so the product carries it twice and is divided by it twice. It is
    // widened before multiplying, as it may exceed 64 bits.
    const __int128 scaled = __int128(total.units()) * ratePercent.units();
    return QUBRAcurrency::fromWhole(
        divideAway(scaled, __int128(100) * QUBRAcurrency::kScale * QUBRAcurrency::kScale));
}

QString decidedText(QUBRAcurrency total, QUBRAcurrency ratePercent) {
    if (ratePercent == QUBRAcurrency::fromWhole(100)) return wholeText(total);
    return wholeText(total) + QStringLiteral("→") + wholeText(decided(total, ratePercent));
}

QString wholeText(QUBRAcurrency value) {
    return QUBRAformat::number(value, u"#,###,##0;-#,###,##0");
}

QString groupedText(QUBRAcurrency value) {
    return QUBRAformat::number(value, u"#,###,##0.####;-#,###,##0.####");
}

bool unitPriceHolds(QUBRAcurrency price) {
    return QUBRAnumberValidator::holds(QUBRAnumberValidator::Kind::Decimal, price.toString());
}

QString tooLargeText() {
    return QStringLiteral("決定金額が単価に入力できる桁数を超えています。\n") +
           QUBRAnumberValidator::tooManyDigitsText(QUBRAnumberValidator::Kind::Decimal) +
           QStringLiteral("。時間・金額・掛率を見直してください。");
}

QUBRAcurrency numberOf(const QString& text) {
    // Width is converted first, so "４,５００" becomes "4,500" and then "4500".
    QString plain = QUBRAtrimAll(QUBRAzenToHan(text));
    plain.remove(u',');
    return QUBRAcurrency::fromText(plain);
}

}  // namespace SryPricing
