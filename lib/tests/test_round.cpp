/*
 * Checks how doubles become whole numbers or scaled integer units, going by the decimal value
 * rather than its nearest binary one. The first two tests run tables of inputs and results through
 * one shared checker; the others call the functions directly for huge, non-finite and tiny values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lib/QUBRAround.h"

namespace {

struct Case {
    double in;
    double out;
};

void expectCases(double (*fn)(double), const char* name, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const double r = fn(c.in);
        EXPECT_EQ(r, c.out) << name << "(" << c.in << ")";
        // -0.0 == 0 holds, so the equality above cannot catch a negative zero; the sign bit is
        // tested separately.
        EXPECT_FALSE(r == 0 && std::signbit(r)) << name << "(" << c.in << ") gave -0";
    }
}

// Two steps show in the results: 2.4996 becomes 2.500 and then 3, while 2.4994 becomes 2.499 and
// then 2.
TEST(Rounding, RoundGoesToThousandthsFirstThenHalvesAwayFromZero) {
    expectCases(QUBRAnumRound, "QUBRAnumRound",
                {{2.5, 3},
                 {2.4994, 2},
                 {2.4996, 3},
                 {2.49, 2},
                 {2.9996, 3},
                 {229.99999999999997, 230},
                 {1234.5, 1235},
                 {0.4, 0},
                 {-0.4, 0},
                 {-2.5, -3},
                 {-2.4994, -2},
                 {-2.4996, -3},
                 {3, 3},
                 {-0.0, 0},
                 // The decimal typed decides, not its binary neighbour (2.4995 is 2.49949999... in double).
                 {2.4995, 3},
                 {-2.4995, -3}});
}

// Rounding works on the decimal value: a binary artefact never moves a yen.
TEST(Rounding, FloorAndCeilUseTheExactDecimal) {
    ASSERT_EQ(100 * 1.1, 110.00000000000001);  // the artefact the rule is about
    // Floor cuts toward zero, so -2.7 gives -2, unlike std::floor. 0.29 * 100 is
    // 28.999999999999996 in double, yet must give 29.
    expectCases(
        QUBRAnumFloor, "QUBRAnumFloor",
        {{2.7, 2}, {-2.7, -2}, {3, 3}, {-3, -3}, {229.99999999999997, 230}, {0.29 * 100, 29}, {-0.4, 0}});
    // Ceil moves away from zero, so -2.1 gives -3, unlike std::ceil.
    expectCases(QUBRAnumCeil, "QUBRAnumCeil",
                {{2.1, 3},
                 {-2.1, -3},
                 {3, 3},
                 {0, 0},
                 {100 * 1.1, 110},
                 {110.00000000000001, 110},
                 {0.0001, 1},
                 {-0.0001, -1}});
}

TEST(Rounding, WholeAndNonFiniteValuesPassUnchanged) {
    // 15 digits would change this one; it is whole already.
    const double big = 1234567890123456.0;
    EXPECT_EQ(QUBRAnumFloor(big), big);
    EXPECT_EQ(QUBRAnumCeil(-big), -big);
    EXPECT_EQ(QUBRAnumRound(1e300), 1e300);
    EXPECT_TRUE(std::isinf(QUBRAnumCeil(INFINITY)));
    // NaN is unequal even to itself, so EXPECT_EQ would fail here.
    EXPECT_TRUE(std::isnan(QUBRAnumRound(NAN)));
}

TEST(Rounding, DecimalUnitsSaturateAndKeepTinyValuesSane) {
    EXPECT_EQ(QUBRAdecimalUnits(1.1, 4, QUBRAroundMode::HalfAwayFromZero), 11000);
    // Four decimals make this -123456.5 units, a half that goes away from zero.
    EXPECT_EQ(QUBRAdecimalUnits(-12.34565, 4, QUBRAroundMode::HalfAwayFromZero), -123457);
    // Any nonzero remainder counts as a full unit in this mode, whereas the half mode below drops
    // it to 0.
    EXPECT_EQ(QUBRAdecimalUnits(1e-300, 4, QUBRAroundMode::AwayFromZero), 1);
    EXPECT_EQ(QUBRAdecimalUnits(-1e-300, 4, QUBRAroundMode::HalfAwayFromZero), 0);
    EXPECT_EQ(QUBRAdecimalUnits(1e30, 4, QUBRAroundMode::TowardZero), std::numeric_limits<long long>::max());
    // The lower bound is -max, not min, so the limits are symmetric and a saturated result can be
    // negated without overflow.
    EXPECT_EQ(QUBRAdecimalUnits(-INFINITY, 0, QUBRAroundMode::TowardZero),
              -std::numeric_limits<long long>::max());
}

}  // namespace
