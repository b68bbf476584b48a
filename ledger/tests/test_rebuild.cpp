#include <gtest/gtest.h>

#include "ledger/LedgerPass.h"
#include "ledger/MotoKrebuild.h"
#include "ledger/MotoPrebuild.h"
#include "ledger/LedgerPastRange.h"
#include "ledger/LedgerRowWriter.h"
#include "ledger/MotoKsetRebuild.h"
#include "ledger/MotoPsetRebuild.h"
#include "ledger/tests/LedgerModel.h"
#include "ledger/tests/LedgerRows.h"
#include "lib/QUBRAclock.h"

using LedgerModel::Rows;

// Per-billing tax: rounded once for the month, floor and ceiling toward minus and plus infinity.
TEST(PerBillingTax, RoundsOnceByCode) {
    struct Case {
        qint64 base;
        double rate;
        int code;
        qint64 tax;
    };
    const Case cases[] = {{210, 0.05, 0, 11},   {210, 0.05, 1, 10},   {210, 0.05, 2, 11},
                          {-210, 0.05, 0, -11}, {-210, 0.05, 1, -11}, {-210, 0.05, 2, -10},
                          {1000, 0.1, 1, 100},  {100, 1.1, 2, 110},   {33, 0.08, 3, 3},
                          {0, 0.08, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MotoKrebuild::perBillingTax(QUBRAcurrency::fromWhole(c.base), c.rate, c.code), c.tax)
            << c.base << " " << c.rate << " code " << c.code;
}

TEST(LedgerMonth, WindowsAndKeys) {
    EXPECT_EQ(LedgerMonth::firstDay(202512), QStringLiteral("2025-12-01 00:00:00"));
    EXPECT_EQ(LedgerMonth::nextFirstDay(202512), QStringLiteral("2026-01-01 00:00:00"));
    EXPECT_EQ(LedgerMonth::nextFirstDay(202402), QStringLiteral("2024-03-01 00:00:00"));
    EXPECT_EQ(LedgerMonth::keyOf(QStringLiteral("1902-01-01 00:00:00")), 190201);
    EXPECT_EQ(LedgerMonth::keyOf(QStringLiteral("1900-01-01 00:00:00")), 190001);
    EXPECT_EQ(LedgerMonth::markFor(190001), QStringLiteral("1902-01-01"));
    EXPECT_EQ(LedgerMonth::markFor(200907), QStringLiteral("2009-07-01"));
}

class RebuildTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        QUBRAsetClock(at(QStringLiteral("2026-11-10 09:00:00")));
        addRate(QStringLiteral("1997-04-01"), 0.05);
        addRate(QStringLiteral("2014-04-01"), 0.08);
        b1 = addBranch(1);
        b3 = addBranch(3);
        b2 = addBranch(2);
    }

    void seedAccounts() {
        // Per-billing customer (posting unit 2, so the ceiling); a sale booked to the next closing month.
        c1 = addCust(1000, 2000, 0, 0, 2, 0);
        addSlip({4, c1, "2014-02-20", "2014-03-05", 210, 0, 0, 2, 0, {{0, 1, 105}, {0, 1, 105}}});
        addSlip({4, c1, "2014-03-10", "", 1000, 50, 0, 1});
        addSlip({4, c1, "2014-03-31 23:59:59", "", 300, 99, 0, 3});
        addSlip({5, c1, "2014-04-01 00:00:00", "", 0, 0, 700});
        addSlip({4, c1, "2014-06-15", "", 333, 0, 0, 2, 0, {{0, 1, 333}}});
        addSlip({5, c1, "2014-06-30", "", 0, 0, 500});
        addSlip({1, c1, "2014-05-01", "", 9999, 9, 0});
        // Floor on the sales side (returns), halves on the purchase side, payments.
        c2 = addCust(0, 0, 500, -250, 1, 0);
        addSlip({4, c2, "2014-02-10", "", -210, 0, 0, 2, 0, {{0, 1, -105}, {0, 1, -105}}});
        addSlip({6, c2, "2014-02-11", "2014-02-25", 66, 0, 0, 2, 0, {{0, 1, 33}, {0, 1, 33}}});
        addSlip({6, c2, "2014-04-05", "", 33, 0, 0, 2, 0, {{0, 1, 33}}});
        addSlip({6, c2, "2014-04-06", "", 1000, 80, 0, 0});
        addSlip({7, c2, "2014-04-20", "", 0, 0, 1200});
        addSlip({4, c2, "2014-04-09", "", 13, 0, 0, 2, 0, {{0, 1, 13}}});
        // Leftovers: a month without slips and a month with two rows.
        ledgerRow(c2, 201405);
        ledgerRow(c2, 201402);
        ledgerRow(c2, 201402);
        // Customers without ledger slips.
        c3 = addCust(100, 0, 0, 7, 2, 1);
        c4 = addCust(0, 0, 0, 0, 2, 2);
        ledgerRow(c4, 201001);
        ledgerRow(c4, 201002);
        // Per-billing orders and estimates count nowhere, also in a month of their own.
        addSlip({1, c1, "2014-06-20", "", 500, 0, 0, 2, 0, {{0, 1, 500}}});
        addSlip({2, c1, "2014-08-03", "", 700, 0, 0, 2, 0, {{0, 1, 700}}});
        // Across the year's end: a sale booked to January, a purchase and a payment on both sides of it.
        addSlip({4, c1, "2014-12-20", "2015-01-05", 420, 0, 0, 2, 0, {{0, 1, 420}}});
        addSlip({6, c2, "2014-12-31 23:59:59", "2015-01-10", 33, 0, 0, 2, 0, {{0, 1, 33}}});
        addSlip({7, c2, "2015-01-01 00:00:00", "", 0, 0, 90});
    }
    void ledgerRow(int cust, int month) {
        requireDone(MSTmotoK().insertDataP(QStringLiteral("custU_CODE,targetYM"), {cust, month}));
    }

    void seedStock() {
        p1 = addProd();
        addOpeningStock(p1, b1, 10);
        addOpeningStock(p1, b2, 5);
        addOpeningStock(p1, b2, 99);
        addSlip({6, 0, "2014-03-10", "", 0, 0, 0, 0, b1, {{p1, 20, 0}}});
        addSlip({4, 0, "2014-03-31 23:59:59", "", 0, 0, 0, 0, b1, {{p1, 3, 0}}});
        addSlip({4, 0, "2014-04-01 00:00:00", "", 0, 0, 0, 0, b2, {{p1, 2, 0}}});
        addSlip({4, 0, "2014-06-01", "", 0, 0, 0, 0, b1, {{p1, 4, 0}, {p1, 1, 0}}});
        addSlip({1, 0, "2014-05-01", "", 0, 0, 0, 0, b1, {{p1, 100, 0}}});
        requireDone(
            MSTmotoP().insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"), {p1, b1, 201405}));
        requireDone(
            MSTmotoP().insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"), {p1, b2, 201403}));
        requireDone(
            MSTmotoP().insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"), {p1, b2, 201403}));
        addSlip({4, 0, "2014-12-31 23:59:59", "", 0, 0, 0, 0, b2, {{p1, 1, 0}}});
        addSlip({6, 0, "2015-01-01 00:00:00", "", 0, 0, 0, 0, b3, {{p1, 7, 0}}});
        p2 = addProd();
        addOpeningStock(p2, b1, 5);
        requireDone(
            MSTmotoP().insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"), {p2, b2, 201001}));
    }
    std::vector<std::pair<int, long long>> p1Branches() const { return {{b1, 10}, {b2, 5}, {b3, 0}}; }

    int b1 = 0, b2 = 0, b3 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0, p1 = 0, p2 = 0;
};

TEST_P(RebuildTest, AccountsLedgerEqualsFiguresFromTheSlips) {
    seedAccounts();
    MotoKrebuild k;
    for (int c : {c1, c2, c3, c4}) ASSERT_DONE(k.calcMotoK(c, 190201));
    const Rows one = LedgerModel::accounts(slips, c1, {1000, 2000, 0, 0}, 2, 0);
    EXPECT_EQ(LedgerModel::storedAccounts(c1), one);
    // The sale of 20 February counts in March by closing date, in February by its date.
    EXPECT_EQ(one.at({0, 201403})[3], 210 + 1000 + 300);
    EXPECT_EQ(one.at({0, 201403})[4], 11 + 50);
    EXPECT_EQ(one.at({0, 201402})[11], 11);
    EXPECT_EQ(one.count({0, 201405}), 0u);
    const Rows two = LedgerModel::accounts(slips, c2, {0, 0, 500, -250}, 1, 0);
    EXPECT_EQ(LedgerModel::storedAccounts(c2), two);
    EXPECT_EQ(two.at({0, 201402})[4], -11);
    EXPECT_EQ(two.at({0, 201404})[4], 1);
    EXPECT_EQ(two.at({0, 201404})[4 + 14], 3 + 80);
    // Without ledger slips: one row of this month with the opening balances, or none.
    const Rows three = {{{0, 202611}, {100, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0,
                                       0,   0, 0,   0, 0, 0, 0,   7, 0, 7, 0, 0, 0, 7}}};
    EXPECT_EQ(LedgerModel::storedAccounts(c3), three);
    EXPECT_EQ(ask(QStringLiteral("select UtaxCalc*10+StaxCalc from TBLmotoK where custU_CODE=?"), {c3}), 21);
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoK where custU_CODE=?"), {c4}), 0);

    // The same again gives the same rows, and one row per month.
    for (int c : {c1, c2}) ASSERT_DONE(k.calcMotoK(c, 190201));
    EXPECT_EQ(LedgerModel::storedAccounts(c1), one);
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoK where custU_CODE=?"), {c2}),
              qint64(two.size()));
}

// A pass rebuilds the rows it holds together: each ledger comes out as when rebuilt
// alone, the clean-up of leftovers and duplicates and the ledgers without slips or
// movement included, and a code without a row changes nothing.
TEST_P(RebuildTest, ABatchGivesEachLedgerAsAlone) {
    seedAccounts();
    seedStock();
    ASSERT_DONE(
        MotoKrebuild().calcMotoK({{c4, 190201}, {c1, 190201}, {999999, 190201}, {c2, 190201}, {c3, 190201}}));
    ASSERT_DONE(MotoPrebuild().calcMotoP({{p2, 190201}, {999999, 190201}, {p1, 190201}}));
    const Rows two = LedgerModel::accounts(slips, c2, {0, 0, 500, -250}, 1, 0);
    EXPECT_EQ(LedgerModel::storedAccounts(c1), LedgerModel::accounts(slips, c1, {1000, 2000, 0, 0}, 2, 0));
    EXPECT_EQ(LedgerModel::storedAccounts(c2), two);
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoK where custU_CODE=?"), {c2}),
              qint64(two.size()));
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoK where custU_CODE=?"), {c3}), 1);
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoK where custU_CODE=?"), {c4}), 0);
    EXPECT_EQ(LedgerModel::storedStock(p1), LedgerModel::stock(slips, p1, p1Branches()));
    EXPECT_EQ(LedgerModel::storedStock(p2), (Rows{{{b1, 202611}, {5, 5, 0, 0, 5}}}));
}

TEST_P(RebuildTest, AccountsCorrectionAndLateTargetMonth) {
    seedAccounts();
    MotoKrebuild k;
    ASSERT_DONE(k.calcMotoK(c1, 190201));
    // A hand correction of March's calendar-month balance, then a changed opening balance.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral(
            "update TBLmotoK set UM02FLGbeforeRepair=?,UM02beforeRepair=5000,SD02beforeRepair=9 where "
            "custU_CODE=? and targetYM=201403"),
        {true, c1}));
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set URstartMoney1=400 where U_CODE=?"), {c1}));
    // A month after the last: movements are reused, every balance rolls again.
    ASSERT_DONE(k.calcMotoK(c1, 209901));
    const Rows expected = LedgerModel::accounts(slips, c1, {400, 2000, 0, 0}, 2, 0, {{{201403, 1}, 5000}});
    EXPECT_EQ(LedgerModel::storedAccounts(c1), expected);
    EXPECT_EQ(expected.at({0, 201403})[7],
              expected.at({0, 201402})[13]);  // before still shows what was carried
    EXPECT_EQ(
        ask(QStringLiteral("select UM02beforeRepair from TBLmotoK where custU_CODE=? and targetYM=201403"),
            {c1}),
        5000);
    // A slip changed in June: re-summed from June only.
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLhead set price3=800 where cust1U_CODE=? and "
                                               "Dcat=5 and date1>='2014-06-01 00:00:00'"),
                                {c1}));
    slips[5].price3 = 800;
    ASSERT_DONE(k.calcMotoK(c1, 201406));
    EXPECT_EQ(LedgerModel::storedAccounts(c1),
              LedgerModel::accounts(slips, c1, {400, 2000, 0, 0}, 2, 0, {{{201403, 1}, 5000}}));
}

