/*
 * Derives a slip's dates and money figures and decides whether it may be saved. applyTotals hands
 * the document's lines to computeLines, which fills in their profit, tax base and tax, and then
 * writes the header totals as the slip's kind calls for. applyRegisterLineTax and
 * applyRegisterProfit overwrite parts of those results, so they have to run after it. checkFigures
 * reads the figures as stored, and both check and checkDates start with it. Nothing is remembered
 * between calls: results go into the document, its lines or the return value.
 */
#include "slips/SlipRules.h"

#include "data/SlipFigures.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

// Day 28 already means the month's end, so 28 in January gives the 31st. Smaller days exist in
// every month and need no clamping.
QDate dayOfMonth(int year, int month, int day) {
    const QDate first(year, month, 1);
    if (day >= 28) return QDate(year, month, first.daysInMonth());
    return QDate(year, month, day);
}

// The day of a stored date; none for no date and for the "no day" of 1900 and before.
QDate storedDay(const QDateTime& d) {
    return d.isValid() && d.date().year() > 1900 ? d.date() : QDate();
}

QString quoted(const char* caption) {
    return QStringLiteral("「") + QString::fromUtf8(caption) + u'」';
}

QUBRAcurrency whole(qint64 yen) {
    return QUBRAcurrency::fromWhole(yen);
}

}  // namespace

QDate SlipRules::billingDate(const QDate& date, int closingDay) {
    if (!date.isValid() || closingDay < 1) return {};
    if (closingDay >= 28) return dayOfMonth(date.year(), date.month(), 31);
    // A slip dated after the closing day falls into the next month's closing: with closing day 20,
    // March 20 stays March 20, but March 25 gives April 20 and December 25 gives January 20 of the
    // next year.
    if (closingDay < date.day()) {
        const QDate next = QDate(date.year(), date.month(), 1).addMonths(1);
        return QDate(next.year(), next.month(), closingDay);
    }
    return QDate(date.year(), date.month(), closingDay);
}

QDate SlipRules::collectionDate(const QDate& billingDate, int monthOffset, int day) {
    if (!billingDate.isValid() || day < 1) return {};
    // Months are counted from the 1st, so the billing day plays no part: billed January 31 with
    // offset 1 and day 31 gives the last day of February.
    const QDate month = QDate(billingDate.year(), billingDate.month(), 1).addMonths(monthOffset);
    return dayOfMonth(month.year(), month.month(), day);
}

QUBRAcurrency SlipRules::lineAmount(QUBRAcurrency unitPrice, QUBRAcurrency quantity, RoundingCode rounding) {
    return whole(QUBRAroundByCode(unitPrice * quantity, storedValue(rounding)));
}

QUBRAcurrency SlipRules::rounded(QUBRAcurrency value, int places) {
    // Units are ten-thousandths, so unit becomes 10 to the power (4 - places). For 12.3456 at 2
    // places, 123456 units are divided by 100, rounded to 1235 and scaled back to 123500, which is
    // 12.35.
    qint64 unit = 1;
    for (int i = places; i < 4; ++i) unit *= 10;
    return QUBRAcurrency::fromUnits(
        qint64(QUBRAdivRound(value.units(), unit, QUBRAroundMode::HalfAwayFromZero) * unit));
}

SlipRules::Totals SlipRules::computeLines(QVector<DMSTmeisai>& lines, QUBRAcurrency rate, PostingUnit unit,
                                          RoundingCode rounding) {
    Totals t;
    QUBRAcurrency taxable;
    qint64 lineTaxSum = 0;
    for (DMSTmeisai& line : lines) {
        const QUBRAcurrency amount = line.prodPrice;
        const QUBRAcurrency profit = amount - line.prodGenka * line.prodCount;
        t.goods = t.goods + amount;
        t.profit = t.profit + profit;
        line.X_profit = rounded(profit, 2);
        qint64 tax = 0;
        QUBRAcurrency forTax;
        // Only added-tax lines enter the taxable sum. For other lines forTax and tax stay zero and
        // are still written below, which clears figures left from an earlier run.
        if (line.prodTaxU == storedValue(TaxKind::Added)) {
            taxable = taxable + amount;
            forTax = amount;
            tax = QUBRAroundByCode(rate * amount, storedValue(rounding));
            lineTaxSum += tax;
        }
        line.X_prodPriceForTax = rounded(forTax, 0);
        line.prodTax = whole(tax);
    }
    // The two units can differ by rounding: two lines of 105 at 0.10, rounded down, give 10 + 10 =
    // 20 per line, but 210 * 0.10 = 21 per slip.
    if (unit == PostingUnit::PerLine) {
        t.tax = lineTaxSum;
    } else if (unit == PostingUnit::PerSlip) {
        t.tax = QUBRAroundByCode(rate * taxable, storedValue(rounding));
    } else {
        // The tax stays 0 here, so the total equals the goods, while the lines keep their own tax.
        t.taxShown = false;
    }
    t.total = t.goods + whole(t.tax);
    return t;
}

