// The order profitability figures, the lines behind an order and the posting check list.
#include <gtest/gtest.h>

#include "stats/OrderProfit.h"
#include "stats/PostedAccountList.h"
#include "stats/tests/OrderStatsTest.h"
#include "testsupport/QueryPlan.h"

namespace {

using O = OrderProfit;

class OrderProfitTest : public OrderStatsTest {
protected:
    QUBRAresultTable list() {
        bool ok = false;
        QUBRAresultTable t = O::run(QUBRAnow(), &ok);
        EXPECT_TRUE(ok);
        return t;
    }
    static int rowOf(const QUBRAresultTable& t, int code) {
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.value(r, O::Code).toInt() == code) return r;
        return -1;
    }
};

// Sums, realised profit and rate of an order as the list shows them, the amounts kept
// whole; only sales and purchase lines booked against the order count, those of a slip
// still being entered too.
TEST_P(OrderProfitTest, FiguresOfEachOrder) {
    const QDateTime d = at(2008, 3, 1);
    const struct {
        qint64 sales, purchases;
        const char *profit, *rate;
    } cases[] = {
        {100000, 66667, "33,333", "33%"}, {100000, 150000, "-50,000", "-50%"},      {0, 0, "0", "---"},
        {0, 500, "-500", "---"},          {1234567890, 0, "1,234,567,890", "100%"}, {70000, 70000, "0", "0%"},
    };
    QVector<int> orders;
    for (const auto& c : cases) {
        const int o = order(d, false, QStringLiteral("A社"), 2000, 300);
        orders << o;
        if (c.sales) booked(o, 4, headOf(4, d), d, c.sales);
        if (c.purchases) {
            booked(o, 6, headOf(6, d), d, c.purchases - 1);
            booked(o, 6, -5, d, 1);  // a purchase slip not saved yet
        }
        booked(o, 5, headOf(5, d), d, 999);  // a receipt line never counts
        booked(0, 4, headOf(4, d), d, 777);  // nor a line booked against no order
    }
    const QUBRAresultTable t = list();
    ASSERT_EQ(t.rowCount(), int(orders.size()));
    EXPECT_EQ(t.text(rowOf(t, orders[4]), O::Sales), QStringLiteral("1,234,567,890"));
    for (int i = 0; i < orders.size(); ++i) {
        const int r = rowOf(t, orders[i]);
        ASSERT_GE(r, 0);
        EXPECT_EQ(t.amount(t.row(r), O::Sales), QUBRAcurrency::fromWhole(cases[i].sales)) << i;
        EXPECT_EQ(t.amount(t.row(r), O::Purchases), QUBRAcurrency::fromWhole(cases[i].purchases)) << i;
        EXPECT_EQ(t.text(r, O::Profit), QString::fromUtf8(cases[i].profit)) << i;
        EXPECT_EQ(t.text(r, O::Rate), QString::fromUtf8(cases[i].rate)) << i;
        EXPECT_EQ(t.text(r, O::Price), QStringLiteral("2,000"));
        EXPECT_EQ(t.text(r, O::OrderProfitCol), QStringLiteral("300"));
    }
}

// Open orders (not closed, or never set) are listed however old; a closed one only when
// dated after the same moment a year ago; other kinds never; newest first.
// A sum past the currency's range stays so in the profit made of it, whichever side it is on:
// the difference of its clamped digits would come back as a figure.
TEST(OrderProfit, ProfitOfASumPastTheRangeStaysPastIt) {
    const QUBRAcurrency top = QUBRAcurrency::fromWhole(QUBRAcurrency::kLargestWhole);
    const QUBRAcurrency past = top + QUBRAcurrency::fromWhole(1);
    const QUBRAcurrency slip = QUBRAcurrency::fromWhole(99999999999999);
    const struct {
        QUBRAcurrency sales, purchases;
        bool pastRange;
    } cases[] = {{past, slip, true}, {slip, past, true}, {past, past, true}, {top, slip, false}};
    for (const auto& c : cases)
        EXPECT_EQ(OrderProfit::realised(c.sales, c.purchases).pastRange(), c.pastRange);
    EXPECT_EQ(OrderProfit::realised(top, slip),
              QUBRAcurrency::fromWhole(QUBRAcurrency::kLargestWhole - 99999999999999));
}

TEST_P(OrderProfitTest, OpenAndRecentOrdersNewestFirst) {
    const int ancientOpen = order(at(1999, 1, 1), false);
    const int ancientUnset = order(at(1998, 1, 1), std::nullopt);
    const int closedAtLimit = order(at(2007, 3, 15, 9, 0, 0), true);
    const int closedAfter = order(at(2007, 3, 15, 9, 0, 1), true);
    const int closedRecent = order(at(2008, 2, 1), true);
    order(at(2006, 1, 1), true);
    headOf(1, at(2008, 3, 1));
    headOf(3, at(2008, 3, 1));
    const QUBRAresultTable t = list();
    ASSERT_EQ(t.rowCount(), 4);
    const int expected[] = {closedRecent, closedAfter, ancientOpen, ancientUnset};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(t.value(r, O::Code).toInt(), expected[r]) << r;
    EXPECT_EQ(rowOf(t, closedAtLimit), -1);
}

