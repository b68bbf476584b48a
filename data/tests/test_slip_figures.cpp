// What a slip's figures can hold: the largest figures that fit and the first that do not,
// alone, as a product and as a running sum; what the currency would saturate is refused,
// never taken as the figure it was clamped to.
#include <gtest/gtest.h>

#include "data/SlipFigures.h"
#include "testsupport/MoneyCompare.h"

namespace {

QUBRAcurrency n(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

TEST(SlipFigures, TheLargestFiguresFitAndTheFirstPastThemDoNot) {
    EXPECT_EQ(SlipFigures::largest(), n("99999999999999"));
    const struct {
        const char* figure;
        bool fits;
    } cases[] = {
        {"99999999999999", true},
        {"-99999999999999", true},
        {"9999999999999.99", true},
        {"-9999999999999.99", true},
        {"99999999999999.5", true},
        {"0", true},
        {"0.0001", true},
        {"100000000000000", false},
        {"-100000000000000", false},
        // Sixteen digits: the double column would not give them back.
        {"99999999999999.25", false},
        {"9999999999999.995", false},
        {"-9999999999999.995", false},
        // What the currency saturates at.
        {"99999999999999999999", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SlipFigures::fits(n(c.figure)), c.fits) << c.figure;
}

TEST(SlipFigures, AProductPastTheLimitIsRefusedNotClamped) {
    const struct {
        const char *a, *b, *product;  // nullptr: refused
    } cases[] = {
        {"99999999999999", "1", "99999999999999"},
        {"49999999999999.5", "2", "99999999999999"},
        {"-99999999999999", "1", "-99999999999999"},
        {"1", "-9999999999999.99", "-9999999999999.99"},
        {"50000000000000", "2", nullptr},
        {"-50000000000000", "2", nullptr},
        // A 14-digit unit price fits; ten of it does not.
        {"99999999999999", "10", nullptr},
        {"99999999999999", "0", "0"},
        // Fourteen whole digits: the product is kept to round; what is stored of it is checked.
        {"9999999999999.99", "2.5", "24999999999999.975"},
        // A scanned code taken as a quantity: far past, beyond where the currency saturates.
        {"4901234567894", "4901234567894", nullptr},
        {"-4901234567894", "4901234567894", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QUBRAcurrency> p = SlipFigures::product(n(c.a), n(c.b));
        if (c.product) {
            ASSERT_TRUE(p) << c.a << " x " << c.b;
            EXPECT_EQ(*p, n(c.product)) << c.a << " x " << c.b;
        } else {
            EXPECT_FALSE(p) << c.a << " x " << c.b << " = " << p->toString().toStdString();
        }
    }
}

TEST(SlipFigures, ASumIsRefusedOnceItOrAFigureOnTheWayPassesTheLimit) {
    const QUBRAcurrency top = SlipFigures::largest(), one = n("1");
    EXPECT_EQ(SlipFigures::sum({top, -one, one}), top);
    EXPECT_EQ(SlipFigures::sum({-top, one}), -top + one);
    EXPECT_EQ(SlipFigures::sum({top, n("0.5")}), n("99999999999999.5"));
    EXPECT_FALSE(SlipFigures::sum({top, one}));
    EXPECT_FALSE(SlipFigures::sum({-top, -one}));
    EXPECT_FALSE(SlipFigures::sum({top, n("-0.01")})) << "a sum the double column would not give back";
    // Past the limit on the way, back within it at the end: the total shown in between
    // was past what a slip holds.
    EXPECT_FALSE(SlipFigures::sum({top, top, -top}));
    // A figure past the limit spoils the sum even where the rest would bring it back.
    EXPECT_FALSE(SlipFigures::sum({n("99999999999999999999"), n("-99999999999999999999")}));

    SlipFigures::Total t;
    for (int i = 0; i < 3; ++i) t += n("33333333333333");
    EXPECT_TRUE(t.fits());
    EXPECT_EQ(t.value(), top);
    t += n("1");
    EXPECT_FALSE(t.fits());
    t += -top;
    EXPECT_FALSE(t.fits()) << "a total once past the limit stays refused";
}

}  // namespace
