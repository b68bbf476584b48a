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
    EXPECT_FALSE(UriageRules::collectionDate(d(2026, 1, 20), 1, 0).isValid());
}

TEST(UriageRules, NumberTexts) {
    EXPECT_EQ(UriageRules::numberText(1200), QStringLiteral("1,200"));
    EXPECT_EQ(UriageRules::numberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(UriageRules::numberText(0.5), QStringLiteral("0.50"));
    EXPECT_EQ(UriageRules::numberText(980.5), QStringLiteral("980.50"));
    EXPECT_EQ(UriageRules::numberText(1234.567), QStringLiteral("1,234.57"));
    EXPECT_EQ(UriageRules::numberText(-1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(UriageRules::numberText(0), QStringLiteral("0"));
    EXPECT_EQ(UriageRules::rateText(0.05), QStringLiteral("0.05"));
    EXPECT_EQ(UriageRules::rateText(0.1), QStringLiteral("0.10"));
    EXPECT_EQ(UriageRules::rateText(0), QStringLiteral("0.00"));
}

// The unit price a chosen product gets, by the customer's price pattern.
TEST(UriageRules, UnitPriceByPricePattern) {
    const QString kept = QStringLiteral("777");
    // 1: selling price, the list price when it is 0.
    EXPECT_EQ(UriageRules::unitPriceText(1, 0, 1500, 1200, false, 0, kept), QStringLiteral("1,200"));
    EXPECT_EQ(UriageRules::unitPriceText(1, 0, 1500, 0, false, 0, kept), QStringLiteral("1,500"));
    EXPECT_EQ(UriageRules::unitPriceText(1, 0, 1500, 980.5, false, 0, kept), QStringLiteral("980.50"));
    EXPECT_EQ(UriageRules::unitPriceText(7, 0.5, 1500, 1200, false, 0, kept), QStringLiteral("1,200"));
    // 2: times the ratio, whole and without grouping.
    EXPECT_EQ(UriageRules::unitPriceText(2, 0.8, 0, 1234, false, 0, kept), QStringLiteral("987"));
    EXPECT_EQ(UriageRules::unitPriceText(2, 0.8, 0, 2000, false, 0, kept), QStringLiteral("1600"));
    EXPECT_EQ(UriageRules::unitPriceText(2, 0, 0, 2000, false, 0, kept), QStringLiteral("0"));
    // 0: the remembered price, else the field keeps its text.
    EXPECT_EQ(UriageRules::unitPriceText(0, 0.8, 1500, 1200, true, 1100, kept), QStringLiteral("1,100"));
    EXPECT_EQ(UriageRules::unitPriceText(0, 0.8, 1500, 1200, false, 0, kept), kept);
    EXPECT_EQ(UriageRules::unitPriceText(0, 0.8, 1500, 1200, false, 0, QString()), QString());
}

TEST(UriageRules, LineAmountRoundsExactly) {
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("1,200"), QStringLiteral("2.5"), 0), 3000);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("100"), QStringLiteral("1.1"), 2), 110);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("10.5"), QStringLiteral("3"), 1), 31);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("10.5"), QStringLiteral("3"), 0), 32);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("10.5"), QStringLiteral("3"), 2), 32);
    EXPECT_EQ(UriageRules::lineAmount(QStringLiteral("-10.5"), QStringLiteral("3"), 0), -32);
    EXPECT_EQ(UriageRules::lineAmount(QString(), QStringLiteral("3"), 0), 0);
}

// Two added-tax lines of 105 yen at 5 %: per line 5 + 5; per slip 10.5 rounds by the rule.
TEST(UriageRules, SlipTaxByPostingUnitAndRounding) {
    const QVector<UriageRules::Line> lines = {{105, 1, 50, 1}, {105, 1, 0, 1}, {300, 2, 100, 0}};
    auto t = UriageRules::totals(lines, QStringLiteral("0.05"), 1, 1);
    EXPECT_EQ(t.lineTax, (QVector<long long>{5, 5, 0}));
    EXPECT_EQ(t.tax, 10);
    EXPECT_EQ(t.goods, 510);
    EXPECT_EQ(t.total, 520);
    EXPECT_EQ(t.profit, 510 - 50 - 200);
    t = UriageRules::totals(lines, QStringLiteral("0.05"), 1, 0);
    EXPECT_EQ(t.tax, 11);
    t = UriageRules::totals(lines, QStringLiteral("0.05"), 0, 0);
    EXPECT_EQ(t.tax, 10);
    t = UriageRules::totals(lines, QStringLiteral("0.05"), 2, 0);
    EXPECT_FALSE(t.taxShown);
    EXPECT_EQ(t.tax, 0);
    EXPECT_EQ(t.total, 510);
    t = UriageRules::totals(lines, QString(), 0, 0);
    EXPECT_EQ(t.tax, 0);
}

}  // namespace