TEST_P(RebuildTest, StockLedgerEqualsFiguresFromTheLines) {
    seedStock();
    MotoPrebuild p;
    ASSERT_DONE(p.calcMotoP(p1, 190201));
    ASSERT_DONE(p.calcMotoP(p2, 190201));
    const Rows expected = LedgerModel::stock(slips, p1, p1Branches());
    EXPECT_EQ(LedgerModel::storedStock(p1), expected);
    EXPECT_EQ(expected.at({b1, 201403}), (std::vector<long long>{10, 10, 20, 3, 27}));
    EXPECT_EQ(expected.at({b2, 201404}), (std::vector<long long>{5, 5, 0, 2, 3}));
    EXPECT_EQ(LedgerModel::storedStock(p2), (Rows{{{b1, 202611}, {5, 5, 0, 0, 5}}}));

    // A correction in April at the first branch carries into June.
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLmotoP set FLGbeforeRepair=?,beforeRepair=100 where "
                                               "prodU_CODE=? and shitenU_CODE=? and targetYM=201404"),
                                {true, p1, b1}));
    ASSERT_DONE(p.calcMotoP(p1, 209901));
    EXPECT_EQ(LedgerModel::storedStock(p1),
              LedgerModel::stock(slips, p1, p1Branches(), {{{b1, 201404}, 100}}));
}

