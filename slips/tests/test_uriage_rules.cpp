// The sales slip's rules without a window: dates from the customer's terms, the unit
// price by price pattern, number texts, the line amount and the slip's taxes.
#include <gtest/gtest.h>

#include "slips/UriageRules.h"

namespace {

QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// Billing date: the closing day the sale falls into; 28 and above is the month's end.
TEST(UriageRules, BillingDateFromClosingDay) {
    // A sale on the closing day itself still belongs to that month: the 20th with closing day 20
    // is billed on 2026-01-20, the 25th on 2026-02-20. Closing day 27 is the highest taken
    // literally. The last row tells month's end from a literal 30, which would push a sale of
    // January 31 into February.
    struct Case {
        QDate sales;
        int closing;
        QDate billing;
    } cases[] = {
        {d(2026, 1, 25), 20, d(2026, 2, 20)},  {d(2026, 1, 20), 20, d(2026, 1, 20)},
        {d(2026, 12, 21), 20, d(2027, 1, 20)}, {d(2026, 2, 10), 31, d(2026, 2, 28)},
        {d(2028, 2, 10), 31, d(2028, 2, 29)},  {d(2026, 4, 5), 31, d(2026, 4, 30)},
        {d(2026, 2, 10), 28, d(2026, 2, 28)},  {d(2026, 3, 28), 27, d(2026, 4, 27)},
        {d(2026, 1, 31), 30, d(2026, 1, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UriageRules::billingDate(c.sales, c.closing), c.billing)
            << c.sales.toString(Qt::ISODate).toStdString() << " closing " << c.closing;
    // A closing day below 1 derives no date.
    EXPECT_FALSE(UriageRules::billingDate(d(2026, 1, 25), 0).isValid());
    EXPECT_FALSE(UriageRules::billingDate(d(2026, 1, 25), -3).isValid());
}

// Collection date: the month offset counts from the billing month; the billing day plays no part.
TEST(UriageRules, CollectionDateFromTerms) {
    // The day is cut to the length of the target month, so day 31 one month after January gives
    // February 28, or 29 in 2028. Offset 0 with day 5 gives 2026-03-05, before the billing date of
    // 2026-03-20: the order of the two dates is not checked at this level.
    struct Case {
        QDate billing;
        int offset, day;
        QDate collection;
    } cases[] = {
        {d(2026, 1, 20), 1, 10, d(2026, 2, 10)}, {d(2026, 11, 30), 2, 31, d(2027, 1, 31)},
        {d(2026, 1, 31), 1, 31, d(2026, 2, 28)}, {d(2028, 1, 31), 1, 31, d(2028, 2, 29)},
        {d(2026, 8, 31), 1, 31, d(2026, 9, 30)}, {d(2026, 3, 20), 12, 15, d(2027, 3, 15)},
        {d(2026, 3, 20), 0, 5, d(2026, 3, 5)},   {d(2026, 12, 20), 1, 10, d(2027, 1, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UriageRules::collectionDate(c.billing, c.offset, c.day), c.collection)
            << c.billing.toString(Qt::ISODate).toStdString() << " +" << c.offset << " day " << c.day;
    // Day 0 gives an invalid date, not the last day of the month before.
    EXPECT_FALSE(UriageRules::collectionDate(d(2026, 1, 20), 1, 0).isValid());
}

// Whole values show no decimals and others exactly two, both with grouping, so 1234.567 becomes
// 1,234.57.
TEST(UriageRules, NumberTexts) {
    EXPECT_EQ(UriageRules::numberText(1200), QStringLiteral("1,200"));
    EXPECT_EQ(UriageRules::numberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(UriageRules::numberText(0.5), QStringLiteral("0.50"));
    EXPECT_EQ(UriageRules::numberText(980.5), QStringLiteral("980.50"));
    EXPECT_EQ(UriageRules::numberText(1234.567), QStringLiteral("1,234.57"));
    EXPECT_EQ(UriageRules::numberText(-1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(UriageRules::numberText(0), QStringLiteral("0"));
    // A rate keeps its two decimals even when it is zero, where numberText gives a bare 0.
    EXPECT_EQ(UriageRules::rateText(0.05), QStringLiteral("0.05"));
    EXPECT_EQ(UriageRules::rateText(0.1), QStringLiteral("0.10"));
    EXPECT_EQ(UriageRules::rateText(0), QStringLiteral("0.00"));
}

// The unit price a chosen product gets, by the customer's price pattern.
TEST(UriageRules, UnitPriceByPricePattern) {
    // The arguments run pattern, ratio, list price, selling price, whether a remembered price
    // exists, that price, and the field's present text. 777 matches none of the prices, so a
    // result of 777 can only be the kept text.
    const QString kept = QStringLiteral("777");
    // 1: selling price, the list price when it is 0.
    EXPECT_EQ(UriageRules::unitPriceText(1, 0, 1500, 1200, false, 0, kept), QStringLiteral("1,200"));
    EXPECT_EQ(UriageRules::unitPriceText(1, 0, 1500, 0, false, 0, kept), QStringLiteral("1,500"));
    EXPECT_EQ(UriageRules::unitPriceText(1, 0, 1500, 980.5, false, 0, kept), QStringLiteral("980.50"));
    // A pattern outside 0 to 2 works like 1, and the ratio of 0.5 is ignored.
    EXPECT_EQ(UriageRules::unitPriceText(7, 0.5, 1500, 1200, false, 0, kept), QStringLiteral("1,200"));
    // 2: times the ratio, whole and without grouping.
    EXPECT_EQ(UriageRules::unitPriceText(2, 0.8, 0, 1234, false, 0, kept), QStringLiteral("987"));
    EXPECT_EQ(UriageRules::unitPriceText(2, 0.8, 0, 2000, false, 0, kept), QStringLiteral("1600"));
    // A ratio of 0 is applied as it stands and gives 0; neither the full selling price nor the
    // kept text steps in.
    EXPECT_EQ(UriageRules::unitPriceText(2, 0, 0, 2000, false, 0, kept), QStringLiteral("0"));
    // 0: the remembered price, else the field keeps its text.
    EXPECT_EQ(UriageRules::unitPriceText(0, 0.8, 1500, 1200, true, 1100, kept), QStringLiteral("1,100"));
    // Without a remembered price, pattern 0 does not fall back to the selling or list price,
    // although both are given.
    EXPECT_EQ(UriageRules::unitPriceText(0, 0.8, 1500, 1200, false, 0, kept), kept);
    EXPECT_EQ(UriageRules::unitPriceText(0, 0.8, 1500, 1200, false, 0, QString()), QString());
}

TEST(UriageRules, LineAmountRoundsExactly) {
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("1,200"), QStringLiteral("2.5"), 0), 3000);
    // The product has to be exact before it is rounded: in doubles 100 * 1.1 lies slightly above
    // 110, and rounding that away from zero would give 111.
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("100"), QStringLiteral("1.1"), 2), 110);
    // 10.5 * 3 is 31.5, which code 1 cuts to 31 while codes 0 and 2 give 32. The negative case
    // below shows that code 0 takes a half away from zero.
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("10.5"), QStringLiteral("3"), 1), 31);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("10.5"), QStringLiteral("3"), 0), 32);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("10.5"), QStringLiteral("3"), 2), 32);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("-10.5"), QStringLiteral("3"), 0), -32);
    EXPECT_EQ(UriageRules::lineAmount(QString(), QStringLiteral("3"), 0), 0);
}

