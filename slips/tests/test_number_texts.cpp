// The number texts of every slip kind's fields and cells.
#include <gtest/gtest.h>

#include "slips/SlipNumberTexts.h"

namespace {

// A whole value shows no decimals, while a fraction is rounded to two places: 1234.567 becomes
// 1,234.57 and 0.5 is padded to 0.50.
TEST(SlipNumberTexts, NumberTexts) {
    EXPECT_EQ(SlipNumberTexts::numberText(1200), QStringLiteral("1,200"));
    EXPECT_EQ(SlipNumberTexts::numberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(SlipNumberTexts::numberText(0.5), QStringLiteral("0.50"));
    EXPECT_EQ(SlipNumberTexts::numberText(980.5), QStringLiteral("980.50"));
    EXPECT_EQ(SlipNumberTexts::numberText(1234.567), QStringLiteral("1,234.57"));
    EXPECT_EQ(SlipNumberTexts::numberText(-1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(SlipNumberTexts::numberText(0), QStringLiteral("0"));
    // A rate keeps two decimals even when whole, so 0 reads 0.00 here but 0 through numberText.
    EXPECT_EQ(SlipNumberTexts::rateText(0.05), QStringLiteral("0.05"));
    EXPECT_EQ(SlipNumberTexts::rateText(0.1), QStringLiteral("0.10"));
    EXPECT_EQ(SlipNumberTexts::rateText(0), QStringLiteral("0.00"));
}

// Amounts are built from text, so no binary floating-point value enters the test's input.
QUBRAcurrency yen(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

TEST(SlipNumberTexts, AmountTexts) {
    EXPECT_EQ(SlipNumberTexts::wholeText(yen("-1200")), QStringLiteral("-1,200"));
    EXPECT_EQ(SlipNumberTexts::wholeText(yen("1234567.5")), QStringLiteral("1,234,568"));
    // An amount that rounds to nothing still gives a digit, not an empty text.
    EXPECT_EQ(SlipNumberTexts::wholeText(yen("0.01")), QStringLiteral("0"));
    EXPECT_EQ(SlipNumberTexts::plainText(yen("1234.5"), 2), QStringLiteral("1234.50"));
    EXPECT_EQ(SlipNumberTexts::plainText(yen("-80"), 2), QStringLiteral("-80.00"));
    EXPECT_EQ(SlipNumberTexts::plainText(yen("10800"), 0), QStringLiteral("10800"));
    // The half goes up to 2.3; rounding to the even digit would give 2.2.
    EXPECT_EQ(SlipNumberTexts::plainText(yen("2.25"), 1), QStringLiteral("2.3"));
}

}  // namespace
