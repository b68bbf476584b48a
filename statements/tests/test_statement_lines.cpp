#include <gtest/gtest.h>

#include <QScopeGuard>

#include "data/MSTunit.h"
#include "ledger/tests/LedgerTest.h"
#include "statements/StatementLinesQuery.h"
#include "statements/StatementPeriod.h"
#include "statements/tests/StatementSlips.h"

namespace {

using Q = StatementLinesQuery;
using SLine = StatementSlips::Line;

// The period of a month key: first and last second of the calendar month.
TEST(StatementPeriodTest, CalendarMonthOfTheKey) {
    struct Case {
        int ym;
        const char* start;
        const char* end;
    };
    for (const Case& c : {Case{200902, "2009-02-01 00:00:00", "2009-02-28 23:59:59"},
                          Case{200802, "2008-02-01 00:00:00", "2008-02-29 23:59:59"},
                          Case{200912, "2009-12-01 00:00:00", "2009-12-31 23:59:59"},
                          Case{199912, "1999-12-01 00:00:00", "1999-12-31 23:59:59"}}) {
        const StatementPeriod p = StatementPeriod::of(c.ym);
        EXPECT_EQ(p.start(), QLatin1String(c.start)) << c.ym;
        EXPECT_EQ(p.end(), QLatin1String(c.end)) << c.ym;
    }
}

class StatementLines : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        requireDone(MSTunit().checkTable(true));
        unitKo = int(ask(QStringLiteral("select U_CODE from TBLunit where name=?"), {QStringLiteral("個")}));
        ASSERT_GT(unitKo, 0);
        cust = addCust(0, 0, 0, 0);
        other = addCust(0, 0, 0, 0);
    }
    // The listed texts of every row, TAB between cells.
    static QStringList texts(const QUBRAresultTable& t) {
        QStringList rows;
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < Q::Listed; ++c) cells << t.text(r, c);
            rows << cells.join(u'\t');
        }
        return rows;
    }
    static QStringList slips(const QUBRAresultTable& t) {
        QStringList codes;
        for (const QUBRAresultRow& row : t.rows()) codes << QString::number(Q::slipCode(row));
        return codes;
    }
    int unitKo = 0;
    int cust = 0;
    int other = 0;
};

// The period tests the closing date on the closing-day basis and the slip date on the
// calendar basis, both ends included; lines follow their own counterpart, not the slip's.
TEST_P(StatementLines, PeriodByBasisAndLineCounterpart) {
    const SLine l{QStringLiteral("品")};
    const int march = StatementSlips::add({4,
                                           cust,
                                           QStringLiteral("2009-03-28"),
                                           QStringLiteral("2009-04-20"),
                                           QStringLiteral("09-00001"),
                                           {},
                                           0,
                                           0,
                                           {l}});
    const int lastSecond = StatementSlips::add(
        {4, cust, QStringLiteral("2009-04-30 23:59:59"), {}, QStringLiteral("09-00002"), {}, 0, 0, {l}});
    StatementSlips::add(
        {4, cust, QStringLiteral("2009-05-01 00:00:00"), {}, QStringLiteral("09-00003"), {}, 0, 0, {l}});
    // A line of another counterpart's slip that names this one, and the reverse.
    const int named = StatementSlips::add({4,
                                           other,
                                           QStringLiteral("2009-04-10"),
                                           {},
                                           QStringLiteral("09-00004"),
                                           {},
                                           0,
                                           0,
                                           {SLine{QStringLiteral("他"), {}, {}, {}, {}, {}, 0, cust}}});
    StatementSlips::add({4,
                         cust,
                         QStringLiteral("2009-04-11"),
                         {},
                         QStringLiteral("09-00005"),
                         {},
                         0,
                         0,
                         {SLine{QStringLiteral("他"), {}, {}, {}, {}, {}, 0, other}}});
    // A purchase of the counterpart is not on the sales side.
    StatementSlips::add(
        {6, cust, QStringLiteral("2009-04-12"), {}, QStringLiteral("09-00006"), {}, 0, 0, {l}});

    const auto codes = [](std::initializer_list<int> list) {
        QStringList out;
        for (int c : list) out << QString::number(c);
        return out;
    };
    EXPECT_EQ(slips(Q::run(cust, 200904, {true, true})), codes({march, named, lastSecond}));
    EXPECT_EQ(slips(Q::run(cust, 200904, {true, false})), codes({named, lastSecond}));
    EXPECT_EQ(slips(Q::run(cust, 200903, {true, false})), codes({march}));
    EXPECT_TRUE(slips(Q::run(cust, 200903, {true, true})).isEmpty());
    EXPECT_EQ(Q::run(cust, 200904, {false, true}).rowCount(), 1);
}

