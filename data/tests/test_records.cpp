// Every column of the product, price, slip, ledger and opening-stock tables is
// written and read back into the record field of its own name, with text exactly
// as typed; searches of aggregates land in the field named inside them.
#include <gtest/gtest.h>

#include "testsupport/MoneyCompare.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/tests/DataTest.h"
#include "data/tests/RowValues.h"

namespace {

class RecordTest : public DataTest {};

// Two rows go in and the second is read back by its key, so the where clause has to work as well
// as the field mapping. GIVEN is handed only a field name, so it depends on locals called given
// and r being in scope.
TEST_P(RecordTest, ProductEveryField) {
    MSTprod t;
    t.checkTable();
    // Constructing RowValues is what writes the row, which is why a temporary is enough here: its
    // insert takes key 1 and leaves key 2 to the row under test.
    ASSERT_TRUE(RowValues(t, 0).ok());
    const RowValues given(t, 100);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QStringLiteral("where U_CODE='2'"));
    ASSERT_EQ(t.recordCount, 1);
    const DMSTprod& r = t.dat[0];
    expectStamps(r, 2);
    GIVEN(PcatU_CODE), GIVEN(NoInPCAT), GIVEN(kataban), GIVEN(Name), GIVEN(yomikana), GIVEN(Uprice1),
        GIVEN(Uprice2), GIVEN(UtaxRise);
    GIVEN(ScustU_CODE), GIVEN(Sprice), GIVEN(StaxRise), GIVEN(ZAIKOstartNum), GIVEN(FLGretire),
        GIVEN(shortName), GIVEN(FLGjyoudai);
    GIVEN(FLGbuai), GIVEN(FLGsyukka), GIVEN(FLGtanaoroshiDSP), GIVEN(FLGtanaoroshiPRT), GIVEN(FLGdaichoDSP),
        GIVEN(FLGdaichoPRT);
    GIVEN(PcatU_CODE2), GIVEN(PcatU_CODE3), GIVEN(PcatU_CODE4), GIVEN(Memo), GIVEN(X_searchStr),
        GIVEN(X_shortProdNum);
    GIVEN(X_longProdNum), GIVEN(unitU_CODE), GIVEN(X_updateDate), GIVEN(RKTNkataban), GIVEN(RKTNcategoryAuto),
        GIVEN(RKTNcategoryDiff);
    GIVEN(RKTNflgNotSend), GIVEN(RKTNdateFirstSend), GIVEN(RKTNkatabanBefore), GIVEN(RKTNitemCat),
        GIVEN(RKTNitemCatBefore);
    GIVEN(FLGnoNEBIKIforPOS), GIVEN(X_updateDateStart);
}

TEST_P(RecordTest, PriceEveryField) {
    MSTprice t;
    t.checkTable();
    const RowValues given(t, 0);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QString());
    ASSERT_EQ(t.recordCount, 1);
    const DMSTprice& r = t.dat[0];
    expectStamps(r, 1);
    GIVEN(U_CODEp), GIVEN(U_CODEc), GIVEN(price);
}