// A line whose own date was not yet moved with its slip's: its month is a movement
// month, while its quantity counts in the slip's month with the slip's other lines.
TEST_P(RebuildTest, StockMonthsComeFromTheLinesAndQuantitiesFromTheirSlips) {
    const int prod = addProd();
    addOpeningStock(prod, b2, 4);
    const int head = addSlip({4, 0, "2014-03-10", "", 0, 0, 0, 0, b1, {{prod, 2, 0}, {prod, 3, 0}}});
    addSlip({6, 0, "2014-03-20", "", 0, 0, 0, 0, b1, {{prod, 10, 0}}});
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmeisai set X_Ddate='2014-05-02 00:00:00' where U_U_CODE=? and no=2"),
        {head}));
    ASSERT_DONE(MotoPrebuild().calcMotoP(prod, 190201));
    const Rows expected = {{{b1, 201403}, {0, 0, 10, 5, 5}}, {{b1, 201405}, {5, 5, 0, 0, 5}},
                           {{b2, 201403}, {4, 4, 0, 0, 4}},  {{b2, 201405}, {4, 4, 0, 0, 4}},
                           {{b3, 201403}, {0, 0, 0, 0, 0}},  {{b3, 201405}, {0, 0, 0, 0, 0}}};
    EXPECT_EQ(LedgerModel::storedStock(prod), expected);
}

