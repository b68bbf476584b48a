// The unit price a selling slip gives a chosen product, by the bill-to customer's price
// pattern: the choice as a table of the patterns and prices, and the remembered price read
// for the customer on both engines.
#include <gtest/gtest.h>

#include <optional>

#include "slips/SellingPrice.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

using From = SellingPrice::From;

TEST(SellingPrice, ChoiceByThePricePattern) {
    struct Case {
        int pattern;
        double ratio, listPrice, sellingPrice;
        std::optional<double> remembered;
        From from;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        // 1: the selling price, the list price when it is 0; a remembered price plays no part.
        {1, 0, 1500, 1200, 1100, From::Product, "1200", "1,200"},
        {1, 0, 1500, 0, {}, From::Product, "1500", "1,500"},
        {1, 0, 1500, 980.5, {}, From::Product, "980.5", "980.50"},
        // Any other pattern is 1.
        {7, 0.5, 1500, 1200, {}, From::Product, "1200", "1,200"},
        {-1, 0.5, 1500, 1200, 1100, From::Product, "1200", "1,200"},
        // 2: that price as shown times the ratio, whole yen, without grouping.
        {2, 0.8, 0, 1234, {}, From::Ratio, "987", "987"},
        {2, 0.8, 0, 2000, {}, From::Ratio, "1600", "1600"},
        {2, 0.8, 1500, 0, {}, From::Ratio, "1200", "1200"},
        {2, 0, 0, 2000, {}, From::Ratio, "0", "0"},
        {2, 1.1, 0, 100, {}, From::Ratio, "110", "110"},      // exact: no 110.00000000000001
        {2, 0.5, 0, 1001, {}, From::Ratio, "501", "501"},     // a half goes away from zero
        {2, 0.8, 0, 980.555, {}, From::Ratio, "784", "784"},  // 980.56 as shown, times 0.8
        {2, 0.8, 0, 1234, 1100, From::Ratio, "987", "987"},   // nothing remembered is read
        // 0: the customer's newest remembered price, else none (the field keeps its text).
        {0, 0.8, 1500, 1200, 1100, From::Remembered, "1100", "1,100"},
        {0, 0.8, 1500, 1200, 1100.5, From::Remembered, "1100.5", "1,100.50"},
        {0, 0.8, 1500, 1200, 0, From::Remembered, "0", "0"},
        {0, 0.8, 1500, 1200, {}, From::None, "0", ""},
    };
    for (const Case& c : cases) {
        const SellingPrice p =
            SellingPrice::choose(c.pattern, c.ratio, c.listPrice, c.sellingPrice, c.remembered);
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " ratio " << c.ratio << " selling "
                                        << c.sellingPrice << " list " << c.listPrice);
        EXPECT_EQ(p.from(), c.from);
        EXPECT_EQ(p.chosen(), c.from != From::None);
        EXPECT_EQ(p.value(), QUBRAcurrency::fromText(QString::fromLatin1(c.value)));
        EXPECT_EQ(p.text(), QString::fromUtf8(c.text));
    }
}

class SellingPriceRead : public SlipWindowTest {};

// The newest of a pair's remembered prices counts, only for that customer (code 0 before
// a bill-to is chosen), and only under pattern 0.
TEST_P(SellingPriceRead, TheNewestPriceRememberedForTheCustomer) {
    const std::optional<DMSTprod> bolt =
        app_->MSTprod->recordOf(addProd({QStringLiteral("ボルト"), 1500, 1234}));
    ASSERT_TRUE(bolt);
    const int cust = addCust({QStringLiteral("記憶")});
    rememberPrice(cust, bolt->U_CODE, 1100.5, QStringLiteral("2026-02-01 10:00:00"));
    rememberPrice(cust, bolt->U_CODE, 1000, QStringLiteral("2026-01-01 10:00:00"));
    rememberPrice(0, bolt->U_CODE, 900, QStringLiteral("2026-01-01 10:00:00"));
    const int other = addCust({QStringLiteral("ほか")});

    const SellingPrice newest = SellingPrice::of({0, 0.8, cust}, *bolt);
    EXPECT_EQ(newest.from(), From::Remembered);
    EXPECT_EQ(newest.text(), QStringLiteral("1,100.50"));
    EXPECT_EQ(SellingPrice::of({0, 0, 0}, *bolt).text(), QStringLiteral("900"));
    EXPECT_FALSE(SellingPrice::of({0, 0, other}, *bolt).chosen());
    EXPECT_EQ(SellingPrice::of({1, 0, cust}, *bolt).text(), QStringLiteral("1,234"));
    EXPECT_EQ(SellingPrice::of({2, 0.8, cust}, *bolt).text(), QStringLiteral("987"));
}

TALVEX_BOTH_ENGINES(SellingPriceRead);

}  // namespace