// The order's name: the delivery destination in 【】 only when it is not blank and not
// the bill-to name apart from blanks and widths; the dates short and long.
TEST_P(OrderProfitTest, NameAndDates) {
    const struct {
        const char *cust1, *cust2, *shown;
    } cases[] = {
        {"ABC商事", "", "ABC商事件"},
        {"ABC商事", "　 ", "ABC商事件"},
        {"ABC商事", "ＡＢＣ 商事", "ABC商事件"},
        {"ABC商事", "XYZ倉庫", "ABC商事【XYZ倉庫】件"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(O::nameText(QString::fromUtf8(c.cust1), QString::fromUtf8(c.cust2), QStringLiteral("件")),
                  QString::fromUtf8(c.shown));
    const int o = order(at(2024, 3, 5), false, oddName());
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLhead set cust2Name=? where U_CODE=?"),
                                        {QStringLiteral("倉庫"), o}));
    const int undated = order(at(2008, 1, 1), false);
    requireDone(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLhead set date1=null where U_CODE=?"), {undated}));
    const QUBRAresultTable t = list();
    const int r = rowOf(t, o);
    EXPECT_EQ(t.text(r, O::Name), QStringLiteral("2024-03-05 ") + oddName() + QStringLiteral("【倉庫】件"));
    EXPECT_EQ(t.value(r, O::LongName).toString(),
              QStringLiteral("2024 年 03 月 05 日 ") + oddName() + QStringLiteral("【倉庫】件"));
    const int u = rowOf(t, undated);
    EXPECT_EQ(t.text(u, O::Name), QStringLiteral("1900-01-01 A社件"));
    EXPECT_TRUE(t.value(u, O::LongName).toString().startsWith(QStringLiteral("1900 年 01 月 01 日 A")));
}

// The lines of an order: its sales lines in one list, its purchase lines in the other,
// oldest first, each with its slip's code, the product in the tag; a slip being entered
// shows its temporary code.
TEST_P(OrderProfitTest, LinesBehindAnOrder) {
    const int o = order(at(2008, 3, 1), false);
    const int other = order(at(2008, 3, 1), false);
    const int s1 = headOf(4, at(2008, 3, 9));
    const int s2 = headOf(4, at(2008, 3, 2));
    booked(o, 4, s1, at(2008, 3, 9), 300, 11, oddName());
    booked(o, 4, s2, at(2008, 3, 2), 200, 12, QString());
    booked(other, 4, s2, at(2008, 3, 2), 50);
    booked(o, 6, -3, at(2008, 3, 4), 120, 13);
    const QUBRAresultTable sales = O::runLines(o, true);
    ASSERT_EQ(sales.rowCount(), 2);
    EXPECT_EQ(sales.value(0, O::SlipCode).toInt(), s2);
    EXPECT_EQ(sales.text(0, O::LineDate), QStringLiteral("2008-03-02"));
    EXPECT_EQ(sales.text(0, O::ProdName), QString());
    EXPECT_EQ(sales.value(0, O::ProdCode).toInt(), 12);
    EXPECT_EQ(sales.text(1, O::ProdName), oddName());
    EXPECT_EQ(sales.text(1, O::LinePrice), QStringLiteral("300"));
    const QUBRAresultTable purchases = O::runLines(o, false);
    ASSERT_EQ(purchases.rowCount(), 1);
    EXPECT_EQ(purchases.value(0, O::SlipCode).toInt(), -3);
    // The lines add up to the order's sums.
    const QUBRAresultTable t = list();
    EXPECT_EQ(t.amount(t.row(rowOf(t, o)), O::Sales), sales.sum(O::LinePrice));
    EXPECT_EQ(t.amount(t.row(rowOf(t, o)), O::Purchases), purchases.sum(O::LinePrice));
}

// The sums find an order's lines through the order index on both engines.
TEST_P(OrderProfitTest, SumsReadThroughTheOrderIndex) {
    const int o = order(at(2008, 3, 1), false);
    for (int i = 0; i < 40; ++i)
        booked(i % 3 ? 0 : o, 4 + 2 * (i % 2), headOf(4, at(2008, 3, 1)), at(2008, 3, 1), i);
    EXPECT_TRUE(readsThrough(queryPlan(O::sums(QUBRAnow()), server()), QStringLiteral("TBLmeisai"),
                             QStringLiteral("IDX_MEISAI_ORDER_DCAT"), server()))
        << queryPlan(O::sums(QUBRAnow()), server()).join(u'\n').toStdString();
    EXPECT_TRUE(readsThrough(queryPlan(O::lines(o, true), server()), QStringLiteral("TBLmeisai"),
                             QStringLiteral("IDX_MEISAI_ORDER_DCAT"), server()));
}

TALVEX_BOTH_ENGINES(OrderProfitTest);

// On a generated company with some lines booked against its orders, every order's
// figures equal a plain sum of its lines.
class OrderProfitGenerated : public OrderStatsTest {};

TEST_P(OrderProfitGenerated, FiguresEqualPlainSums) {
    ASSERT_TRUE(generate());
    const QDateTime now = QUBRAnow();
    const QUBRAresultTable t = O::run(now);
    ASSERT_GT(t.rowCount(), 0);
    int linked = 0;
    for (int r = 0; r < t.rowCount(); ++r) {
        const int o = t.value(r, O::Code).toInt();
        for (int kind : {4, 6}) {
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
                QStringLiteral(
                    "select sum(prodPrice),count(*) from TBLmeisai where preStageU_CODE=? and X_Dcat=?"),
                {o, kind});
            linked += int(rs.IdxField(2).IntegerValue());
            EXPECT_EQ(t.amount(t.row(r), kind == 4 ? O::Sales : O::Purchases), rs.IdxField(1).CurrencyValue())
                << o << ' ' << kind;
        }
        const QUBRArecordSet listed = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select count(*) from TBLhead where U_CODE=? and Dcat=2 and "
                           "(FLGtimeOut is null or FLGtimeOut is false or date1>?)"),
            {o, now.addMonths(-12).toString(u"yyyy-MM-dd HH:mm:ss")});
        EXPECT_EQ(listed.IdxField(1).IntegerValue(), 1) << o;
    }
    EXPECT_GT(linked, 0);
}

