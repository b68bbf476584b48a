// The month's receipts and payments per money category and the lines behind one
// category, against plain statements and hand-made slips.
#include <gtest/gtest.h>

#include "lib/QUBRAformat.h"
#include "stats/MoneyCategorySums.h"
#include "stats/tests/MoneyStatsTest.h"
#include "testsupport/QueryPlan.h"

namespace {

using MoneySums = MoneyStatsTest;

// The sum of one kind's lines of a category, as a plain statement with the month's two
// moments written out.
qint64 plainSum(int kind, int category, const QString& first, const QString& last) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select sum(m.prodPrice) from TBLmeisai m, TBLhead h where m.U_U_CODE=h.U_CODE and "
                       "h.Dcat=? and m.prodU_CODE=? and h.date1>=? and h.date1<=?"),
        {kind, category, first, last});
    EXPECT_TRUE(rs.ok());
    return rs.RecordCount() == 1 ? qint64(std::llround(rs.IdxField(1).DoubleValue())) : -1;
}

qint64 whole(const QUBRAresultTable& t, int row, int column) {
    return t.amount(t.row(row), column).units() / QUBRAcurrency::kScale;
}

// On a generated company every category's receipts and payments, and the totals, are
// those of a plain statement over the month; every category is listed once, in code order.
TEST_P(MoneySums, EqualPlainSumsOnAGeneratedCompany) {
    ASSERT_TRUE(generate());
    const QUBRArecordSet cats =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLcatMoney order by U_CODE"));
    ASSERT_GT(cats.RecordCount(), 0);
    int months = 0;
    for (const int ym : {202502, 202503, 202511, 202602, 202609}) {
        SCOPED_TRACE(ym);
        const QDate first = MoneyCategorySums::monthStart(ym);
        const QString from = first.toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00");
        const QString to =
            first.addMonths(1).addDays(-1).toString(u"yyyy-MM-dd") + QStringLiteral(" 23:59:59");
        bool ok = false;
        const QUBRAresultTable t = MoneyCategorySums::run(ym, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(t.rowCount(), cats.RecordCount());
        qint64 in = 0, out = 0;
        for (int r = 0; r < t.rowCount(); ++r) {
            const int code = int(cats.row(r)[0].toLongLong());
            ASSERT_EQ(t.value(r, MoneyCategorySums::Code).toLongLong(), code);
            const qint64 wantIn = qMax<qint64>(0, plainSum(5, code, from, to));
            const qint64 wantOut = qMax<qint64>(0, plainSum(7, code, from, to));
            EXPECT_EQ(whole(t, r, MoneyCategorySums::Receipts), wantIn) << code;
            EXPECT_EQ(whole(t, r, MoneyCategorySums::Payments), wantOut) << code;
            in += wantIn;
            out += wantOut;
        }
        EXPECT_EQ(MoneyCategorySums::receipts(t), QUBRAcurrency::fromWhole(in));
        EXPECT_EQ(MoneyCategorySums::payments(t), QUBRAcurrency::fromWhole(out));
        if (in + out > 0) ++months;
    }
    EXPECT_GT(months, 0) << "the generated months hold no receipts or payments";
}

// The month runs from the first at 00:00:00 to the last day at 23:59:59 (29 February in
// 2008, 28 in 2009); only receipts and payments count, never a sales or purchase line
// naming a category's code, nor a line whose slip is missing or still unsaved.
TEST_P(MoneySums, BoundsKindsAndOrphans) {
    const int cash = addCategory(QStringLiteral("現金"));
    const int bank = addCategory(oddName());
    const int idle = addCategory(QStringLiteral("手形"));
    const int cust = addPartner(QStringLiteral("得意先"));
    slip(5, at(2008, 2, 1, 0, 0, 0), cust, {{cash, 100}});
    slip(5, at(2008, 2, 29, 23, 59, 59), cust, {{cash, 20}, {bank, 3}});
    slip(5, at(2008, 3, 1, 0, 0, 0), cust, {{cash, 1000}});
    slip(5, at(2008, 1, 31, 23, 59, 59), cust, {{cash, 5000}});
    slip(7, at(2008, 2, 10), cust, {{bank, 7}, {bank, -12000}});
    slip(4, at(2008, 2, 10), cust, {{cash, 900000}});
    slip(6, at(2008, 2, 10), cust, {{bank, 900000}});
    line(-5, 5, at(2008, 2, 10), cust, {cash, 800000});
    line(999999, 7, at(2008, 2, 10), cust, {bank, 800000});
    slip(7, at(2009, 2, 28, 23, 59, 59), cust, {{idle, 40}});
    slip(7, at(2009, 3, 1, 0, 0, 0), cust, {{idle, 400}});

    const struct {
        int ym;
        qint64 in[3], out[3];
    } cases[] = {
        {200802, {120, 3, 0}, {0, -11993, 0}},
        {200803, {1000, 0, 0}, {0, 0, 0}},
        {200902, {0, 0, 0}, {0, 0, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ym);
        const QUBRAresultTable t = MoneyCategorySums::run(c.ym);
        ASSERT_EQ(t.rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(whole(t, r, MoneyCategorySums::Receipts), c.in[r]) << r;
            EXPECT_EQ(whole(t, r, MoneyCategorySums::Payments), c.out[r]) << r;
        }
    }
    const QUBRAresultTable feb = MoneyCategorySums::run(200802);
    EXPECT_EQ(feb.text(1, MoneyCategorySums::Name), oddName());
    EXPECT_EQ(feb.text(1, MoneyCategorySums::Payments), QStringLiteral("-11,993"));
    EXPECT_EQ(feb.text(2, MoneyCategorySums::Receipts), QStringLiteral("0"));
    EXPECT_EQ(feb.totalText(MoneyCategorySums::Payments), QStringLiteral("-11,993"));
}

// Amounts and totals are shown whole, however long.
TEST_P(MoneySums, AmountsAreShownWhole) {
    const int cash = addCategory(QStringLiteral("現金"));
    const int cust = addPartner(QStringLiteral("得意先"));
    slip(5, at(2008, 3, 3), cust, {{cash, 1234567890}});
    slip(5, at(2008, 3, 4), cust, {{cash, 1000000000}});
    slip(7, at(2008, 3, 4), cust, {{cash, -1500}});
    const QUBRAresultTable t = MoneyCategorySums::run(200803);
    EXPECT_EQ(t.text(0, MoneyCategorySums::Receipts), QStringLiteral("2,234,567,890"));
    EXPECT_EQ(t.text(0, MoneyCategorySums::Payments), QStringLiteral("-1,500"));
    EXPECT_EQ(t.totalText(MoneyCategorySums::Receipts), QStringLiteral("2,234,567,890"));
}

// The lines of one category and kind in the month, by date, number, place and key, with
// the day, the number, the partner's short name (empty without a partner) and the amount.
TEST_P(MoneySums, LinesOfOneCategory) {
    const int cash = addCategory(QStringLiteral("現金"));
    const int bank = addCategory(QStringLiteral("銀行"));
    const int odd = addPartner(oddName());
    const int other = addPartner(QStringLiteral("乙"));
    const int late = slip(5, at(2008, 3, 31, 23, 59, 59), other, {{cash, 5}}, QStringLiteral("08-00009"));
    const int two = slip(5, at(2008, 3, 2), odd, {{cash, 1234567}, {bank, 1}, {cash, -12345}},
                         QStringLiteral("08-00002"));
    const int sameDayFirst = slip(5, at(2008, 3, 2), 0, {{cash, 0}}, QStringLiteral("08-00001"));
    slip(7, at(2008, 3, 2), odd, {{cash, 77}});
    slip(5, at(2008, 4, 1, 0, 0, 0), odd, {{cash, 88}});

    const QUBRAresultTable t = MoneyCategorySums::lines(200803, cash, true);
    ASSERT_EQ(t.rowCount(), 4);
    const int heads[] = {sameDayFirst, two, two, late};
    const QString texts[4][4] = {
        {QStringLiteral("03-02"), QStringLiteral("08-00001"), QString(), QStringLiteral("0")},
        {QStringLiteral("03-02"), QStringLiteral("08-00002"), oddName(), QStringLiteral("1,234,567")},
        {QStringLiteral("03-02"), QStringLiteral("08-00002"), oddName(), QStringLiteral("-12,345")},
        {QStringLiteral("03-31"), QStringLiteral("08-00009"), QStringLiteral("乙"), QStringLiteral("5")},
    };
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(t.value(r, MoneyCategorySums::SlipCode).toLongLong(), heads[r]) << r;
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.text(r, c + 1), texts[r][c]) << r << "," << c;
    }
    const QUBRAresultTable paid = MoneyCategorySums::lines(200803, cash, false);
    ASSERT_EQ(paid.rowCount(), 1);
    EXPECT_EQ(paid.text(0, MoneyCategorySums::Amount), QStringLiteral("77"));
    EXPECT_EQ(MoneyCategorySums::lines(200803, 0, true).rowCount(), 0);
}

// The sums read the month's headers through the index of kind and date.
TEST_P(MoneySums, ReadTheMonthThroughTheKindAndDateIndex) {
    ASSERT_TRUE(generate());
    const QStringList plan = queryPlan(MoneyCategorySums::statement(202603), server());
    EXPECT_TRUE(
        readsThrough(plan, QStringLiteral("TBLhead"), QStringLiteral("IDX_HEAD_DCAT_DATE1"), server()))
        << plan.join(u'\n').toStdString();
}

TALVEX_BOTH_ENGINES(MoneySums);

}  // namespace
