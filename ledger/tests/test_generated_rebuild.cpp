// Every ledger of a generated company rebuilt set-based, against the one-by-one rebuild
// and against the plain correlated statements of each month.
#include <gtest/gtest.h>

#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "ledger/LedgerSlices.h"
#include "ledger/MotoKrebuild.h"
#include "ledger/MotoKsetRebuild.h"
#include "ledger/MotoPrebuild.h"
#include "ledger/MotoPsetRebuild.h"
#include "ledger/tests/LedgerOracle.h"
#include "ledger/tests/LedgerRows.h"
#include "testsupport/GeneratedCompanyTest.h"

namespace {
// Reads one cell as an integer, with row and column counted from zero. The column is the position
// in the select list, so reordering a select changes what its callers compare.
qint64 at(const QUBRArecordSet& rs, int row, int column) {
    return QUBRAfield(rs.row(row)[column], rs.localFile()).IntegerValue();
}

// The set-based rebuilds in three slices side by side, as a pass runs a large company.
QUBRAresult stockInSlices(const QList<qint32>& codes) {
    // Each slice gets its own rebuild object, built around the turn handed to that slice, so no
    // rebuild object is shared between slices running side by side.
    return LedgerSlices::run(codes, MotoPsetRebuild::rowsPerCode(), 5, 3,
                             [](const QList<qint32>& slice, const LedgerTurn& turn) {
                                 return MotoPsetRebuild({}, turn).calcMotoP(slice);
                             });
}
QUBRAresult accountsInSlices(const QList<qint32>& codes) {
    return LedgerSlices::run(codes, MotoKsetRebuild::rowsPerCode(), 4, 3,
                             [](const QList<qint32>& slice, const LedgerTurn& turn) {
                                 return MotoKsetRebuild({}, turn).calcMotoK(slice);
                             });
}

// Whether the rows were numbered in the order of their codes, as one rebuild numbers them.
bool numberedInCodeOrder(const QString& table, const QString& code) {
    // Both names are pasted into the statement as they are, so they must be plain identifiers.
    // Sorting by U_CODE walks the rows in the order of their numbers.
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select ") + code + QStringLiteral(" from ") + table +
                              QStringLiteral(" order by U_CODE"));
    // Equal neighbours pass, because one code has rows for several months: codes 1, 1, 2 are in
    // order, while 1, 2, 1 fails at i = 2.
    for (int i = 1; i < rs.RecordCount(); ++i)
        if (at(rs, i, 0) < at(rs, i - 1, 0)) return false;
    // An empty table counts as a failure, so a rebuild that wrote nothing cannot pass as ordered.
    return rs.RecordCount() > 0;
}
}  // namespace

using GeneratedRebuildTest = GeneratedCompanyTest;