// Ledgers longer than one statement's worth of rows, built and then rewritten.
TEST_P(RebuildTest, LongLedgersSpanSeveralStatements) {
    const int cust = addCust(100, 0, 0, 50, 2, 1);
    const int prod = addProd();
    addOpeningStock(prod, b2, 4);
    for (int m = 0; m < 75; ++m) {
        const QString day = QDate(2010, 1, 10).addMonths(m).toString(QStringLiteral("yyyy-MM-dd"));
        addSlip({4, cust, day, "", 100 + m, 0, 0, 2, b1, {{prod, 1 + m % 3, 100 + m}}});
        if (m % 2) addSlip({6, cust, day, "", 40, 3, 0, 1, b3, {{prod, 2, 0}}});
    }
    const auto rebuildAndCompare = [&] {
        ASSERT_DONE(MotoKrebuild().calcMotoK(cust, 190201));
        ASSERT_DONE(MotoPrebuild().calcMotoP(prod, 190201));
        const Rows accounts = LedgerModel::accounts(slips, cust, {100, 0, 0, 50}, 2, 1);
        ASSERT_EQ(accounts.size(), 75u);
        EXPECT_EQ(LedgerModel::storedAccounts(cust), accounts);
        const Rows stock = LedgerModel::stock(slips, prod, {{b1, 0}, {b2, 4}, {b3, 0}});
        ASSERT_EQ(stock.size(), 225u);
        EXPECT_EQ(LedgerModel::storedStock(prod), stock);
    };
    rebuildAndCompare();
    // The second time every row exists and is rewritten with a changed opening.
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLmotoPfirst set no=9 where prodU_CODE=?"), {prod}));
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set URstartMoney1=300 where U_CODE=?"),
                                        {cust}));
    const Rows accounts = LedgerModel::accounts(slips, cust, {300, 0, 0, 50}, 2, 1);
    ASSERT_DONE(MotoKrebuild().calcMotoK(cust, 201301));
    ASSERT_DONE(MotoPrebuild().calcMotoP(prod, 201301));
    EXPECT_EQ(LedgerModel::storedAccounts(cust), accounts);
    EXPECT_EQ(LedgerModel::storedStock(prod), LedgerModel::stock(slips, prod, {{b1, 0}, {b2, 9}, {b3, 0}}));
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoP where prodU_CODE=?"), {prod}), 225);
}

