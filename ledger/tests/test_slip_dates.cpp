/*
 * Short slip dates are written into the header table, the repair sweep or a ledger pass is run
 * over them, and the slips, lines, marks and ledgers are read back. A slip is picked by the length
 * of its stored dates, rewritten whole or not at all, and its customer is marked for a rebuild,
 * with its products too if the kind of slip moves stock. Each test runs on both engines. The
 * server's DATETIME columns cannot hold such text, so there the tests check that nothing is found
 * and return early.
 */
#include <gtest/gtest.h>

#include "data/MSTdirtyMark.h"
#include "ledger/LedgerPass.h"
#include "ledger/SlipDateRepair.h"
#include "ledger/tests/LedgerModel.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAseam.h"

namespace {
// A mark carries the date from which a ledger is to be rebuilt. The repair sets this early one, so
// every month is worked out again, whatever month the slip belonged to before.
const QString kFromTheStart = QStringLiteral("1902-01-01 00:00:00");
}  // namespace

// The short dates have to go in by direct update: addSlip takes proper dates, and the model's list
// of slips keeps those, so expected figures can still be worked out from it after store() has
// spoiled the table.
class SlipDateTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // The fixed clock supplies the year for dates typed without one: "7.5" is expected as
        // 2026-07-05.
        QUBRAsetClock(at(QStringLiteral("2026-11-10 09:00:00")));
        addRate(QStringLiteral("1997-04-01"), 0.05);
        branch = addBranch(1);
    }
    // The three dates stored as they are (a null QVariant for none).
    void store(int slip, const QVariant& d1, const QVariant& d2, const QVariant& d3) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLhead set date1=?,date2=?,date3=? where U_CODE=?"), {d1, d2, d3, slip}));
    }
    QStringList datesOf(int slip) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select date1,date2,date3 from TBLhead where U_CODE=?"), {slip});
        QStringList out;
        // Fields count from 1. A null is spelled out as NULL so that a comparison can tell it from
        // an empty text.
        for (int c = 1; c <= 3; ++c)
            out << (rs.IdxField(c).isNull() ? QStringLiteral("NULL") : rs.IdxField(c).StringValue());
        return out;
    }
    // The table name is joined into the statement because a placeholder can stand for a value
    // only, not for a name.
    QString markOf(const QString& table, int code) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_updateDate from ") + table + QStringLiteral(" where U_CODE=?"), {code});
        return rs.IdxField(1).DateXvalue();
    }
    int branch = 0;
};

