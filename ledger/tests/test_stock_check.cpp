#include <gtest/gtest.h>

#include "data/DMSTstaff.h"
#include "data/MSTdefParam.h"
#include "data/MSTstaff.h"
#include "data/MSTdirtyMark.h"
#include "ledger/LedgerPass.h"
#include "ledger/StockCheck.h"
#include "ledger/tests/LedgerModel.h"
#include "lib/QUBRAclock.h"

using LedgerModel::Rows;

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}  // namespace

class StockCheckTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        QUBRAsetClock(at(QStringLiteral("2026-11-10 09:00:00")));
        MSTstaff().checkTable(false).ignore();  // created empty; a failure shows in the first insert
        requireDone(MSTdefParam().checkTable(true));
        b1 = addBranch(1);
        b3 = addBranch(3);
        b2 = addBranch(2);
        for (int b : {b1, b2, b3}) {
            DMSTstaff s;
            s.shitenU_CODE = b;
            s.Name = QStringLiteral("担当%1").arg(b);
            staffOf[b] = insertedKey(MSTstaff().insertRecord(s));
        }
    }
    // A slip of one line counted at the branch of its staff member; the branch the header
    // names is another one, which the check does not look at.
    int move(int kind, int branch, const char* date, int prod, qint64 count) {
        const int head = addSlip({kind, 0, date, "", 0, 0, 0, 0, branch, {{prod, count, 0}}});
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLhead set staff1U_CODE=?,X_shitenU_CODE=? where U_CODE=?"),
            {staffOf[branch], branch == b1 ? b2 : b1, head}));
        return head;
    }
    void row(int prod, int branch, int month) {
        requireDone(MSTmotoP().insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"),
                                           {prod, branch, month}));
    }
    void correct(int prod, int branch, int month, int stock) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmotoP set FLGbeforeRepair=?,beforeRepair=? where prodU_CODE=? and "
                           "shitenU_CODE=? and targetYM=?"),
            {true, stock, prod, branch, month}));
    }
    void setClaim(const QVariant& month, const QVariant& at) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLdefParam set updatedMonthP=?,updatedDATEp=? where U_CODE=1"),
            {month, at}));
    }
    QString markOf(int prod) {
        return QUBRA_SYS_DBsqlSelectP(QStringLiteral("select X_updateDate from TBLprod where U_CODE=?"),
                                      {prod})
            .IdxField(1)
            .DateXvalue();
    }
    static LedgerPass::Clock serverNow() { return *LedgerPass(LedgerPass::Side::Stock).serverClock(); }
    static int monthOf(const QString& dateTime) { return dateTime.mid(5, 2).toInt(); }
    Rows model(int prod, const std::vector<std::pair<int, long long>>& opening,
               const std::map<std::pair<int, int>, long long>& corrections = {}) const {
        return LedgerModel::stockEveryMonth(slips, prod, opening, 202611, 202612, corrections);
    }

    int b1 = 0, b2 = 0, b3 = 0;
    std::map<int, int> staffOf;
};

// Every branch and month of each product's range, against the figures computed from the slips.
TEST_P(StockCheckTest, FiguresEqualTheModel) {
    // Purchases and sales across a year end and two branches, a transfer that only widens the
    // range, an estimate that counts nowhere; the later of two opening-stock rows counts.
    const int moving = addProd();
    addOpeningStock(moving, b1, 5);
    addOpeningStock(moving, b1, 8);
    addOpeningStock(moving, b2, 3);
    move(6, b1, "2025-11-05", moving, 20);
    move(4, b1, "2025-12-31 23:59:59", moving, 3);
    move(4, b2, "2026-01-01 00:00:00", moving, 2);
    move(6, b2, "2026-03-15", moving, 7);
    move(8, b1, "2026-05-10", moving, 50);
    move(1, b1, "2026-02-10", moving, 99);
    row(moving, b1, 202601);
    row(moving, b1, 202601);  // a duplicate of the month
    // No lines, opening stock in the second branch only.
    const int idle = addProd();
    addOpeningStock(idle, b2, 4);
    // Back to nothing within one month; rows outside its range go.
    const int even = addProd();
    move(6, b3, "2026-01-20", even, 5);
    move(4, b3, "2026-01-25", even, 5);
    row(even, b3, 202512);
    row(even, b3, 202605);
    const std::vector<std::pair<int, long long>> movingOpening{{b1, 8}, {b2, 3}, {b3, 0}},
        idleOpening{{b1, 0}, {b2, 4}, {b3, 0}}, evenOpening{{b1, 0}, {b2, 0}, {b3, 0}};

    StockCheck check;
    ASSERT_DONE(check.checkMotoPdataBKUP(false, true));
    EXPECT_EQ(LedgerModel::storedStock(moving), model(moving, movingOpening));
    EXPECT_EQ(LedgerModel::storedStock(idle), model(idle, idleOpening));
    EXPECT_EQ(LedgerModel::storedStock(even), model(even, evenOpening));
    // Spot checks of the model itself.
    const Rows m = model(moving, movingOpening);
    EXPECT_EQ(m.at({b1, 202512}), (std::vector<long long>{28, 28, 0, 3, 25}));
    EXPECT_EQ(m.at({b2, 202601}), (std::vector<long long>{3, 3, 0, 2, 1}));
    EXPECT_EQ(m.at({b3, 202612}), (std::vector<long long>{0, 0, 0, 0, 0}));
    EXPECT_EQ(m.count({b1, 202511}) + m.count({b1, 202610}) + m.count({b1, 202612}), 3u);
    EXPECT_EQ(model(idle, idleOpening).count({b1, 202612}), 0u);  // the branch before the stock
    EXPECT_EQ(model(even, evenOpening).size(), 3u);

    // Hand corrections: one in the range, one before the first movement, which widens the
    // range of every branch; forced, so every month is summed again.
    correct(moving, b2, 202602, 100);
    row(idle, b1, 202509);
    correct(idle, b1, 202509, 6);
    ASSERT_DONE(check.checkMotoPdataBKUP(true, true));
    EXPECT_EQ(LedgerModel::storedStock(moving), model(moving, movingOpening, {{{b2, 202602}, 100}}));
    EXPECT_EQ(LedgerModel::storedStock(idle), model(idle, idleOpening, {{{b1, 202509}, 6}}));
    EXPECT_EQ(
        ask(QStringLiteral(
                "select count(*) from TBLmotoP where prodU_CODE=? and beforeRepair=100 and beforeCount=?"),
            {moving, model(moving, movingOpening).at({b2, 202602})[4]}),
        1);
}

