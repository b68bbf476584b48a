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
    EXPECT_EQ(QUBRArate::text(-34, u"#,##0", QStringLiteral("-")), QStringLiteral("-34"));
    EXPECT_EQ(QUBRArate::text(QUBRArate::rounded(cur("1234567890"), cur("100")), u"#,##0", QString()),
              QStringLiteral("1,234,567,890"));
}

}  // namespace
