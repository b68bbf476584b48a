/*
 * Turns amounts, ratios and rates into text by handing each value to QUBRAformat. The patterns are
 * fixed except in groupedText() and plainText(), which have decimalsPattern() build one for the
 * number of decimals asked for.
 */
#include "slips/SlipNumberTexts.h"

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

// "###,###,##0.00;-###,###,##0.00;0.00" for places 2: grouped or plain, zero at the same decimals.
QString decimalsPattern(int places, bool group) {
    // Zero or fewer places leave out the point too, so places 0 with grouping gives
    // "###,###,##0;-###,###,##0;0".
    const QString decimals = places > 0 ? u'.' + QString(places, u'0') : QString();
    const QString digits = (group ? QStringLiteral("###,###,##0") : QStringLiteral("########0")) + decimals;
    return digits + QStringLiteral(";-") + digits + QStringLiteral(";0") + decimals;
}

}  // namespace

QString SlipNumberTexts::numberText(QUBRAcurrency value) {
    return QUBRAformat::wholeOrTwoDecimals(value);
}

QString SlipNumberTexts::groupedWhole(long long value) {
    // The format object is built on the first call and reused by later ones.
    static const QUBRAnumberFormat whole(QUBRAformat::kWhole);
    return whole.apply(qint64(value));
}

QString SlipNumberTexts::ratioText(double value) {
    return QUBRAformat::number(value, u"#########0");
}

QString SlipNumberTexts::rateText(double rate) {
    return QUBRAformat::number(rate, u"##0.00");
}

QString SlipNumberTexts::wholeText(QUBRAcurrency value) {
    return QUBRAformat::number(value, QUBRAformat::kWhole);
}

QString SlipNumberTexts::groupedText(QUBRAcurrency value, int places) {
    return QUBRAformat::number(value, decimalsPattern(places, true));
}

QString SlipNumberTexts::plainText(QUBRAcurrency value, int places) {
    return QUBRAformat::number(value, decimalsPattern(places, false));
}