QUBRAcurrency yen(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

// Tax kind 0 is included, 1 added and 2 exempt. The cost is per unit, so with the default cost and
// quantity the profit equals the amount.
UriageRules::Line line(const char* amount, int taxKind, const char* cost = "0", double quantity = 0) {
    return {yen(amount), yen(cost), quantity, taxKind};
}

// Two added-tax lines of 110 at 5 %: every posting unit against every rounding code.
TEST(UriageRules, SlipTaxByPostingUnitAndRounding) {
    // 5 % of 110 is 5.5, so rounding each line and rounding once for the slip give different sums.
    const QVector<UriageRules::Line> lines = {line("110", 1), line("110", 1)};
    struct Case {
        int unit, rounding;
        qint64 lineTax, slipTax;
        bool shown;
        const char* total;
    };
    // Unit 0 adds up the rounded line taxes, 6 + 6 = 12. Unit 1 taxes the 220 as one sum, exactly
    // 11, so no rounding code changes it. Units 2 and 3 leave the slip's tax at 0 and hidden, and
    // the total at 220, yet each line still carries its own 6. The unknown rounding code 7 gives
    // the same as 0.
    const Case cases[] = {
        {0, 0, 6, 12, true, "232"}, {1, 0, 6, 11, true, "231"}, {2, 0, 6, 0, false, "220"},
        {3, 0, 6, 0, false, "220"}, {0, 1, 5, 10, true, "230"}, {1, 1, 5, 11, true, "231"},
        {0, 2, 6, 12, true, "232"}, {1, 2, 6, 11, true, "231"}, {0, 7, 6, 12, true, "232"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " rounding " << c.rounding);
        const auto t = UriageRules::totals(lines, QStringLiteral("0.05"), c.unit, c.rounding);
        EXPECT_EQ(t.lines[0].tax, c.lineTax);
        EXPECT_EQ(t.lines[1].tax, c.lineTax);
        EXPECT_EQ(t.tax, c.slipTax);
        EXPECT_EQ(t.taxShown, c.shown);
        EXPECT_EQ(UriageRules::wholeText(t.total), QString::fromLatin1(c.total));
        EXPECT_EQ(UriageRules::plainText(t.lines[0].priceForTax, 0), QStringLiteral("110"));
    }
}

TEST(UriageRules, ReturnLinesExemptLinesAndProfit) {
    struct Case {
        int rounding;
        qint64 tax;
    };
    // The tax is -5.5. Code 1 cuts towards zero and codes 0 and 2 go away from it, so a return
    // takes back exactly the 5 or 6 that the matching sale was charged.
    for (const Case& c : {Case{0, -6}, Case{1, -5}, Case{2, -6}}) {
        const auto t = UriageRules::totals({line("-110", 1)}, QStringLiteral("0.05"), 0, c.rounding);
        EXPECT_EQ(t.lines[0].tax, c.tax) << c.rounding;
    }
    // Included and exempt lines count in the goods and profit but carry no tax.
    const auto t = UriageRules::totals({line("500", 0), line("300", 2), line("100", 1, "33.33", 3)},
                                       QStringLiteral("0.1"), 0, 0);
    EXPECT_EQ(t.lines[0].tax, 0);
    EXPECT_EQ(UriageRules::plainText(t.lines[1].priceForTax, 0), QStringLiteral("0"));
    // 100 - 3 * 33.33 leaves 0.01: a line's profit keeps its fraction and is not rounded to whole
    // yen.
    EXPECT_EQ(UriageRules::plainText(t.lines[2].profit, 2), QStringLiteral("0.01"));
    EXPECT_EQ(UriageRules::wholeText(t.goods), QStringLiteral("900"));
    // The profits 500 + 300 + 0.01 make 800.01, which wholeText shows as 800.
    EXPECT_EQ(UriageRules::wholeText(t.profit), QStringLiteral("800"));
    // Only the added-tax line of 100 is taxed; 10 % of all the goods would be 90.
    EXPECT_EQ(t.tax, 10);
    // A rate that is no number taxes nothing.
    EXPECT_EQ(UriageRules::totals({line("110", 1)}, QString(), 0, 0).tax, 0);
}

// wholeText groups and rounds to whole yen. plainText has no grouping and a fixed number of
// decimals, the form the save tests expect in the line list's cell tags.
TEST(UriageRules, AmountTexts) {
    EXPECT_EQ(UriageRules::wholeText(yen("-1200")), QStringLiteral("-1,200"));
    EXPECT_EQ(UriageRules::wholeText(yen("1234567.5")), QStringLiteral("1,234,568"));
    EXPECT_EQ(UriageRules::wholeText(yen("0.01")), QStringLiteral("0"));
    EXPECT_EQ(UriageRules::plainText(yen("1234.5"), 2), QStringLiteral("1234.50"));
    EXPECT_EQ(UriageRules::plainText(yen("-80"), 2), QStringLiteral("-80.00"));
    EXPECT_EQ(UriageRules::plainText(yen("10800"), 0), QStringLiteral("10800"));
    // A half goes up here as well; rounding half to even would give 2.2.
    EXPECT_EQ(UriageRules::plainText(yen("2.25"), 1), QStringLiteral("2.3"));
}

}  // namespace
