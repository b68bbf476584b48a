#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAround.h"

namespace {

QUBRAcurrency cur(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

TEST(Currency, ReadsTextAndDoublesExactlyAtFourDecimals) {
    const struct {
        const char* text;
        qint64 units;
        const char* plain;
    } cases[] = {
        {"1,234.5", 12345000, "1234.5"},    {"-0.25", -2500, "-0.25"}, {"12.34565", 123457, "12.3457"},
        {"-12.34565", -123457, "-12.3457"}, {"0.00004", 0, "0"},       {"abc", 0, "0"},
        {"100yen", 1000000, "100"},         {"0.0001", 1, "0.0001"},   {"-0.9999", -9999, "-0.9999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cur(c.text).units(), c.units) << c.text;
        EXPECT_EQ(cur(c.text).toString(), QString::fromLatin1(c.plain)) << c.text;
    }
    EXPECT_EQ(QUBRAcurrency::fromDouble(1.1).units(), 11000);
    EXPECT_EQ(QUBRAcurrency::fromDouble(0.1 + 0.2).units(), 3000);
    EXPECT_EQ(QUBRAcurrency::fromDouble(-2.00005).units(), -20001);
    EXPECT_EQ(cur("1.1").toDouble(), 1.1);
}

// Reading a double gives its 15-digit decimal value at four decimals, whichever way the
// reading takes: amounts, prices with cents, rates, thirds and large values.
TEST(Currency, DoublesReadAsTheirFifteenDigitText) {
    std::vector<double> values = {1.005,           2.675, -2.00005,  0.1 + 0.2, 1e9 + 0.5, 123456789.1234,
                                  9999999999.9999, 1e10,  -1e12 / 3, 5e-5,      -5e-5,     4.99999e-5};
    for (int i = -3000; i <= 3000; ++i) {
        values.push_back(i / 100.0);
        values.push_back(i * 0.1);
        values.push_back(i / 3.0);
        values.push_back(i * 1.1);
        values.push_back(i * 1234.5678);
    }
    for (double x : values)
        EXPECT_EQ(QUBRAcurrency::fromDouble(x).units(),
                  QUBRAdecimalUnits(x, 4, QUBRAroundMode::HalfAwayFromZero))
            << x;
}

// The decided rule: 100 yen at 1.1 rounded up is 110, and 290 of 1000 is 29 %.
TEST(Currency, ProductsAndQuotientsRoundOnTheExactValue) {
    const QUBRAcurrency amount = cur("100") * cur("1.1");
    EXPECT_EQ(amount, cur("110"));
    EXPECT_EQ(QUBRAroundByCode(amount, 2), 110);
    EXPECT_EQ(QUBRAroundByCode(QUBRAcurrency::fromDouble(100 * 1.1), 2), 110);

    const QUBRAcurrency percent = cur("290") / 1000 * cur("100");
    EXPECT_EQ(QUBRAroundByCode(percent, 1), 29);
    EXPECT_EQ(QUBRAroundByCode(percent, 0), 29);

    EXPECT_EQ((cur("10") / 3).units(), 33333);
    EXPECT_EQ((cur("20") / 3).units(), 66667);
    EXPECT_EQ((cur("-20") / 3).units(), -66667);
    EXPECT_EQ((cur("20") / -3).units(), -66667);
    EXPECT_EQ((cur("20") / 0).units(), 0);
    EXPECT_EQ((cur("0.0005") * cur("0.5")).units(), 3);    // 2.5 units: the half goes up
    EXPECT_EQ((cur("-0.0005") * cur("0.5")).units(), -3);  // and away from zero below it
    EXPECT_EQ(cur("1.5") + cur("2.25") - cur("0.75"), cur("3"));
    EXPECT_EQ(-cur("2.5"), cur("-2.5"));
    EXPECT_LT(cur("-1"), cur("0.0001"));
}

TEST(Currency, RoundingCodesGiveWholeYen) {
    const struct {
        const char* value;
        qint64 half;  // codes 0 and any other
        qint64 down;  // code 1
        qint64 up;    // code 2
    } cases[] = {
        {"2.5", 3, 2, 3},        {"2.4994", 2, 2, 3}, {"2.4996", 3, 2, 3}, {"-2.5", -3, -2, -3},
        {"-2.4996", -3, -2, -3}, {"-0.4", 0, 0, -1},  {"3", 3, 3, 3},      {"229.9999", 230, 229, 230},
    };
    for (const auto& c : cases) {
        const QUBRAcurrency v = cur(c.value);
        EXPECT_EQ(QUBRAroundByCode(v, 0), c.half) << c.value;
        EXPECT_EQ(QUBRAroundByCode(v, 7), c.half) << c.value;
        EXPECT_EQ(QUBRAroundByCode(v, 1), c.down) << c.value;
        EXPECT_EQ(QUBRAroundByCode(v, 2), c.up) << c.value;
        // The same rules on the double give the same yen.
        EXPECT_EQ(QUBRAnumRound(v.toDouble()), c.half) << c.value;
        EXPECT_EQ(QUBRAnumFloor(v.toDouble()), c.down) << c.value;
        EXPECT_EQ(QUBRAnumCeil(v.toDouble()), c.up) << c.value;
    }
}

// A stored amount as a driver hands it over: a server's decimal text and a whole number
// are taken as they stand, an engine's binary value by its 15 digits; halves of whole
// units round away from zero.
TEST(Currency, FieldsReadAsExactMoney) {
    const struct {
        QVariant value;
        qint64 units;
    } cases[] = {
        {QVariant(QStringLiteral("1234567890123.4567")), 12345678901234567},
        {QVariant(QStringLiteral("-0.1")), -1000},
        {QVariant(QStringLiteral("1.5e+12")), 15000000000000000},
        {QVariant(qint64(1234567890)), 12345678900000},
        {QVariant(0.1), 1000},
        {QVariant(12345678901.2345), 123456789012345},
        {QVariant(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QUBRAfield(c.value, false).CurrencyValue().units(), c.units)
            << c.value.toString().toStdString();
    EXPECT_EQ(cur("2.5").roundedWhole(), 3);
    EXPECT_EQ(cur("-2.5").roundedWhole(), -3);
    EXPECT_EQ(cur("0.4999").roundedWhole(), 0);
}

TEST(Currency, SaturatesInsteadOfOverflowing) {
    const qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(cur("99999999999999999999999").units(), max);
    EXPECT_EQ(cur("-99999999999999999999999").units(), -max);
    EXPECT_EQ((QUBRAcurrency::fromUnits(max) + cur("1")).units(), max);
    EXPECT_EQ((cur("-900000000000000") * cur("900000000000000")).units(), -max);
    EXPECT_EQ((-QUBRAcurrency::fromUnits(std::numeric_limits<qint64>::min())).units(), max);
}

// A saturated value is past the range and stays so whatever is done with it: no sum that
// went past the range comes back as a figure, and the formatter shows it as past its digits.
TEST(Currency, AValuePastTheRangeStaysPastItAndIsShownAsSuch) {
    const QUBRAcurrency top = QUBRAcurrency::fromWhole(QUBRAcurrency::kLargestWhole);
    const QUBRAcurrency past = top + top;
    EXPECT_FALSE(top.pastRange());
    EXPECT_EQ(QUBRAformat::number(top, QUBRAformat::kWhole), QStringLiteral("922,337,203,685,477"));
    const struct {
        const char* what;
        QUBRAcurrency value;
        bool pastRange;
    } cases[] = {
        {"the sum past the range", past, true},
        {"less the figure again", past - top, true},
        {"less itself", past - past, true},
        {"a figure less it", top - past, true},
        {"negated", -past, true},
        {"times a figure", past * cur("-0.5"), true},
        {"times nothing", past * cur("0"), false},
        {"divided", past / 3, true},
        {"read from a text past the range", cur("1000000000000000"), true},
        {"a sum of ten 14-digit slips",
         [] {
             QUBRAcurrency s;
             for (int i = 0; i < 10; ++i) s += cur("99999999999999");
             return s;
         }(),
         true},
        {"a sum of nine",
         [] {
             QUBRAcurrency s;
             for (int i = 0; i < 9; ++i) s += cur("99999999999999");
             return s;
         }(),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.pastRange(), c.pastRange) << c.what;
        if (c.pastRange) {
            EXPECT_EQ(QUBRAformat::number(c.value, QUBRAformat::kWhole), QStringLiteral("桁あふれ"))
                << c.what;
            // The plain text (raw exports, entry fields) never carries the clamped digits either.
            EXPECT_EQ(c.value.toString(), QStringLiteral("桁あふれ")) << c.what;
            // Nor does its whole part, a whole column's sum: it stays past as a whole figure.
            EXPECT_FALSE(QUBRAcurrency::holdsWhole(c.value.wholePart())) << c.what;
            EXPECT_TRUE(QUBRAcurrency::fromWhole(c.value.wholePart()).pastRange()) << c.what;
            EXPECT_EQ(c.value.wholePart() < 0, c.value.units() < 0) << c.what;
        } else {
            EXPECT_TRUE(QUBRAcurrency::holdsWhole(c.value.wholePart())) << c.what;
            EXPECT_EQ(QUBRAcurrency::fromText(c.value.toString()), c.value) << c.what;
        }
    }
    // Within the range the whole part is cut toward zero.
    EXPECT_EQ(cur("12.9").wholePart(), 12);
    EXPECT_EQ(cur("-12.9").wholePart(), -12);
    EXPECT_EQ(top.wholePart(), QUBRAcurrency::kLargestWhole);
    EXPECT_TRUE(QUBRAcurrency::holdsWhole(-QUBRAcurrency::kLargestWhole));
    EXPECT_FALSE(QUBRAcurrency::holdsWhole(QUBRAcurrency::kLargestWhole + 1));
    EXPECT_EQ(QUBRAnumberFormat(QUBRAformat::kWhole).apply(QUBRAcurrency::kLargestWhole + 1),
              QStringLiteral("桁あふれ"));
}

}  // namespace
