#include "slips/UriageRules.h"

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

QDate dayOfMonth(int year, int month, int day) {
    const QDate first(year, month, 1);
    if (day >= 28) return QDate(year, month, first.daysInMonth());
    return QDate(year, month, day);
}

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

QDate UriageRules::billingDate(const QDate& salesDate, int closingDay) {
    if (!salesDate.isValid() || closingDay < 1) return {};
    if (closingDay >= 28) return dayOfMonth(salesDate.year(), salesDate.month(), 31);
    if (closingDay < salesDate.day()) {
        const QDate next = QDate(salesDate.year(), salesDate.month(), 1).addMonths(1);
        return QDate(next.year(), next.month(), closingDay);
    }
    return QDate(salesDate.year(), salesDate.month(), closingDay);
}

QDate UriageRules::collectionDate(const QDate& billingDate, int monthOffset, int collectionDay) {
    if (!billingDate.isValid() || collectionDay < 1) return {};
    const QDate month = QDate(billingDate.year(), billingDate.month(), 1).addMonths(monthOffset);
    return dayOfMonth(month.year(), month.month(), collectionDay);
}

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

QString UriageRules::unitPriceText(int pattern, double ratio, double listPrice, double sellingPrice,
                                   bool hasRemembered, double rememberedPrice, const QString& currentText) {
    const double base = sellingPrice != 0 ? sellingPrice : listPrice;
    if (pattern == 0) return hasRemembered ? numberText(rememberedPrice) : currentText;
    if (pattern == 2) {
        // The shown price is read back and multiplied exactly, as the field holds it.
        const QUBRAcurrency shown = QUBRAcurrency::fromText(numberText(base));
        return ratioText((shown * QUBRAcurrency::fromDouble(ratio)).toDouble());
    }
    return numberText(base);
}

long long UriageRules::lineAmount(const QString& unitPrice, const QString& quantity, int roundingCode) {
    const QUBRAcurrency amount = QUBRAcurrency::fromText(unitPrice) * QUBRAcurrency::fromText(quantity);
    return QUBRAroundByCode(amount, roundingCode);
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

UriageRules::Totals UriageRules::totals(const QVector<Line>& lines, const QString& rateText, int postingUnit,
                                        int roundingCode) {
    Totals t;
    const QUBRAcurrency rate = QUBRAcurrency::fromText(rateText);
    QUBRAcurrency taxable;
    qint64 lineTaxSum = 0;
    for (const Line& line : lines) {
        LineResult r;
        t.goods = t.goods + line.amount;
        r.profit = line.amount - line.cost * QUBRAcurrency::fromDouble(line.quantity);
        t.profit = t.profit + r.profit;
        if (line.taxKind == 1) {
            taxable = taxable + line.amount;
            r.priceForTax = line.amount;
            r.tax = QUBRAroundByCode(rate * line.amount, roundingCode);
            lineTaxSum += r.tax;
        }
        t.lines.append(r);
    }
    if (postingUnit == 0) {
        t.tax = lineTaxSum;
    } else if (postingUnit == 1) {
        t.tax = QUBRAroundByCode(rate * taxable, roundingCode);
    } else {
        t.taxShown = false;
    }
    t.total = t.goods + QUBRAcurrency::fromUnits(t.tax * QUBRAcurrency::kScale);
    return t;
}
