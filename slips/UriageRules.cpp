/*
 * Works out a slip's dates, prices, amounts and taxes from plain arguments, keeping no state that
 * a later call could notice. Money is multiplied in QUBRAcurrency, often read back from the text a
 * field shows, so that results agree with what the user sees. Rounding to whole yen goes through
 * QUBRAroundByCode wherever the settings' code applies, while the text functions leave it to their
 * format pattern.
 */
#include "slips/UriageRules.h"

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

// Days up to 27 exist in every month; from 28 on the month's last day is taken, so 30 gives 31
// January and the end of February alike.
QDate dayOfMonth(int year, int month, int day) {
    const QDate first(year, month, 1);
    if (day >= 28) return QDate(year, month, first.daysInMonth());
    return QDate(year, month, day);
}

// "###,###,##0.00;-###,###,##0.00;0.00" for places 2: grouped or plain, zero at the same decimals.
QString decimalsPattern(int places, bool group) {
    const QString decimals = places > 0 ? u'.' + QString(places, u'0') : QString();
    const QString digits = (group ? QStringLiteral("###,###,##0") : QStringLiteral("########0")) + decimals;
    // The three sections serve positive, negative and zero values.
    return digits + QStringLiteral(";-") + digits + QStringLiteral(";0") + decimals;
}

}  // namespace

QDate UriageRules::billingDate(const QDate& salesDate, int closingDay) {
    if (!salesDate.isValid() || closingDay < 1) return {};
    if (closingDay >= 28) return dayOfMonth(salesDate.year(), salesDate.month(), 31);
    // A sale on the closing day still belongs to that month. With closing day 20, 20 December
    // bills on 20 December, but 21 December on 20 January of the next year.
    if (closingDay < salesDate.day()) {
        const QDate next = QDate(salesDate.year(), salesDate.month(), 1).addMonths(1);
        return QDate(next.year(), next.month(), closingDay);
    }
    return QDate(salesDate.year(), salesDate.month(), closingDay);
}

QDate UriageRules::collectionDate(const QDate& billingDate, int monthOffset, int collectionDay) {
    if (!billingDate.isValid() || collectionDay < 1) return {};
    // Counting from the first of the month keeps the billing day out of it: billing 31 January,
    // offset 1 and day 31 give the last day of February.
    const QDate month = QDate(billingDate.year(), billingDate.month(), 1).addMonths(monthOffset);
    return dayOfMonth(month.year(), month.month(), collectionDay);
}

QString UriageRules::numberText(double value) {
    return QUBRAformat::wholeOrTwoDecimals(value);
}

QString UriageRules::groupedWhole(long long value) {
    static const QUBRAnumberFormat whole(QUBRAformat::kWhole);
    return whole.apply(qint64(value));
}

QString UriageRules::ratioText(double value) {
    return QUBRAformat::number(value, u"#########0");
}

QString UriageRules::rateText(double rate) {
    return QUBRAformat::number(rate, u"##0.00");
}

QString UriageRules::unitPriceText(int pattern, double ratio, double listPrice, double sellingPrice,
                                   bool hasRemembered, double rememberedPrice, const QString& currentText) {
    const double base = sellingPrice != 0 ? sellingPrice : listPrice;
    if (pattern == 0) return hasRemembered ? numberText(rememberedPrice) : currentText;
    if (pattern == 2) {
        // The shown price is read back and multiplied exactly, as the field holds it.
        const QUBRAcurrency shown = QUBRAcurrency::fromText(numberText(base));
        // A base of 1,200 and a ratio of 0.85 give "1020".
        return ratioText((shown * QUBRAcurrency::fromDouble(ratio)).toDouble());
    }
    return numberText(base);
}

long long UriageRules::lineAmount(const QString& unitPrice, const QString& quantity, int roundingCode) {
    // "1,250.50" times "3" is 3,751.50: code 1 makes it 3,751, the other codes 3,752.
    const QUBRAcurrency amount = QUBRAcurrency::fromText(unitPrice) * QUBRAcurrency::fromText(quantity);
    return QUBRAroundByCode(amount, roundingCode);
}

QString UriageRules::wholeText(QUBRAcurrency value) {
    return QUBRAformat::number(value, QUBRAformat::kWhole);
}

QString UriageRules::groupedText(QUBRAcurrency value, int places) {
    return QUBRAformat::number(value, decimalsPattern(places, true));
}

QString UriageRules::plainText(QUBRAcurrency value, int places) {
    return QUBRAformat::number(value, decimalsPattern(places, false));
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
            // The rate multiplies directly, so ten percent is 0.10. Two lines of 105 rounded
            // toward zero give 10 each, 20 by line, whereas rounding once on 210 gives 21.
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
        // The tax stays 0 here, so the total below equals the goods.
        t.taxShown = false;
    }
    // fromUnits counts in the currency's smallest steps, hence the whole yen are scaled up first.
    t.total = t.goods + QUBRAcurrency::fromUnits(t.tax * QUBRAcurrency::kScale);
    return t;
}