// No counterpart chosen (the window's lines before one is typed): no line is listed and the
// lines are not read, so a re-read of the window for others' rebuilds costs nothing here.
TEST_P(StatementLines, NoCounterpartReadsNothing) {
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLmeisai rename to TBLmeisaiAway")));
    const auto back = qScopeGuard([] {
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLmeisaiAway rename to TBLmeisai")));
    });
    QUBRAsilenceErrors quiet;
    QUBRAsetSelectRetrySeconds(0.3);  // the table will not come back meanwhile
    const auto retries = qScopeGuard([] { QUBRAsetSelectRetrySeconds(10); });
    // The lines of a counterpart are read: their table gone, the read fails.
    (void)Q::run(cust, 200907, {true, true});
    ASSERT_TRUE(QUBRAlastErrorText().contains(QStringLiteral("TBLmeisai")))
        << QUBRAlastErrorText().toStdString();
    // Another failure, to tell whether the next call reads.
    (void)QUBRA_SYS_DBsqlSelect(QStringLiteral("select noSuchColumn from TBLunit"));
    const QString last = QUBRAlastErrorText();
    ASSERT_FALSE(last.contains(QStringLiteral("TBLmeisai")));
    for (const MotoKgroup mode : {MotoKgroup{true, true}, MotoKgroup{true, false}, MotoKgroup{false, true}}) {
        const QUBRAresultTable none = Q::run(0, 200907, mode);
        EXPECT_EQ(none.rowCount(), 0);
        EXPECT_EQ(none.columns().size(), Q::query().columns().size());
    }
    EXPECT_EQ(QUBRAlastErrorText(), last);
}