TEST_P(RecordTest, SlipHeaderEveryField) {
    MSThead t;
    t.checkTable();
    const RowValues given(t, 0);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QString());
    ASSERT_EQ(t.recordCount, 1);
    const DMSThead& r = t.dat[0];
    expectStamps(r, 1);
    GIVEN(cust1U_CODE), GIVEN(cust1Name), GIVEN(cust2U_CODE), GIVEN(cust2Name), GIVEN(Dcat), GIVEN(date1),
        GIVEN(date2), GIVEN(date3);
    GIVEN(staff1U_CODE), GIVEN(staff2U_CODE), GIVEN(staff3U_CODE), GIVEN(taxRate), GIVEN(taxRise),
        GIVEN(taxCalc), GIVEN(price1), GIVEN(price2);
    GIVEN(price3), GIVEN(kenmei), GIVEN(memo), GIVEN(X_Dno), GIVEN(X_shitenU_CODE), GIVEN(X_no),
        GIVEN(X_profit), GIVEN(X_FLGinvalidData);
    GIVEN(printNo), GIVEN(FLGuniqueIP), GIVEN(uniqueIPu_code), GIVEN(printTmpZip1), GIVEN(printTmpZip2),
        GIVEN(printSendAdd1);
    GIVEN(printTmpAdd2), GIVEN(printTmpAdd3), GIVEN(printTmpFLGcompany), GIVEN(printTmpFLGuseInfo),
        GIVEN(ESTkigen), GIVEN(ESTplace);
    GIVEN(ESTnouki), GIVEN(ESTpayment), GIVEN(FLGtimeOut), GIVEN(printTmpTel), GIVEN(printTmpFax),
        GIVEN(printTmpAdd1), GIVEN(printSendAdd2);
    GIVEN(printSendAdd3), GIVEN(printSendTel), GIVEN(printSendZip1), GIVEN(printSendZip2),
        GIVEN(printSendName);
    GIVEN(printSendFLGcompany), GIVEN(printSendFLGuseInfo), GIVEN(printSendMemo), GIVEN(FLGpostedAccount),
        GIVEN(X_SearchStr);
    GIVEN(printPaperType), GIVEN(DnoFree);
}

TEST_P(RecordTest, SlipLineEveryField) {
    MSTmeisai t;
    t.checkTable();
    const RowValues given(t, 0);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QString());
    ASSERT_EQ(t.recordCount, 1);
    const DMSTmeisai& r = t.dat[0];
    expectStamps(r, 1);
    GIVEN(U_U_CODE), GIVEN(custU_CODE), GIVEN(prodU_CODE), GIVEN(prodName), GIVEN(prodTanka),
        GIVEN(prodCount), GIVEN(prodGenka);
    GIVEN(prodPrice), GIVEN(prodMemo), GIVEN(prodTaxU), GIVEN(prodTaxS), GIVEN(X_Dcat), GIVEN(X_Dno),
        GIVEN(X_Ddate), GIVEN(prodTax);
    GIVEN(prodKataban), GIVEN(prodUnit), GIVEN(prodCount2), GIVEN(no), GIVEN(X_prodPriceForTax),
        GIVEN(X_profit), GIVEN(X_searchStr);
    GIVEN(FLGlastMeisai), GIVEN(shitenU_CODE), GIVEN(custU_CODE2), GIVEN(preStageU_CODE);
}

TEST_P(RecordTest, AccountsLedgerEveryField) {
    MSTmotoK t;
    t.checkTable();
    const RowValues given(t, 0);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QString());
    ASSERT_EQ(t.recordCount, 1);
    // The aggregate search at the end replaces the contents of dat, so r serves only the column
    // checks and the later expectations go through t.dat[0] again.
    const DMSTmotoK& r = t.dat[0];
    expectStamps(r, 1);
    GIVEN(custU_CODE), GIVEN(targetYM), GIVEN(StaxRate), GIVEN(UtaxRate), GIVEN(StaxCalc), GIVEN(UtaxCalc);
    GIVEN(UD01before), GIVEN(UD02beforeRepair), GIVEN(UD02FLGbeforeRepair), GIVEN(UD03income),
        GIVEN(UD04zandaka), GIVEN(UD05sell);
    GIVEN(UD06tax), GIVEN(UD07total), GIVEN(UD08finalZANDAKA);
    GIVEN(UM01before), GIVEN(UM02beforeRepair), GIVEN(UM02FLGbeforeRepair), GIVEN(UM03income),
        GIVEN(UM04zandaka), GIVEN(UM05sell);
    GIVEN(UM06tax), GIVEN(UM07total), GIVEN(UM08finalZANDAKA);
    GIVEN(SD01before), GIVEN(SD02beforeRepair), GIVEN(SD02FLGbeforeRepair), GIVEN(SD03payment),
        GIVEN(SD04zandaka), GIVEN(SD05buy);
    GIVEN(SD06tax), GIVEN(SD07total), GIVEN(SD08finalZANDAKA);
    GIVEN(SM01before), GIVEN(SM02beforeRepair), GIVEN(SM02FLGbeforeRepair), GIVEN(SM03payment),
        GIVEN(SM04zandaka), GIVEN(SM05buy);
    GIVEN(SM06tax), GIVEN(SM07total), GIVEN(SM08finalZANDAKA);
    // The four fields without a column stay 0, also for an aggregate given one of their names.
    t.searchData(QStringLiteral("max(UD05sell) as UD09genka,sum(UM05sell) as UM10profit"), QString());
    ASSERT_EQ(t.recordCount, 1);
    EXPECT_EQ(t.dat[0].UD09genka, 0.0);
    EXPECT_EQ(t.dat[0].UM10profit, 0.0);
    // The alias replaces the name by which the value is matched, so the result of max(UD05sell)
    // does not reach UD05sell either. A search also starts from a blank record, so nothing is left
    // over from the values read above.
    EXPECT_EQ(t.dat[0].UD05sell, 0.0);
}