// A correction typed in while the rebuild runs is not overwritten by the value it read.
TEST_P(RebuildTest, CorrectionMadeDuringRebuildSurvives) {
    seedStock();
    seedAccounts();
    ASSERT_DONE(MotoPrebuild().calcMotoP(p1, 190201));
    ASSERT_DONE(MotoKrebuild().calcMotoK(c1, 190201));
    int months = 0;
    LedgerStop stop;
    stop.betweenMonths = [&] {
        if (++months != 1) return;
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmotoP set beforeRepair=77 where prodU_CODE=? and targetYM=201406"),
            {p1}));
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmotoK set UD02beforeRepair=66 where custU_CODE=? and targetYM=201406"),
            {c1}));
    };
    ASSERT_DONE(MotoPrebuild(stop).calcMotoP(p1, 190201));
    months = 0;
    ASSERT_DONE(MotoKrebuild(stop).calcMotoK(c1, 190201));
    EXPECT_EQ(
        ask(QStringLiteral("select min(beforeRepair) from TBLmotoP where prodU_CODE=? and targetYM=201406"),
            {p1}),
        77);
    EXPECT_EQ(
        ask(QStringLiteral("select UD02beforeRepair from TBLmotoK where custU_CODE=? and targetYM=201406"),
            {c1}),
        66);
}

