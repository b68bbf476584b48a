// Customers' own prices: the look-up takes the newest row of a pair, a store
// rewrites every row of the pair or inserts the first, and two workstations
// storing a new pair at once leave one row.
#include <gtest/gtest.h>

#include <QThread>

#include "data/MSTprice.h"
#include "data/tests/DataTest.h"

namespace {

// Checks price look-ups and stores on both engines. Rows are planted directly with insertDataP
// where a test needs a state such as two rows for one pair. A look-up leaves its result in
// recordCount and dat, while rows() reads the table with its own statement, so stores are judged
// without relying on the look-up. The thread test gives each thread its own MSTprice instead of
// sharing the fixture's.
class PriceTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        prices.checkTable();
    }
    // Gives each row as key:customer/product=price in key order, for example 1:1/2=980.5, joined
    // by spaces; an empty table gives an empty string.
    static QString rows() {
        QStringList out;
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select U_CODE,U_CODEc,U_CODEp,price from TBLprice order by U_CODE"));
        for (; !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1:%2/%3=%4")
                       .arg(rs.IdxField(1).IntegerValue())
                       .arg(rs.IdxField(2).IntegerValue())
                       .arg(rs.IdxField(3).IntegerValue())
                       .arg(rs.IdxField(4).DoubleValue());
        return out.join(u' ');
    }
    MSTprice prices;
};

TEST_P(PriceTest, TheLookUpTakesTheNewestRowOfThePair) {
    prices.LIBsearchPrice(1, 2);
    EXPECT_EQ(prices.recordCount, 0);

    // Two rows for one pair, as two workstations storing at once could once leave.
    QUBRAsetClock(kNow.addSecs(1));
    ASSERT_DONE(prices.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {100.0, 1, 2}));
    QUBRAsetClock(kNow.addSecs(2));
    ASSERT_DONE(prices.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {200.0, 1, 2}));
    ASSERT_DONE(prices.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {999.0, 1, 3}));
    prices.LIBsearchPrice(1, 2);
    // Two rows match the pair but just one may come back, and the 999 of product 3 must not be
    // picked.
    ASSERT_EQ(prices.recordCount, 1);
    EXPECT_EQ(prices.dat[0].price, 200.0);

    // Row 1 is now written after row 2, so the look-up must answer 150: the newest row goes by its
    // last write, not by the highest key.
    QUBRAsetClock(kNow.addSecs(3));
    ASSERT_DONE(prices.updateData(QStringLiteral("price='150'"), QStringLiteral("U_CODE='1'")));
    prices.LIBsearchPrice(1, 2);
    EXPECT_EQ(prices.dat[0].price, 150.0);
    EXPECT_EQ(prices.dat[0].U_CODE, 1);

    // Written in the same second: the later row.
    ASSERT_DONE(prices.updateData(QStringLiteral("price='175'"), QStringLiteral("U_CODE='2'")));
    prices.LIBsearchPrice(1, 2);
    EXPECT_EQ(prices.dat[0].price, 175.0);
}

TEST_P(PriceTest, AStoreRewritesThePairOrInsertsItsFirstRow) {
    EXPECT_DONE(prices.LIBstorePrice(1, 2, 980.5));
    EXPECT_EQ(rows(), QStringLiteral("1:1/2=980.5"));
    ASSERT_DONE(prices.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {200.0, 1, 2}));
    ASSERT_DONE(prices.insertDataP(QStringLiteral("price,U_CODEc,U_CODEp"), {300.0, 2, 2}));
    // Both rows of customer 1 and product 2 must change, while row 3, the same product for
    // customer 2, keeps its 300.
    EXPECT_DONE(prices.LIBstorePrice(1, 2, 1200.0));
    EXPECT_EQ(rows(), QStringLiteral("1:1/2=1200 2:1/2=1200 3:2/2=300"));
    // Swapping the numbers makes a different pair, so this inserts row 4.
    EXPECT_DONE(prices.LIBstorePrice(2, 1, 12.345));
    EXPECT_EQ(rows(), QStringLiteral("1:1/2=1200 2:1/2=1200 3:2/2=300 4:2/1=12.345"));
}

TEST_P(PriceTest, TwoConnectionsStoringANewPairAtOnceLeaveOneRow) {
    for (int round = 0; round < 5; ++round) {
        // Products 10 to 14 give each round a pair with no row yet; a repeated product would test
        // the rewrite instead of the first insert.
        const qint32 product = 10 + round;
        // The values are captured by copy because the thread's function runs after this lambda has
        // returned.
        auto store = [product](double price) {
            return QThread::create(
                [product, price] { requireDone(MSTprice().LIBstorePrice(1, product, price)); });
        };
        QThread* a = store(100.0);
        QThread* b = store(200.0);
        a->start();
        b->start();
        // Both threads must have ended before they are deleted and the rows counted; destroying a
        // running QThread aborts the program.
        a->wait();
        b->wait();
        delete a;
        delete b;
        // Only the number of rows is checked, since either thread may store last and leave 100 or
        // 200.
        EXPECT_EQ(
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from TBLprice where U_CODEp=?"), {product})
                .IdxField(1)
                .IntegerValue(),
            1)
            << round;
    }
}

TALVEX_BOTH_ENGINES(PriceTest);

}  // namespace