TEST_P(RecordTest, StockLedgerAndOpeningStockEveryField) {
    MSTmotoP p;
    p.checkTable();
    {
        // The braces around this half end the life of given and r, so the same two names, on which
        // GIVEN relies, can be declared again for the opening-stock table below.
        const RowValues given(p, 0);
        ASSERT_TRUE(given.ok());
        p.searchData(QString(), QString());
        ASSERT_EQ(p.recordCount, 1);
        const DMSTmotoP& r = p.dat[0];
        expectStamps(r, 1);
        GIVEN(prodU_CODE), GIVEN(targetYM), GIVEN(shitenU_CODE), GIVEN(beforeCount), GIVEN(beforeRepair),
            GIVEN(inNo), GIVEN(outNo);
        GIVEN(total), GIVEN(FLGbeforeRepair), GIVEN(beforeReal);
    }
    MSTmotoPfirst f;
    f.checkTable();
    const RowValues given(f, 0);
    ASSERT_TRUE(given.ok());
    f.searchData(QString(), QString());
    ASSERT_EQ(f.recordCount, 1);
    const DMSTmotoPfirst& r = f.dat[0];
    expectStamps(r, 1);
    GIVEN(prodU_CODE), GIVEN(shitenU_CODE), GIVEN(no);
    // A row inserted without its count reads 0.
    ASSERT_DONE(f.insertDataP(QStringLiteral("shitenU_CODE,prodU_CODE"), {1, 7}));
    // Bound values are taken in the order of the column list: the insert put 1 into shitenU_CODE
    // and 7 into prodU_CODE, so the condition on 7 looks for that row.
    f.searchData(QStringLiteral("no"), QStringLiteral("where prodU_CODE='7'"));
    EXPECT_EQ(f.dat[0].no, 0);
}