// The set-based rebuild writes the rows of the product-by-product one: the same months,
// clean-up of leftovers and duplicates, corrections, carried stock, products without
// movement, and new rows in the same order.
TEST_P(RebuildTest, SetBasedStockRebuildWritesTheRowsOfTheOneByOne) {
    seedStock();
    // A corrected month, a correction that lost to a corrected duplicate, and a product
    // that moves at two branches across the year's end with an unlisted branch's row.
    requireDone(MSTmotoP().insertDataP(
        QStringLiteral("prodU_CODE,shitenU_CODE,targetYM,FLGbeforeRepair,beforeRepair"),
        {p1, b1, 201406, true, 40}));
    requireDone(MSTmotoP().insertDataP(
        QStringLiteral("prodU_CODE,shitenU_CODE,targetYM,FLGbeforeRepair,beforeRepair"),
        {p1, b1, 201406, false, 90}));
    const int p3 = addProd();
    addOpeningStock(p3, b3, -2);
    addSlip({6, 0, "2014-12-15", "", 0, 0, 0, 0, b3, {{p3, 5, 0}, {p3, 1, 0}}});
    addSlip({4, 0, "2015-01-02", "", 0, 0, 0, 0, b1, {{p3, 2, 0}}});
    addSlip({4, 0, "2015-02-02", "", 0, 0, 0, 0, b3, {{p3, 9, 0}}});
    requireDone(MSTmotoP().insertDataP(
        QStringLiteral("prodU_CODE,shitenU_CODE,targetYM,FLGbeforeRepair,beforeRepair"),
        {p3, b3, 201501, true, 100}));
    requireDone(
        MSTmotoP().insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"), {p3, 999, 201501}));
    const int p4 = addProd();  // neither movement nor opening stock, but a row
    requireDone(MSTmotoP().insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE,targetYM"), {p4, b2, 201001}));
    LedgerRows::expectSameRows(
        MSTmotoP::tableSchema(), {p1, p2, p3, p4, 999999},
        [](const QList<LedgerItem>& items) { return MotoPrebuild().calcMotoP(items); },
        [](const QList<qint32>& codes) { return MotoPsetRebuild().calcMotoP(codes); });
    // The corrected month restarts the carried stock; the other branch's row stays.
    EXPECT_EQ(ask(QStringLiteral("select total from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and "
                                 "targetYM=201502"),
                  {p3, b3}),
              100 - 9);
    EXPECT_EQ(ask(QStringLiteral("select count(*) from TBLmotoP where shitenU_CODE=999")), 1);
}

// The same for the accounts ledgers: per-billing tax by each rounding code, months across
// the year's end, leftover and duplicate months, corrections, customers without slips
// and a code without a customer.
TEST_P(RebuildTest, SetBasedAccountsRebuildWritesTheRowsOfTheOneByOne) {
    seedAccounts();
    requireDone(MSTmotoK().insertDataP(
        QStringLiteral("custU_CODE,targetYM,UM02FLGbeforeRepair,UM02beforeRepair,SD02FLGbeforeRepair,"
                       "SD02beforeRepair,UtaxCalc,StaxCalc"),
        {c1, 201403, true, 5000, true, -70, 1, 3}));
    requireDone(MSTmotoK().insertDataP(
        QStringLiteral("custU_CODE,targetYM,SM02FLGbeforeRepair,SM02beforeRepair"), {c2, 201501, true, 12}));
    const int c5 =
        addCust(0, 0, 0, 0, 3, 0);  // halves away from zero on a per-billing return of -2.5 yen tax
    addSlip({4, c5, "2013-03-03", "", -50, 0, 0, 2, 0, {{0, 1, -50}}});
    // A stored row whose tax code is no longer the customer's, without a correction: its
    // month and the later ones round by the stored code (up: -2 yen, not -3).
    const int c6 = addCust(0, 0, 0, 0, 3, 0);
    addSlip({4, c6, "2013-03-03", "", -50, 0, 0, 2, 0, {{0, 1, -50}}});
    addSlip({4, c6, "2013-05-03", "", -50, 0, 0, 2, 0, {{0, 1, -50}}});
    requireDone(MSTmotoK().insertDataP(QStringLiteral("custU_CODE,targetYM,UtaxCalc"), {c6, 201303, 2}));
    LedgerRows::expectSameRows(
        MSTmotoK::tableSchema(), {c1, c2, c3, c4, c5, c6, 999999},
        [](const QList<LedgerItem>& items) { return MotoKrebuild().calcMotoK(items); },
        [](const QList<qint32>& codes) { return MotoKsetRebuild().calcMotoK(codes); });
    EXPECT_EQ(
        ask(QStringLiteral("select UD06tax from TBLmotoK where custU_CODE=? and targetYM=201303"), {c5}), -3);
    EXPECT_EQ(
        ask(QStringLiteral("select UD06tax from TBLmotoK where custU_CODE=? and targetYM=201305"), {c6}), -2);
}

// A pass that finds a long queue claims it whole, rebuilds it set-based and lets every
// row go: the ledgers equal those of the figures, no mark or claim is left.
TEST_P(RebuildTest, WideBatchOfAPassGivesTheLedgersOfTheFigures) {
    seedStock();
    seedAccounts();
    for (const char* table : {"TBLcust", "TBLprod"})
        requireDone(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("update %1 set X_updateDate='1902-01-01 00:00:00'").arg(QLatin1String(table))));
    // One product marked from a later month keeps its earlier months.
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set X_updateDate='2014-06-01 00:00:00' where U_CODE=?"), {p2}));
    for (LedgerPass::Side side : {LedgerPass::Side::Accounts, LedgerPass::Side::Stock}) {
        LedgerPass pass(side);
        pass.wideFrom = 1;
        ASSERT_DONE(pass.run());
    }
    EXPECT_EQ(LedgerModel::storedStock(p1), LedgerModel::stock(slips, p1, p1Branches()));
    EXPECT_EQ(LedgerModel::storedStock(p2), (Rows{{{b1, 202611}, {5, 5, 0, 0, 5}}}));
    EXPECT_EQ(LedgerModel::storedAccounts(c1), LedgerModel::accounts(slips, c1, {1000, 2000, 0, 0}, 2, 0));
    EXPECT_EQ(LedgerModel::storedAccounts(c2), LedgerModel::accounts(slips, c2, {0, 0, 500, -250}, 1, 0));
    for (const char* table : {"TBLcust", "TBLprod"})
        EXPECT_EQ(ask(QStringLiteral("select count(*) from %1 where X_updateDate>'1900-01-01 00:00:00' or "
                                     "X_updateDateStart>'1900-01-01 00:00:00'")
                          .arg(QLatin1String(table))),
                  0)
            << table;
}

TALVEX_BOTH_ENGINES(RebuildTest);

// Month figures past what the currency holds are told, never stored clamped: a month whose
// sales sum past it, or a balance that rolls past it, refuses the rebuild with the word,
// naming the customer and month, and leaves the rows as they were; the largest month that
// fits is stored exactly. The set-based rebuild, whose rows the engine works out, stops
// alike, with the word alone.
TEST_P(RebuildTest, AMonthPastTheCurrencysRangeFailsTheRebuildAndLeavesTheRows) {
    const std::pair<const char*, std::function<QUBRAresult(int)>> rebuilds[] = {
        {"one by one", [](int cust) { return MotoKrebuild().calcMotoK(cust, 190201); }},
        {"set-based", [](int cust) { return MotoKsetRebuild().calcMotoK({cust}); }},
    };
    constexpr qint64 kTop = 99'999'999'999'999;  // the largest slip total
    const struct {
        const char* what;
        int marchSlips, aprilSlips;
        qint64 marchSales;  // 0: refused
        bool fresh;         // no ledger row before
        int pastMonth;
    } cases[] = {
        {"nine slips in a month", 9, 0, 9 * kTop, false, 0},
        {"ten slips in a month", 10, 0, 0, false, 201403},
        {"nine a month for two months: the balance rolls past", 9, 9, 0, false, 201404},
        {"the same without a ledger row", 9, 9, 0, true, 201404},
    };
    for (const auto& [how, rebuild] : rebuilds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(how) + ": " + c.what);
            const int cust = addCust(0, 0, 0, 0);
            addSlip({4, cust, "2014-02-10", "", 1});
            if (!c.fresh) {
                ASSERT_DONE(rebuild(cust));
            }
            const Rows before = LedgerModel::storedAccounts(cust);
            for (int i = 0; i < c.marchSlips; ++i) addSlip({4, cust, "2014-03-10", "", kTop});
            for (int i = 0; i < c.aprilSlips; ++i) addSlip({4, cust, "2014-04-10", "", kTop});
            const QUBRAresult rebuilt = rebuild(cust);
            if (c.marchSales) {
                ASSERT_DONE(rebuilt);
                EXPECT_EQ(LedgerModel::storedAccounts(cust).at({0, 201403})[3], c.marchSales);
                continue;
            }
            EXPECT_TRUE(rebuilt.refused());
            EXPECT_EQ(rebuilt.message(), std::string(how) == "set-based"
                                             ? LedgerRowWriter::pastRangeWord()
                                             : LedgerPastRange::accounts(cust, c.pastMonth).message());
            EXPECT_EQ(LedgerModel::storedAccounts(cust), before);
        }
}

