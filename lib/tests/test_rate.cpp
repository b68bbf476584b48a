#include <gtest/gtest.h>

#include <cmath>

#include "lib/QUBRArate.h"

namespace {

QUBRAcurrency cur(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

// The rate on the exact values: floored for the exports, halves away from zero on screen,
// none at sales 0; large amounts whole.
TEST(ProfitRate, FlooredAndRoundedOnTheExactValues) {
    // The binary quotient that the rate must never be.
    ASSERT_EQ(std::floor(29.0 / 100.0 * 100.0), 28.0);
    const struct {
        const char *profit, *sales;
        std::optional<qint64> floored, rounded;
    } cases[] = {
        {"29", "100", 29, 29},
        {"0.29", "1", 29, 29},
        {"-1", "3", -34, -33},
        {"1", "3", 33, 33},
        {"2", "3", 66, 67},
        {"5", "1000", 0, 1},
        {"-5", "1000", -1, -1},
        {"10", "-100", -10, -10},
        {"-10", "-100", 10, 10},
        {"0", "7", 0, 0},
        {"1", "0", std::nullopt, std::nullopt},
        {"0", "0", std::nullopt, std::nullopt},
        {"1234567890", "100", 1234567890, 1234567890},
        {"1234567890", "1234567890", 100, 100},
        {"-1234567890", "3", -41152263000, -41152263000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profit) + " on " + c.sales);
        EXPECT_EQ(QUBRArate::floored(cur(c.profit), cur(c.sales)), c.floored);
        EXPECT_EQ(QUBRArate::rounded(cur(c.profit), cur(c.sales)), c.rounded);
    }
    EXPECT_EQ(QUBRArate::text(std::nullopt, u"#,##0", QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(QUBRArate::text(QUBRArate::kPast, u"##0%;-##0%;0%", QStringLiteral("-")),
              QStringLiteral("桁あふれ"));
    EXPECT_EQ(QUBRArate::text(-34, u"#,##0", QStringLiteral("-")), QStringLiteral("-34"));
    EXPECT_EQ(QUBRArate::text(QUBRArate::rounded(cur("1234567890"), cur("100")), u"#,##0", QString()),
              QStringLiteral("1,234,567,890"));
}

// A sum past the currency's range holds no figure: a rate made of one, on either side and
// with either sign, is past the range too, never the quotient of the clamped digits (a
// profit of 319,999,999,999,680 on sales past the range would read 35 % where the sales
// make it 32 %). A profit of 0 still has its rate; sales of 0 still have none.
TEST(ProfitRate, ASumPastTheRangeGivesARatePastItToo) {
    const QUBRAcurrency past = QUBRAcurrency::fromWhole(QUBRAcurrency::kLargestWhole) + cur("1");
    ASSERT_TRUE(past.pastRange());
    const struct {
        QUBRAcurrency profit, sales;
        std::optional<qint64> rate;
    } cases[] = {
        {cur("319999999999680"), past, QUBRArate::kPast},
        {cur("-319999999999680"), past, QUBRArate::kPast},
        {cur("1"), -past, QUBRArate::kPast},
        {past, cur("1000"), QUBRArate::kPast},
        {-past, past, QUBRArate::kPast},
        {cur("0"), past, 0},
        {past, cur("0"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profit.toString().toStdString() + " on " + c.sales.toString().toStdString());
        EXPECT_EQ(QUBRArate::floored(c.profit, c.sales), c.rate);
        EXPECT_EQ(QUBRArate::rounded(c.profit, c.sales), c.rate);
        if (c.rate && *c.rate == QUBRArate::kPast) {
            EXPECT_TRUE(QUBRAcurrency::fromWhole(*c.rate).pastRange());
        }
    }
}

}  // namespace