SlipRules::Totals SlipRules::applyTotals(SlipDocument& doc) {
    DMSThead& h = doc.head;
    const SlipKindTraits& traits = SlipKindTraits::of(doc.kind());
    const bool taxed = traits.taxed;
    // This returns before computeLines, so the lines' tax and profit and the header's price2 and
    // price3 are left untouched.
    if (!traits.worksOutLines) {
        // The lines stay as they were entered or taken over; the slip keeps their sum and no profit.
        Totals t;
        t.taxShown = false;
        for (const DMSTmeisai& line : doc.lines) t.goods = t.goods + line.prodPrice;
        t.total = t.goods;
        h.price1 = rounded(t.goods, 0);
        h.X_profit = {};
        return t;
    }
    // The rate is kept as the field shows it, at two decimals.
    const QUBRAcurrency rate = taxed ? rounded(QUBRAcurrency::fromDouble(h.taxRate), 2) : QUBRAcurrency();
    // A taxRise matching neither PerLine nor PerSlip ends in computeLines' last branch, without a
    // slip tax.
    const Totals t = computeLines(doc.lines, rate, PostingUnit(h.taxRise), RoundingCode(h.taxCalc));
    const QUBRAcurrency goods = rounded(t.goods, 0);
    if (taxed) {
        h.price1 = goods;
        h.price2 = whole(t.tax);
        h.price3 = rounded(t.total, 0);
    } else if (traits.lineEditor == SlipLineEditorKind::Money) {
        h.price1 = goods;
        h.price2 = {};
        h.price3 = goods;
    } else {
        h.price1 = goods;
    }
    if (traits.wholeLineProfit) {
        // Each line's profit cut to whole yen toward zero; the slip's is the sum of those.
        qint64 sum = 0;
        for (DMSTmeisai& line : doc.lines) {
            // Worked out afresh because computeLines has already rounded X_profit to two decimals:
            // an exact 10.996 is stored as 11.00 and would be cut to 11 instead of 10.
            const qint64 cut = QUBRAroundByCode(line.prodPrice - line.prodGenka * line.prodCount,
                                                storedValue(RoundingCode::Down));
            line.X_profit = whole(cut);
            sum += cut;
        }
        h.X_profit = whole(sum);
        // The returned profit has to agree with the header: two lines of 10.6 make 20 here, not
        // 21.2.
        Totals cutTotals = t;
        cutTotals.profit = whole(sum);
        return cutTotals;
    }
    if (traits.keepsProfit)
        h.X_profit = rounded(t.profit, 0);
    else
        for (DMSTmeisai& line : doc.lines) line.X_profit = {};
    return t;
}

void SlipRules::applyRegisterLineTax(DMSTmeisai& line, QUBRAcurrency listPrice, QUBRAcurrency rate,
                                     RoundingCode rounding) {
    if (line.prodTaxU != storedValue(TaxKind::Added)) {
        line.X_prodPriceForTax = {};
        line.prodTax = {};
        return;
    }
    line.X_prodPriceForTax = rounded(listPrice, 0);
    // The quantity is left out on purpose: a list price of 108 at 0.08, rounded down, gives 8 even
    // for three units. The header's tax is not adjusted.
    line.prodTax = whole(QUBRAroundByCode(rate * listPrice, storedValue(rounding)));
}

void SlipRules::makeRegisterDiscountLine(DMSTmeisai& line, QUBRAcurrency amount) {
    // A quantity of one keeps unit price times quantity equal to the amount. Cost and tax kind
    // stay as the caller set them.
    line.prodCount = whole(1);
    line.prodTanka = amount;
    line.prodPrice = amount;
}

void SlipRules::applyRegisterProfit(SlipDocument& doc) {
    QUBRAcurrency sum;
    for (DMSTmeisai& line : doc.lines) {
        // Rounding comes before summing, so two lines of 10.5 give 11 + 11 = 22, not 21.
        line.X_profit = rounded(line.prodPrice - line.prodGenka * line.prodCount, 0);
        sum += line.X_profit;
    }
    doc.head.X_profit = sum;
}