// Quantities past what a stock month row holds (its columns are 32-bit integers on the
// server, which would clamp them) are told, never stored cut: a month whose purchases sum
// past it refuses the stock rebuild with the word, naming the product and month (the
// set-based rebuild: the word alone), and leaves the rows as they were; the largest month
// that fits is stored exactly.
TEST_P(RebuildTest, AStockMonthPastWhatItsRowHoldsFailsTheRebuildAndLeavesTheRows) {
    const std::pair<const char*, std::function<QUBRAresult(int)>> rebuilds[] = {
        {"one by one", [](int prod) { return MotoPrebuild().calcMotoP(prod, 190201); }},
        {"set-based", [](int prod) { return MotoPsetRebuild().calcMotoP({prod}); }},
    };
    constexpr qint64 kTop = 2'147'483'647;
    const struct {
        const char* what;
        QVector<qint64> purchases;
        qint64 aprilPurchase;
        bool fits;
        bool fresh;  // no ledger row before
        int pastMonth;
    } cases[] = {
        {"the largest month", {kTop}, 0, true, false, 0},
        {"one more", {kTop, 1}, 0, false, false, 201403},
        {"a fourteen-digit quantity", {99'999'999'999'999}, 0, false, false, 201403},
        {"two months that fit roll past", {kTop}, 2, false, false, 201404},
        {"the same without a ledger row", {kTop}, 2, false, true, 201404},
        {"one more without a ledger row", {kTop, 1}, 0, false, true, 201403},
    };
    for (const auto& [how, rebuild] : rebuilds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(how) + ": " + c.what);
            const int prod = addProd();
            addSlip({4, 0, "2014-02-10", "", 0, 0, 0, 0, b1, {{prod, 1, 0}}});
            if (!c.fresh) {
                ASSERT_DONE(rebuild(prod));
            }
            const Rows before = LedgerModel::storedStock(prod);
            for (const qint64 count : c.purchases)
                addSlip({6, 0, "2014-03-10", "", 0, 0, 0, 0, b1, {{prod, count, 0}}});
            if (c.aprilPurchase)
                addSlip({6, 0, "2014-04-10", "", 0, 0, 0, 0, b1, {{prod, c.aprilPurchase, 0}}});
            const QUBRAresult rebuilt = rebuild(prod);
            if (c.fits) {
                ASSERT_DONE(rebuilt);
                EXPECT_EQ(LedgerModel::storedStock(prod).at({b1, 201403}),
                          (std::vector<long long>{-1, -1, kTop, 0, kTop - 1}));
                continue;
            }
            EXPECT_TRUE(rebuilt.refused());
            EXPECT_EQ(rebuilt.message(), std::string(how) == "set-based"
                                             ? LedgerRowWriter::pastRangeWord(MotoPrebuild::kLargestFigure)
                                             : LedgerPastRange::stock(prod, c.pastMonth, b1).message());
            EXPECT_EQ(LedgerModel::storedStock(prod), before);
        }
}