// What the list shows: repeated dates and numbers blank within a run of one kind, the
// receipt marked with dashes, the tax by posting unit, whole formats when the period's
// sums are whole, the memo exactly as stored, and the slip's code as the first cell's tag.
TEST_P(StatementLines, RowsAsListed) {
    const QString memo = QStringLiteral("O'Brien 'x \\ 𠮷");
    const int perLine =
        StatementSlips::add({4,
                             cust,
                             QStringLiteral("2009-04-03"),
                             {},
                             QStringLiteral("09-00001"),
                             {},
                             150,
                             0,
                             {SLine{QStringLiteral("りんご"), QStringLiteral("100"), QStringLiteral("3"),
                                    QStringLiteral("300"), QStringLiteral("15"), memo, unitKo},
                              SLine{QStringLiteral("みかん"),
                                    QStringLiteral("1200"),
                                    QStringLiteral("1"),
                                    QStringLiteral("1200"),
                                    QStringLiteral("60"),
                                    {},
                                    unitKo},
                              SLine{QStringLiteral("値引"),
                                    QStringLiteral("-1500"),
                                    QStringLiteral("1"),
                                    QStringLiteral("-1500"),
                                    QStringLiteral("-75"),
                                    {},
                                    0}}});
    StatementSlips::add({5,
                         cust,
                         QStringLiteral("2009-04-03"),
                         {},
                         QStringLiteral("09-00002"),
                         {},
                         0,
                         0,
                         {SLine{QStringLiteral("現金"),
                                QStringLiteral("10000"),
                                QStringLiteral("1"),
                                QStringLiteral("10000"),
                                {},
                                QStringLiteral("前受")}}});
    // Per slip: the slip's tax on its last line; per billing: none. The free number made
    // of full-width spaces counts as blank.
    StatementSlips::add({4,
                         cust,
                         QStringLiteral("2009-04-05"),
                         {},
                         QStringLiteral("09-00003"),
                         QStringLiteral("\u3000\u3000"),
                         500,
                         1,
                         {SLine{QStringLiteral("A"), QStringLiteral("2000"), QStringLiteral("2"),
                                QStringLiteral("4000"), QStringLiteral("200")},
                          SLine{QStringLiteral("B"), QStringLiteral("1000"), QStringLiteral("6"),
                                QStringLiteral("6000"), QStringLiteral("300")}}});
    StatementSlips::add({4,
                         cust,
                         QStringLiteral("2009-04-05"),
                         {},
                         QStringLiteral("09-00004"),
                         QStringLiteral(" F-1 "),
                         100,
                         2,
                         {SLine{QStringLiteral("C"), QStringLiteral("1000"), QStringLiteral("2"),
                                QStringLiteral("2000"), QStringLiteral("100")}}});

    const QUBRAresultTable t = Q::run(cust, 200904, {true, true});
    const QStringList expected = {
        QStringLiteral("\t2009-04-03\t09-00001\tりんご\t100\t3\t個\t300\t") + memo + QStringLiteral("\t15"),
        QStringLiteral("\t\t\tみかん\t1,200\t1\t個\t1,200\t\t60"),
        QStringLiteral("\t\t\t値引\t-1,500\t1\t\t-1,500\t\t-75"),
        QStringLiteral("\t2009-04-03\t09-00002\t【入金】現金\t--------\t--------\t---\t10,000\t前受\t"),
        QStringLiteral("\t2009-04-05\t09-00003\tA\t2,000\t2\t\t4,000\t\t"),
        QStringLiteral("\t\t\tB\t1,000\t6\t\t6,000\t\t500"),
        QStringLiteral("\t\t F-1 \tC\t1,000\t2\t\t2,000\t\t"),
    };
    QStringList shown = texts(t);
    // The line codes are the database's; the rest is compared as shown.
    for (int r = 0; r < shown.size(); ++r) {
        EXPECT_EQ(shown[r].section(u'\t', 0, 0), QString::number(t.row(r)[Q::LineCode].toLongLong()));
        shown[r] = shown[r].section(u'\t', 1);
        shown[r].prepend(u'\t');
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Q::slipCode(t.row(0)), perLine);
    EXPECT_EQ(t.row(3)[Q::Money].toBool(), true);
    EXPECT_EQ(t.row(3)[Q::ProdName].toString(), QStringLiteral("現金"));
    EXPECT_EQ(t.row(1)[Q::SlipNumber].toString(), QStringLiteral("09-00001"));
    EXPECT_EQ(t.row(6)[Q::SlipNumber].toString(), QStringLiteral(" F-1 "));
}

// A fraction in the period's sum shows every unit price (or quantity) with two
// decimals; fractions that sum to a whole number keep the whole format.
TEST_P(StatementLines, FormatsFromThePeriodSums) {
    StatementSlips::add(
        {4,
         cust,
         QStringLiteral("2009-04-03"),
         {},
         QStringLiteral("09-00001"),
         {},
         0,
         0,
         {SLine{QStringLiteral("a"), QStringLiteral("1200"), QStringLiteral("0.25"), QStringLiteral("300")},
          SLine{QStringLiteral("b"), QStringLiteral("12.5"), QStringLiteral("0.75"), QStringLiteral("9")}}});
    const QUBRAresultTable t = Q::run(cust, 200904, {true, true});
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.text(0, Q::UnitPrice), QStringLiteral("1,200.00"));
    EXPECT_EQ(t.text(1, Q::UnitPrice), QStringLiteral("12.50"));
    EXPECT_EQ(t.text(0, Q::Quantity), QStringLiteral("0"));
    EXPECT_EQ(t.text(1, Q::Quantity), QStringLiteral("1"));
    // A payment on the purchase side is marked as one.
    StatementSlips::add({7,
                         cust,
                         QStringLiteral("2009-04-04"),
                         {},
                         QStringLiteral("09-00002"),
                         {},
                         0,
                         0,
                         {SLine{QStringLiteral("振込"), QStringLiteral("5000"), QStringLiteral("1"),
                                QStringLiteral("5000")}}});
    const QUBRAresultTable p = Q::run(cust, 200904, {false, false});
    ASSERT_EQ(p.rowCount(), 1);
    EXPECT_EQ(p.text(0, Q::Name), QStringLiteral("【支払】振込"));
    EXPECT_EQ(p.text(0, Q::Amount), QStringLiteral("5,000"));
}

TALVEX_BOTH_ENGINES(StatementLines);

}  // namespace