// Which slips are rewritten, to what, and which customers and products are marked.
TEST_P(SlipDateTest, RewritesShortDatesAndMarksCustomersAndProducts) {
    // A null of string type is bound as an SQL NULL.
    const QVariant none{QMetaType(QMetaType::QString)};
    const QString fine = QStringLiteral("2009-07-05 10:30:00");
    struct Case {
        const char* name;
        int kind;
        QVariant d1, d2, d3;
        QStringList expected;  // empty: left as stored
        // Kept apart from expected because a repaired slip does not always touch stock: here kinds
        // 4 and 6 mark their products, while kinds 1 and 5 mark the customer alone.
        bool productsMarked;
    };
    // One short date causes all three to be rewritten at midnight, so even a well-formed 10:30:00
    // loses its time. A day past the month's end is drawn back, 2009-2-30 to 2009-02-28, but a
    // month of 13 or a day of 0 makes the slip unreadable, and then its other dates stay as stored
    // too, even the readable 2009/7/5.
    const Case cases[] = {
        {"slashes, a time of day becomes midnight",
         4,
         QStringLiteral("2009/7/5"),
         fine,
         fine,
         {"2009-07-05 00:00:00", "2009-07-05 00:00:00", "2009-07-05 00:00:00"},
         true},
        {"only date2 short, past the month end",
         6,
         fine,
         QStringLiteral("2009-2-30"),
         fine,
         {"2009-07-05 00:00:00", "2009-02-28 00:00:00", "2009-07-05 00:00:00"},
         true},
        {"month and day only, full-width digits",
         1,
         QStringLiteral("7.5"),
         QStringLiteral("２００９／８／１"),
         fine,
         {"2026-07-05 00:00:00", "2009-08-01 00:00:00", "2009-07-05 00:00:00"},
         false},
        {"empty and null are the no-date value",
         5,
         QString(QStringLiteral("")),
         fine,
         none,
         {MSTdirtyMark::kNoMark, "2009-07-05 00:00:00", MSTdirtyMark::kNoMark},
         false},
        {"a month above 12 leaves the slip alone",
         4,
         QStringLiteral("2009-13-01"),
         QStringLiteral("2009/7/5"),
         fine,
         {},
         false},
        {"a zero day leaves the slip alone", 7, fine, fine, QStringLiteral("2009-07-00"), {}, false},
    };
    // The three lists run parallel to cases: entry i belongs to case i. Each case has its own
    // customer and product, so a mark can come from that case's slip only.
    QVector<int> slipOf, custOf, prodOf;
    // Sold only on the slips the sweep must pass over, so a mark on it would show that one of them
    // was rewritten.
    const int other = addProd();
    for (const Case& c : cases) {
        const int cust = addCust(0, 0, 0, 0);
        const int prod = addProd();
        // Two lines of one product and a line whose product does not exist.
        slipOf << addSlip({c.kind,
                           cust,
                           "2009-07-05",
                           "",
                           0,
                           0,
                           0,
                           0,
                           branch,
                           {{prod, 1, 0}, {prod, 2, 0}, {999999, 1, 0}}});
        custOf << cust;
        prodOf << prod;
        store(slipOf.last(), c.d1, c.d2, c.d3);
    }
    // Untouched: 19 characters in another form, a null date alone, dates in order.
    const int quiet = addCust(0, 0, 0, 0);
    const int slashed = addSlip({4, quiet, "2009-07-05", "", 0, 0, 0, 0, branch, {{other, 1, 0}}});
    // With slashes but two-digit parts this is still 19 characters long, so the sweep does not
    // pick it; the null third date does not make it do so either.
    store(slashed, QStringLiteral("2009/07/05 10:00:00"), fine, none);
    const int inOrder = addSlip({6, quiet, "2009-07-05 10:30:00", "", 0, 0, 0, 0, branch, {{other, 1, 0}}});
    // Read back before the sweep, because the unreadable slips are compared with what the engine
    // really stored, not with the text handed to it.
    QStringList stored[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) stored[i] = datesOf(slipOf[int(i)]);

    const int beeps = QUBRAseam::beepCount();
    SlipDateRepair repair;
    ASSERT_DONE(repair.calcDcheck());
    if (server()) {
        // A DATETIME column holds nothing but 19-character dates: nothing to find.
        EXPECT_EQ(repair.counts().repaired + repair.counts().unreadable, 0);
        EXPECT_EQ(QUBRAseam::beepCount(), beeps);
        for (int c : custOf) EXPECT_EQ(markOf(QStringLiteral("TBLcust"), c), MSTdirtyMark::kNoMark);
        for (int p : prodOf) EXPECT_EQ(markOf(QStringLiteral("TBLprod"), p), MSTdirtyMark::kNoMark);
        return;
    }
    // The first four cases are repaired and the last two unreadable, with one beep for each
    // unreadable slip. The line with the missing product 999999 neither stops the sweep nor
    // changes the counts.
    EXPECT_EQ(repair.counts().repaired, 4);
    EXPECT_EQ(repair.counts().unreadable, 2);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const bool repaired = !c.expected.isEmpty();
        EXPECT_EQ(datesOf(slipOf[int(i)]), repaired ? c.expected : stored[i]);
        EXPECT_EQ(markOf(QStringLiteral("TBLcust"), custOf[int(i)]),
                  repaired ? kFromTheStart : MSTdirtyMark::kNoMark);
        EXPECT_EQ(markOf(QStringLiteral("TBLprod"), prodOf[int(i)]),
                  c.productsMarked ? kFromTheStart : MSTdirtyMark::kNoMark);
    }
    EXPECT_EQ(markOf(QStringLiteral("TBLprod"), other), MSTdirtyMark::kNoMark);
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), quiet), MSTdirtyMark::kNoMark);
    EXPECT_EQ(datesOf(inOrder), (QStringList{fine, fine, QStringLiteral("NULL")}));
    EXPECT_EQ(datesOf(slashed)[0], QStringLiteral("2009/07/05 10:00:00"));

    // A second sweep finds only the unreadable slips, and sounds the alert for them again.
    ASSERT_DONE(repair.calcDcheck());
    // The counts are those of the latest sweep, not a running sum, though the same object is used
    // again. The beeps do add up: two from each sweep make four.
    EXPECT_EQ(repair.counts().repaired, 0);
    EXPECT_EQ(repair.counts().unreadable, 2);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 4);
}

// A failed write stops the sweep with the slip as it was, so the next sweep marks it again.
TEST_P(SlipDateTest, FailedMarkLeavesTheSlipForTheNextSweep) {
    const int prod = addProd();
    const int cust = addCust(0, 0, 0, 0);
    const int slip = addSlip({4, cust, "2009-07-05", "", 0, 0, 0, 0, branch, {{prod, 1, 0}}});
    store(slip, QStringLiteral("2009/7/5"), QStringLiteral("2009/7/5"), QStringLiteral("2009/7/5"));
    // Only the product's mark is made to fail. The customer's mark and the slip's dates could be
    // written, so finding them unchanged below shows that the writes for one slip stand or fall
    // together.
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLprod"));
    if (server()) {
        // The DATETIME columns hold no date of another length: nothing to write, nothing fails.
        EXPECT_DONE(SlipDateRepair().calcDcheck());
        EXPECT_EQ(markOf(QStringLiteral("TBLcust"), cust), MSTdirtyMark::kNoMark);
        return;
    }
    {
        // The braces end the silence right after the one sweep that is expected to fail, so errors
        // in the later steps are still reported.
        QUBRAsilenceErrors quiet;
        EXPECT_FAILED(SlipDateRepair().calcDcheck());
    }
    // The short date has to survive the failure, since it is what leads the next sweep to this
    // slip. Had it been repaired without the marks, the ledgers would never be rebuilt for it.
    EXPECT_EQ(datesOf(slip)[0], QStringLiteral("2009/7/5"));
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), cust), MSTdirtyMark::kNoMark);
    // This removes the trigger that refused the update, so the same slip can now go through.
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
    ASSERT_DONE(SlipDateRepair().calcDcheck());
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), cust), kFromTheStart);
    EXPECT_EQ(markOf(QStringLiteral("TBLprod"), prod), kFromTheStart);
}