// Without the forced recount, months before the product's mark keep the quantities stored.
TEST_P(StockCheckTest, MonthsFromTheMarkAreSummedAgain) {
    const int prod = addProd();
    const int jan = move(6, b1, "2026-01-10", prod, 10);
    const int mar = move(4, b1, "2026-03-10", prod, 4);
    StockCheck check;
    ASSERT_DONE(check.checkMotoPdataBKUP(false, true));
    for (const int head : {jan, mar})
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmeisai set prodCount=prodCount*2 where U_U_CODE=?"), {head}));
    slips[1].lines[0].count = 8;
    requireDone(MSTprod().LIBsetUpdateDate(prod, QStringLiteral("2026-03-05")));
    setClaim(monthOf(serverNow().now), MSTdirtyMark::kNoMark);
    ASSERT_DONE(check.checkMotoPdataBKUP(false, false));
    EXPECT_EQ(LedgerModel::storedStock(prod), model(prod, {{b1, 0}, {b2, 0}, {b3, 0}}));
    EXPECT_EQ(markOf(prod), MSTdirtyMark::kNoMark);
    // Forced: January too.
    slips[0].lines[0].count = 20;
    ASSERT_DONE(check.checkMotoPdataBKUP(true, true));
    EXPECT_EQ(LedgerModel::storedStock(prod), model(prod, {{b1, 0}, {b2, 0}, {b3, 0}}));
}

// The claim in the settings row: who is turned away, which run takes every product, and what
// is left after it; rows of vanished products and branches go in every run that is let in.
TEST_P(StockCheckTest, ClaimDecidesWhoRunsAndForWhichProducts) {
    const int prod = addProd();
    move(6, b1, "2026-01-10", prod, 10);
    const LedgerPass::Clock clock = serverNow();
    const QDateTime now = QDateTime::fromString(clock.now, kFormat);
    const int month = monthOf(clock.now);
    struct Case {
        const char* name;
        QVariant monthP;
        int age;  // seconds before now, negative for after
        bool control;
        bool refused;
        bool everything;
    };
    const Case cases[] = {
        {"held 290 seconds", -1, 290, false, true, false},
        {"held from a clock ahead", -1, -60, true, true, false},
        {"stale after 300 seconds", -1, 300, false, false, true},
        {"this month done, nothing marked", month, 100000, false, false, false},
        {"this month done, Control held", month, 100000, true, false, true},
        {"never done", QVariant(QMetaType(QMetaType::Int)), 100000, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmotoP")));
        row(999999, b1, 202601);
        row(prod, 999999, 202601);
        row(0, b1, 202601);
        const QString at = now.addSecs(-c.age).toString(kFormat);
        setClaim(c.monthP, at);
        StockCheck check;
        QString label;
        check.opened = [&](const QString& text, int) { label = text; };
        const QUBRAresult done = check.checkMotoPdataBKUP(false, c.control);
        EXPECT_EQ(check.refused(), c.refused);
        EXPECT_EQ(done.failed(), c.refused);
        // Refused: the three rows of vanished things stay. Taken: January to next month at three branches.
        const qint64 rows = c.refused ? 3 : c.everything ? 36 : 0;
        EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoP")), rows);
        EXPECT_EQ(label, c.everything ? QStringLiteral("月次棚卸情報をチェックしています【全商品対象】")
                                      : QString());
        const QUBRArecordSet param = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select updatedMonthP,updatedDATEp from TBLdefParam where U_CODE=1"));
        if (c.everything) {
            EXPECT_EQ(param.IdxField(1).IntegerValue(), monthOf(serverNow().now));
            EXPECT_EQ(param.IdxField(2).DateXvalue(), MSTdirtyMark::kNoMark);
        } else {
            EXPECT_EQ(param.IdxField(1).IntegerValue(), c.monthP.toInt());
            EXPECT_EQ(param.IdxField(2).DateXvalue(), at);
        }
    }
}

// A failure ends the run: the product keeps its mark and the month is not recorded as done.
TEST_P(StockCheckTest, FailureKeepsTheMarkAndTheNextRunTakesEveryProduct) {
    const int prod = addProd();
    move(6, b1, "2026-01-10", prod, 10);
    requireDone(MSTprod().LIBsetUpdateDate(prod, QStringLiteral("2026-01-10")));
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLmotoP"));
    {
        QUBRAsilenceErrors quiet;
        EXPECT_FAILED(StockCheck().checkMotoPdataBKUP(false, true));
    }
    EXPECT_EQ(markOf(prod), QStringLiteral("2026-01-10 00:00:00"));
    EXPECT_EQ(ask(QStringLiteral("select updatedMonthP from TBLdefParam where U_CODE=1")), 0);
}

TALVEX_BOTH_ENGINES(StockCheckTest);