// The aggregates the slip windows and ledgers read through the first record.
TEST_P(RecordTest, AggregatesLandInTheFieldNamedInsideThem) {
    MSTmeisai m;
    m.checkTable();
    // An aggregate without grouping returns one row even when nothing matches. Its value is NULL
    // there, so the search counts one record and the field reads 0.
    m.searchData(QStringLiteral("max(no)"), QStringLiteral("where U_U_CODE='5'"));
    ASSERT_EQ(m.recordCount, 1);
    EXPECT_EQ(m.dat[0].no, 0.0);  // a slip without lines: its first line is numbered 1
    // The step to 2.5 needs no to be a fractional type. All three lines carry the same amounts,
    // 100.5 and 20.25, which binary floating point holds exactly, so the sums can be compared with
    // plain equality.
    for (const double no : {1.0, 2.5, 3.0})
        ASSERT_DONE(m.insertDataP(QStringLiteral("U_U_CODE,no,prodPrice,X_profit"), {5, no, 100.5, 20.25}));
    // The name inside the parentheses is matched without regard to case, so NO reaches the field
    // no. prodPrice is not selected and must read 0 rather than the 100.5 stored in the rows.
    m.searchData(QStringLiteral("MAX(NO)"), QStringLiteral("where U_U_CODE='5'"));
    EXPECT_EQ(m.dat[0].no, 3.0);
    EXPECT_EQ(m.dat[0].prodPrice, 0.0);
    // Each aggregate finds its own field: 3 times 100.5 gives 301.5 and 3 times 20.25 gives 60.75.
    m.searchData(QStringLiteral("sum(prodPrice),sum(X_profit)"), QStringLiteral("where U_U_CODE='5'"));
    EXPECT_EQ(m.dat[0].prodPrice, 301.5);
    EXPECT_EQ(m.dat[0].X_profit, 60.75);

    MSThead h;
    h.checkTable();
    h.searchData(QStringLiteral("max(X_no)"), QStringLiteral("where Dcat='4'"));
    ASSERT_EQ(h.recordCount, 1);
    EXPECT_EQ(h.dat[0].X_no, 0);
    // date1 was not among the result columns, so it stays an invalid date. That differs from a
    // selected date that is NULL, which reads as 1900-01-01 further down.
    EXPECT_FALSE(h.dat[0].date1.isValid());
    ASSERT_DONE(h.insertDataP(QStringLiteral("Dcat,X_no,price1,X_profit"), {4, 7, 1000.0, 300.0}));
    ASSERT_DONE(h.insertDataP(QStringLiteral("Dcat,X_no,price1,X_profit"), {4, 9, 500.0, 100.0}));
    // The sums are 1000 + 500 and 300 + 100. X_Profit differs in case from its field and still
    // lands there, and the count takes over U_CODE, which then holds the number of rows and not a
    // key.
    h.searchData(QStringLiteral("sum(price1),sum(X_Profit),count(U_CODE)"), QStringLiteral("where Dcat='4'"));
    EXPECT_EQ(h.dat[0].price1, 1500.0);
    EXPECT_EQ(h.dat[0].X_profit, 400.0);
    EXPECT_EQ(h.dat[0].U_CODE, 2);
    // Columns a kind never writes are NULL and read as nothing.
    h.searchData(QString(), QStringLiteral("where X_no='9'"));
    // All columns were selected this time, so date2 is present but NULL and comes back as a valid
    // placeholder date. A caller cannot detect an empty date with isValid() alone.
    EXPECT_EQ(h.dat[0].date2, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(h.dat[0].memo, QString());
    EXPECT_FALSE(h.dat[0].FLGtimeOut);
    EXPECT_EQ(h.dat[0].printNo, 0);

    MSTmotoP p;
    p.checkTable();
    p.searchData(QStringLiteral("sum(total)"), QStringLiteral("where prodU_CODE='1'"));
    ASSERT_EQ(p.recordCount, 1);
    EXPECT_EQ(p.dat[0].total, 0);
    for (const int total : {5, -2, 10})
        ASSERT_DONE(p.insertDataP(QStringLiteral("prodU_CODE,total"), {1, total}));
    // Both result columns belong to total and the later one decides, so the field holds the sum, 5
    // - 2 + 10, and not the bare value of some row. MySQL accepts a bare column beside an
    // aggregate here only when ONLY_FULL_GROUP_BY is off.
    p.searchData(QStringLiteral("total,sum(total)"), QStringLiteral("where prodU_CODE='1'"));
    EXPECT_EQ(p.dat[0].total, 13);
}

// TEST_P only registers a pattern; without this line gtest would have no parameter to run the
// tests with, and neither engine would be covered.
TALVEX_BOTH_ENGINES(RecordTest);

}  // namespace