// The lines' copies of a repaired slip date follow it; a line dated otherwise is left alone.
TEST_P(SlipDateTest, LinesTakeTheRepairedSlipDate) {
    const int prod = addProd();
    const int cust = addCust(0, 0, 0, 0);
    const int slip = addSlip({4, cust, "2009-07-05", "", 0, 0, 0, 0, branch, {{prod, 1, 0}, {prod, 2, 0}}});
    store(slip, QStringLiteral("2009/7/5"), QStringLiteral("2009-07-05 00:00:00"),
          QStringLiteral("2009-07-05 00:00:00"));
    const auto lineDates = [&] {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_Ddate from TBLmeisai where U_U_CODE=? order by U_CODE"), {slip});
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i)
            out << QUBRAfield(rs.row(i)[0], rs.localFile()).StringValue();
        return out;
    };
    ASSERT_EQ(lineDates().size(), 2);
    if (server()) {
        ASSERT_DONE(SlipDateRepair().calcDcheck());
        EXPECT_EQ(lineDates().size(), 2);
        return;
    }
    // store() changes the header only, so the lines get their dates by hand: the lowest code the
    // slip's own short text, the highest a different day. lineDates() sorts by code, so the line
    // that follows the slip comes first in the result.
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmeisai set X_Ddate=? where U_U_CODE=? and U_CODE=(select min(U_CODE) from "
                       "TBLmeisai where U_U_CODE=?)"),
        {QStringLiteral("2009/7/5"), slip, slip}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmeisai set X_Ddate=? where U_U_CODE=? and U_CODE=(select max(U_CODE) from "
                       "TBLmeisai where U_U_CODE=?)"),
        {QStringLiteral("2009/7/6"), slip, slip}));
    ASSERT_DONE(SlipDateRepair().calcDcheck());
    EXPECT_EQ(datesOf(slip)[0], QStringLiteral("2009-07-05 00:00:00"));
    EXPECT_EQ(lineDates(), (QStringList{QStringLiteral("2009-07-05 00:00:00"), QStringLiteral("2009/7/6")}));
}

// The marks the repair sets are taken up by the pass that ran it.
TEST_P(SlipDateTest, PassRebuildsWhatItsRepairMarked) {
    const int cust = addCust(100, 0, 0, 0);
    const int prod = addProd();
    addOpeningStock(prod, branch, 4);
    addSlip({4, cust, "2014-02-20", "", 1000, 50, 0, 1, branch, {{prod, 3, 0}}});
    const int bad = addSlip({4, cust, "2014-03-20", "", 2000, 100, 0, 1, branch, {{prod, 1, 0}}});
    store(bad, QStringLiteral("2014/3/20"), QStringLiteral("2014-03-20 00:00:00"),
          QStringLiteral("2014-03-20 00:00:00"));
    // Nothing is marked by hand: the short date alone has to lead to both rebuilds. The accounts
    // pass repairs the slip, so the product's mark set then must last until the stock pass takes
    // it up.
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Accounts).run());
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Stock).run());
    if (server()) {
        // With no date to repair there is no mark, and without a mark the pass builds no rows.
        EXPECT_TRUE(LedgerModel::storedAccounts(cust).empty());
        return;
    }
    EXPECT_EQ(LedgerModel::storedAccounts(cust), LedgerModel::accounts(slips, cust, {100, 0, 0, 0}, 0, 0));
    // Stock opens at 4, the February sale of 3 leaves 1 and the March sale of 1 leaves 0; the
    // March row depends on the repaired date.
    EXPECT_EQ(LedgerModel::storedStock(prod), LedgerModel::stock(slips, prod, {{branch, 4}}));
    // A finished pass clears the marks it took up; one left behind would have the same ledger
    // rebuilt again.
    EXPECT_EQ(markOf(QStringLiteral("TBLcust"), cust), MSTdirtyMark::kNoMark);
    EXPECT_EQ(markOf(QStringLiteral("TBLprod"), prod), MSTdirtyMark::kNoMark);
}

TALVEX_BOTH_ENGINES(SlipDateTest);
