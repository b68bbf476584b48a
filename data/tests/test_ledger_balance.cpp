// The balance line of a partner's month for the statements: the month's own row
// (with its correction), an earlier row carried forward, or the opening balance
// when the partner has no ledger row on or before the month.
#include <gtest/gtest.h>

#include "data/MSTcust.h"
#include "data/MSTmotoK.h"
#include "data/tests/DataTest.h"

namespace {

class LedgerBalanceTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        MSTcust cust;
        cust.checkTable();
        // 1: opening balances only; 2: nothing at all; 3: ledger rows.
        ASSERT_DONE(
            cust.insertDataP(QStringLiteral("name,URstartMoney1,URstartMoney2,SHstartMoney1,SHstartMoney2"),
                             {QStringLiteral("残高だけ"), 15000, 3000, -1234, 0}));
        ASSERT_DONE(cust.insertDataP(QStringLiteral("name"), {QStringLiteral("何もない")}));
        ASSERT_DONE(
            cust.insertDataP(QStringLiteral("name,URstartMoney1"), {QStringLiteral("元帳あり"), 500}));
        ledger.checkTable();
        row(200904, "UD08finalZANDAKA='1000000',SD08finalZANDAKA='77'");
        row(200907,
            "UD01before='10000',UD02beforeRepair='12000',UD02FLGbeforeRepair=true,UD03income='5000',"
            "UD04zandaka='7000',UD05sell='20000',UD06tax='1000',UD07total='21000',UD08finalZANDAKA='28000',"
            "UM01before='-1234',UM02beforeRepair='99',UM03income='1',UM04zandaka='2',UM05sell='3',UM06tax='4'"
            ","
            "UM07total='5',UM08finalZANDAKA='-1234567',SD03payment='6',SD05buy='7',SD08finalZANDAKA='8',"
            "SM01before='0'");
        row(200910, "UD01before='28000'");
    }
    void row(int month, const char* set) {
        ASSERT_DONE(ledger.insertDataP(QStringLiteral("targetYM,custU_CODE"), {month, 3}));
        ASSERT_DONE(ledger.updateData(QString::fromLatin1(set), QStringLiteral("targetYM='%1'").arg(month)));
    }
    MSTmotoK ledger;
};

TEST_P(LedgerBalanceTest, TheLineOfAMonth) {
    struct Case {
        qint32 cust, month;
        bool sales, closingDay;
        const char* line;
    };
    const Case cases[] = {
        // The month's own row; its correction replaces the carried-over balance.
        {3, 200907, true, true, "1\t12,000\t5,000\t7,000\t20,000\t1,000\t21,000\t28,000\t"},
        // Without the flag (NULL here) the carried-over balance stands.
        {3, 200907, true, false, "1\t-1,234\t1\t2\t3\t4\t5\t-1,234,567\t"},
        {3, 200907, false, true, "1\t0\t6\t0\t7\t0\t0\t8\t"},
        {3, 200907, false, false, "1\t0\t0\t0\t0\t0\t0\t0\t"},  // a row of zeros is still a row
        // A month without a row carries the final balance of the latest earlier one.
        {3, 200908, true, true, "1\t28,000\t0\t28,000\t0\t0\t0\t28,000\t"},
        {3, 200906, true, true, "1\t1,000,000\t0\t1,000,000\t0\t0\t0\t1,000,000\t"},
        {3, 200906, false, true, "1\t77\t0\t77\t0\t0\t0\t77\t"},
        // Before the first row: the opening balance, although later rows exist.
        {3, 200903, true, true, "1\t500\t0\t500\t0\t0\t0\t500\t"},
        {3, 200903, true, false, "0\t0\t0\t0\t0\t0\t0\t0\t"},
        // No ledger row at all: the opening balance of the side and basis asked for.
        {1, 200907, true, true, "1\t15,000\t0\t15,000\t0\t0\t0\t15,000\t"},
        {1, 200907, true, false, "1\t3,000\t0\t3,000\t0\t0\t0\t3,000\t"},
        {1, 200907, false, true, "1\t-1,234\t0\t-1,234\t0\t0\t0\t-1,234\t"},
        {1, 200907, false, false, "0\t0\t0\t0\t0\t0\t0\t0\t"},
        {2, 200907, true, true, "0\t0\t0\t0\t0\t0\t0\t0\t"},
        {99, 200907, true, true, "0\t0\t0\t0\t0\t0\t0\t0\t"},  // no such partner
    };
    ledger.searchData(QStringLiteral("targetYM"), QStringLiteral("order by targetYM"));
    for (const Case& c : cases)
        EXPECT_EQ(ledger.LIBgetData(c.cust, c.month, c.sales, c.closingDay), QString::fromLatin1(c.line))
            << c.cust << ' ' << c.month << ' ' << c.sales << c.closingDay;
    // It only reads: the records of the last search are still there.
    EXPECT_EQ(ledger.recordCount, 3);
    EXPECT_EQ(ledger.dat[2].targetYM, 200910);
}

TALVEX_BOTH_ENGINES(LedgerBalanceTest);

}  // namespace