// The stored rows the rebuilds start from carry what a company collects: leftover and
// duplicate months, corrections, a partner without slips but with balances.
TEST_P(GeneratedRebuildTest, SetBasedRowsEqualTheOneByOneAndTheMonthStatements) {
    const QList<qint32> custs = codesOf(QStringLiteral("TBLcust"));
    const QList<qint32> prods = codesOf(QStringLiteral("TBLprod"));
    QList<LedgerItem> items;
    for (qint32 code : custs) items.append({code, 190201});
    // The ledgers have to exist before the statements below, which copy or change rows of given
    // months and would touch nothing in empty tables.
    ASSERT_DONE(MotoKrebuild().calcMotoK(items));
    // The list is reused, so the customer codes must go before the product codes are added.
    items.clear();
    for (qint32 code : prods) items.append({code, 190201});
    ASSERT_DONE(MotoPrebuild().calcMotoP(items));
    // Gives every 202506 row a second row for the same customer and month that carries a
    // correction of 12345.
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "insert into TBLmotoK (custU_CODE,targetYM,UM02FLGbeforeRepair,UM02beforeRepair) select custU_CODE,"
        "targetYM,true,12345 from TBLmotoK where targetYM=202506")));
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLmotoK (custU_CODE,targetYM) select "
                                              "custU_CODE,199901 from TBLmotoK where targetYM=202504")));
    // Here the correction is set on the existing rows, so this month gains no duplicates.
    requireDone(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("update TBLmotoP set FLGbeforeRepair=true,beforeRepair=7 where targetYM=202508")));
    // Copies only product, branch and month, so each 202509 row gets a twin without its figures.
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLmotoP (prodU_CODE,shitenU_CODE,targetYM) "
                                              "select prodU_CODE,shitenU_CODE,targetYM from "
                                              "TBLmotoP where targetYM=202509")));
    // Changed after the ledgers were built, so the stored rows do not yet reflect the 500 when the
    // comparisons start.
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "update TBLcust set URstartMoney1=500 where U_CODE=(select min(U_CODE) from TBLcust)")));

    LedgerRows::expectSameRows(
        MSTmotoK::tableSchema(), custs,
        [](const QList<LedgerItem>& i) { return MotoKrebuild().calcMotoK(i); },
        [](const QList<qint32>& c) { return MotoKsetRebuild().calcMotoK(c); });
    LedgerRows::expectSameRows(
        MSTmotoP::tableSchema(), prods,
        [](const QList<LedgerItem>& i) { return MotoPrebuild().calcMotoP(i); },
        [](const QList<qint32>& c) { return MotoPsetRebuild().calcMotoP(c); });
    // The same from the same stored rows in slices.
    LedgerRows::expectSameRows(
        MSTmotoK::tableSchema(), custs,
        [](const QList<LedgerItem>& i) { return MotoKrebuild().calcMotoK(i); }, accountsInSlices);
    LedgerRows::expectSameRows(
        MSTmotoP::tableSchema(), prods,
        [](const QList<LedgerItem>& i) { return MotoPrebuild().calcMotoP(i); }, stockInSlices);

    // The column order is a contract with the loop: 0 to 3 are the oracle's arguments, 4 to 15 the
    // twelve figures in the order of MonthSums.
    const QUBRArecordSet accounts = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select "
        "custU_CODE,targetYM,UtaxCalc,StaxCalc,UD03income,UD05sell,UD06tax,UM03income,UM05sell,UM06tax,"
        "SD03payment,SD05buy,SD06tax,SM03payment,SM05buy,SM06tax from TBLmotoK"));
    // Without a minimum the loop could pass by checking no rows at all.
    ASSERT_GT(accounts.RecordCount(), 100);
    for (int i = 0; i < accounts.RecordCount(); ++i) {
        const std::optional<MotoKrebuild::MonthSums> sums =
            LedgerOracle::accountsMonth(qint32(at(accounts, i, 0)), qint32(at(accounts, i, 1)),
                                        qint32(at(accounts, i, 2)), qint32(at(accounts, i, 3)));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(sums);
        // Figure 0 is column 4, UD03income, and figure 11 is column 15, SM06tax.
        for (int f = 0; f < 12; ++f)
            ASSERT_EQ(at(accounts, i, 4 + f), (*sums)[f])
                << "customer " << at(accounts, i, 0) << " month " << at(accounts, i, 1) << " figure " << f;
    }
    // Limits the check to a range of ten code values: with a lowest code of 1, products 1 to 10.
    // Gaps in the codes make it fewer products. Rows of month 190201 are left out.
    const QUBRArecordSet stock = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select prodU_CODE,shitenU_CODE,targetYM,inNo,outNo from TBLmotoP where prodU_CODE<=(select "
        "min(U_CODE)+9 from TBLprod) and targetYM>190201"));
    ASSERT_GT(stock.RecordCount(), 100);
    for (int i = 0; i < stock.RecordCount(); ++i) {
        const auto inOut =
            LedgerOracle::stockMonth(qint32(at(stock, i, 0)), at(stock, i, 1), qint32(at(stock, i, 2)));
        ASSERT_TRUE(inOut);
        // Comparing pairs checks inNo and outNo in one assertion.
        ASSERT_EQ(std::pair(at(stock, i, 3), at(stock, i, 4)), *inOut)
            << "product " << at(stock, i, 0) << " branch " << at(stock, i, 1) << " month " << at(stock, i, 2);
    }
}

// Ledgers built from nothing, as after a restore, in slices side by side: the rows of
// the one-by-one rebuild, numbered in code order.
TEST_P(GeneratedRebuildTest, SlicesFromNothingWriteTheRowsOfTheOneByOneInCodeOrder) {
    // Emptying both tables also removes any leftover months, duplicates and corrections, so the
    // rebuilds have no stored rows to start from.
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmotoK")));
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmotoP")));
    LedgerRows::expectSameRows(
        MSTmotoK::tableSchema(), codesOf(QStringLiteral("TBLcust")),
        [](const QList<LedgerItem>& i) { return MotoKrebuild().calcMotoK(i); }, accountsInSlices);
    LedgerRows::expectSameRows(
        MSTmotoP::tableSchema(), codesOf(QStringLiteral("TBLprod")),
        [](const QList<LedgerItem>& i) { return MotoPrebuild().calcMotoP(i); }, stockInSlices);
    // Slices running side by side may finish in any order, so numbering by code needs its own
    // check.
    EXPECT_TRUE(numberedInCodeOrder(QStringLiteral("TBLmotoK"), QStringLiteral("custU_CODE")));
    EXPECT_TRUE(numberedInCodeOrder(QStringLiteral("TBLmotoP"), QStringLiteral("prodU_CODE")));
}

// A TEST_P body runs only once its suite is instantiated with parameters, so both tests depend on
// this line.
TALVEX_BOTH_ENGINES(GeneratedRebuildTest);
