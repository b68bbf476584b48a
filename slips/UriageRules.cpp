#include "slips/UriageRules.h"

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

QString grouped(long long units, int places) {
    const bool negative = units < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units) : units;
    unsigned long long scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    QString whole = QString::number(magnitude / scale);
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (places > 0) text += u'.' + QString::number(magnitude % scale).rightJustified(places, u'0');
    return text;
}

// An exact amount at `places` decimals (halves away from zero), grouped or plain.
QString plainGrouped(QUBRAcurrency value, int places, bool group) {
    qint64 divisor = 1;
    for (int i = places; i < 4; ++i) divisor *= 10;
    const qint64 units = value.units();
    const qint64 magnitude = (units < 0 ? -units : units);
    qint64 rounded = magnitude / divisor + (magnitude % divisor * 2 >= divisor ? 1 : 0);
    if (units < 0) rounded = -rounded;
    if (group) return grouped(rounded, places);
    QString text = grouped(rounded, places);
    return text.remove(u',');
}

}  // namespace

QString UriageRules::numberText(double value) {
    if (QUBRAnumFloor(value) == value)
        return grouped(QUBRAdecimalUnits(value, 0, QUBRAroundMode::HalfAwayFromZero), 0);
    return grouped(QUBRAdecimalUnits(value, 2, QUBRAroundMode::HalfAwayFromZero), 2);
}

QString UriageRules::groupedWhole(long long value) {
    return grouped(value, 0);
}

QString UriageRules::ratioText(double value) {
    return QString::number(QUBRAdecimalUnits(value, 0, QUBRAroundMode::HalfAwayFromZero));
}

QString UriageRules::rateText(double rate) {
    const long long hundredths = QUBRAdecimalUnits(rate, 2, QUBRAroundMode::HalfAwayFromZero);
    const QString digits = grouped(hundredths, 2);
    return digits;  // rates stay far below a thousand, so no grouping comma appears
}

QString UriageRules::wholeText(QUBRAcurrency value) {
    return plainGrouped(value, 0, true);
}

QString UriageRules::groupedText(QUBRAcurrency value, int places) {
    return plainGrouped(value, places, true);
}

QString UriageRules::plainText(QUBRAcurrency value, int places) {
    return plainGrouped(value, places, false);
}