QString SlipRules::dateOrToday(const QString& typed, const QDate& today) {
    if (QUBRAtrimAll(typed).isEmpty()) return today.toString(QStringLiteral("yyyy-MM-dd"));
    // An unreadable text goes back unchanged, so checkDates can still refuse it and quote it.
    return QUBRAcheckDateFormat(typed) ? QUBRAmakeDateFormat(typed) : typed;
}

QUBRAresult SlipRules::checkFigures(const SlipDocument& doc) {
    SlipFigures::Total amounts, taxes, profits;
    bool fit = true;
    for (const DMSTmeisai& l : doc.lines) {
        for (QUBRAcurrency f : {l.prodTanka, l.prodCount, l.prodCount2, l.prodGenka, l.prodPrice, l.prodTax,
                                l.X_prodPriceForTax, l.X_profit})
            fit = fit && SlipFigures::fits(f);
        // Cost times quantity is not stored in any field, and it can be too large even when both
        // factors fit.
        fit = fit && SlipFigures::product(l.prodGenka, l.prodCount).has_value();
        amounts += l.prodPrice;
        taxes += l.prodTax;
        profits += l.X_profit;
    }
    const DMSThead& h = doc.head;
    for (QUBRAcurrency f : {h.price1, h.price2, h.price3, h.X_profit}) fit = fit && SlipFigures::fits(f);
    if (fit && amounts.fits() && taxes.fits() && profits.fits()) return {};
    return QUBRArefusal(SlipFigures::refusal());
}

QUBRAresult SlipRules::check(const SlipDocument& doc) {
    if (QUBRAresult figures = checkFigures(doc); figures.failed()) return figures;
    const SlipKindTraits& terms = SlipKindTraits::of(doc.kind());
    const DMSThead& h = doc.head;
    QString why;
    // Comparing days without their times keeps two dates on the same day from counting as out of
    // order.
    const QDate d1 = storedDay(h.date1), d2 = storedDay(h.date2), d3 = storedDay(h.date3);
    // The chain stops at the first problem, so each later test can rely on the earlier ones having
    // passed, and the user sees one reason at a time.
    if (h.cust1U_CODE < 1) {
        why = quoted(terms.partnerCaption) + QStringLiteral("が選ばれていません。");
    } else if (!d1.isValid() || d1.year() < 2000) {
        why = quoted(terms.date1Caption) + QStringLiteral("が正しくありません。");
    } else if (terms.date2Caption && !d2.isValid()) {
        why = quoted(terms.date2Caption) + QStringLiteral("が正しくありません。");
    } else if (terms.date2Caption && d2 < d1) {
        why = quoted(terms.date2Caption) + QStringLiteral("が") + quoted(terms.date1Caption) +
              QStringLiteral("より前です。");
    } else if (terms.date3Caption && !d3.isValid()) {
        why = quoted(terms.date3Caption) + QStringLiteral("が正しくありません。");
    } else if (terms.date3Caption && d3 < d2) {
        why = quoted(terms.date3Caption) + QStringLiteral("が") + quoted(terms.date2Caption) +
              QStringLiteral("より前です。");
    }
    if (why.isEmpty()) return {};
    return QUBRArefusal(
        QStringLiteral("日付または取引先が正しく設定されていないため，処理を続行できません。\n") + why);
}

QUBRAresult SlipRules::checkDates(const SlipDocument& doc, const QStringList& typed) {
    if (QUBRAresult figures = checkFigures(doc); figures.failed()) return figures;
    const SlipKindTraits& terms = SlipKindTraits::of(doc.kind());
    const char* captions[] = {terms.date1Caption, terms.date2Caption, terms.date3Caption};
    // The typed texts are tested before the stored first date, so a mistyped day is reported as
    // such and not as a missing date. Fields without a caption are skipped.
    for (int i = 0; i < 3 && i < typed.size(); ++i)
        if (captions[i] && !QUBRAtrimAll(typed[i]).isEmpty() && !QUBRAcheckDateFormat(typed[i]))
            return QUBRArefusal(QUBRAnoSuchDayMessage(QString::fromUtf8(captions[i]), typed[i]));
    if (!storedDay(doc.head.date1).isValid())
        return QUBRArefusal(quoted(terms.date1Caption) +
                            QStringLiteral("が入っていないため，伝票を保存できません。"));
    return {};
}