TALVEX_BOTH_ENGINES(OrderProfitGenerated);

class PostedAccountTest : public OrderStatsTest {};

// Slips of kinds 4 to 7 whose flag is false or never set, by kind, newest first; the
// other kinds and posted slips never.
TEST_P(PostedAccountTest, UnpostedSlipsByKindNewestFirst) {
    QVector<int> expected;
    for (int kind = 1; kind <= 7; ++kind) {
        const int older = headOf(kind, at(2008, 1, kind), oddName());
        const int newer = headOf(kind, at(2008, 2, kind));
        const int posted = headOf(kind, at(2008, 3, kind));
        requireDone(PostedAccountList::setPosted(posted, true));
        requireDone(PostedAccountList::setPosted(older, false));
        if (kind >= 4) expected << newer << older;
    }
    const QUBRAresultTable t = PostedAccountList::run();
    ASSERT_EQ(t.rowCount(), int(expected.size()));
    for (int r = 0; r < t.rowCount(); ++r) {
        EXPECT_EQ(t.value(r, PostedAccountList::Code).toInt(), expected[r]) << r;
        EXPECT_FALSE(t.value(r, PostedAccountList::Posted).toBool());
    }
    EXPECT_EQ(t.text(0, PostedAccountList::Kind), QStringLiteral("売上"));
    EXPECT_EQ(t.text(1, PostedAccountList::Partner), oddName());
    EXPECT_EQ(t.text(1, PostedAccountList::Date1), QStringLiteral("2008-01-04"));
    EXPECT_EQ(t.text(7, PostedAccountList::Kind), QStringLiteral("支払"));
    const char* words[] = {"×異常×", "×異常×", "×異常×", "×異常×", "売上", "入金", "仕入", "支払", "×異常×"};
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(PostedAccountList::kindText(k), QString::fromUtf8(words[k])) << k;
}

// A tick stores true for that slip only with its modification stamp; an untick false.
TEST_P(PostedAccountTest, TickAndUntickAreStored) {
    const int a = headOf(4, at(2008, 1, 1));
    const int b = headOf(4, at(2008, 1, 2));
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLhead set DATEmodify='2001-01-01 00:00:00'")));
    ASSERT_DONE(PostedAccountList::setPosted(a, true));
    EXPECT_EQ(PostedAccountList::posted(a), std::optional<bool>(true));
    EXPECT_EQ(PostedAccountList::posted(b), std::optional<bool>(false));
    const auto stamp = [](int code) {
        return QUBRA_SYS_DBsqlSelectP(QStringLiteral("select DATEmodify from TBLhead where U_CODE=?"), {code})
            .IdxField(1)
            .DateXvalue();
    };
    EXPECT_EQ(stamp(a), QStringLiteral("2008-03-15 09:00:00"));
    EXPECT_EQ(stamp(b), QStringLiteral("2001-01-01 00:00:00"));
    EXPECT_EQ(PostedAccountList::run().rowCount(), 1);
    ASSERT_DONE(PostedAccountList::setPosted(a, false));
    EXPECT_EQ(PostedAccountList::posted(a), std::optional<bool>(false));
    EXPECT_EQ(PostedAccountList::run().rowCount(), 2);
}

TALVEX_BOTH_ENGINES(PostedAccountTest);

}  // namespace
