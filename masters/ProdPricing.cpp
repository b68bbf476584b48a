/*
 * Turns typed price texts into numbers and prices into discount texts, without floating point. The
 * two discount methods round differently on purpose of their callers' displays: list 300 and
 * selling 200 give "34% OFF" after an edit and 33 at load.
 */
#include "masters/ProdPricing.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

constexpr QStringView kPercent = u"##0;-##0;0";

QString percentText(qint64 d, const QString& suffix) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(d), kPercent) + suffix;
}

}  // namespace

QUBRAcurrency ProdPricing::read(const QString& text) {
    return QUBRAcurrency::fromText(QUBRAtrimAll(text));
}

bool ProdPricing::rateToPrice(QUBRAcurrency rate, QUBRAcurrency listPrice, int roundingCode,
                              QUBRAcurrency* price) {
    // A value outside these limits is taken as a plain price, and *price is left as it was. Rate
    // 0.7 on list 1500 gives 1050.
    if (!(rate > QUBRAcurrency() && rate < QUBRAcurrency::fromWhole(1) &&
          listPrice >= QUBRAcurrency::fromWhole(100)))
        return false;
    *price = QUBRAcurrency::fromWhole(QUBRAroundByCode(listPrice * rate, roundingCode));
    return true;
}

QString ProdPricing::discountAfterEdit(QUBRAcurrency listPrice, QUBRAcurrency sellingPrice) {
    const qint64 l = listPrice.units(), p = sellingPrice.units();
    if (l == 0 || p == 0 || l == p) return QString();
    // The share kept, to four decimals toward zero, then its whole percent toward zero.
    const __int128 kept = QUBRAdivRound(__int128(p) * QUBRAcurrency::kScale * (l < 0 ? -1 : 1),
                                        l < 0 ? -__int128(l) : __int128(l), QUBRAroundMode::TowardZero);
    // kept has four decimals, so 200 / 300 is 6666 here and 66 as a percent.
    const __int128 percent = kept / 100;
    return percentText(qint64(100 - percent), QStringLiteral("% OFF"));
}

QString ProdPricing::discountAtLoad(QUBRAcurrency listPrice, QUBRAcurrency sellingPrice,
                                    const QString& suffix) {
    const qint64 l = listPrice.units(), p = sellingPrice.units();
    if (l == 0 || l == p) return QString();
    // The sign of the list price moves to the numerator, which keeps the divisor positive. A
    // selling price of 0 is not left out here and gives 100.
    const __int128 off = (__int128(l) - p) * 100 * (l < 0 ? -1 : 1);
    const __int128 d =
        QUBRAdivRound(off, l < 0 ? -__int128(l) : __int128(l), QUBRAroundMode::HalfAwayFromZero);
    return percentText(qint64(d), suffix);
}
