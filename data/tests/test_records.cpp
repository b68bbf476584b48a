// Every column of the product, price, slip, ledger and opening-stock tables is
// written and read back into the record field of its own name, with text exactly
// as typed; searches of aggregates land in the field named inside them.
#include <gtest/gtest.h>

#include <QHash>

#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/tests/DataTest.h"

namespace {

const QString kText = QStringLiteral("O'Brien\r\n\t\\ 𠮷 true");

// A value of its own for every column but the key and the stamps, by the column's
// kind, inserted as one row; looked up by the lower-cased column name.
class RowValues {
public:
    RowValues(MSTtableBase& table, int seed) {
        QStringList columns;
        QVariantList values;
        int n = seed;
        for (const MSTschema::Column& c : table.schema().columns()) {
            if (c.name == QLatin1String("U_CODE") || c.name.startsWith(QLatin1String("DATE"))) continue;
            ++n;
            QVariant v;
            switch (c.kind) {
                case MSTkind::Integer:
                    v = n % 3 == 0 ? -1000 - n : 1000 + n;
                    break;
                case MSTkind::Boolean:
                    v = n % 2 == 0;
                    break;
                case MSTkind::Text:
                    v = kText + QString::number(n);
                    break;
                case MSTkind::DateTime:
                    v = QDate(2000, 1, 1).addDays(n).toString(QStringLiteral("yyyy-MM-dd 01:02:03"));
                    break;
                case MSTkind::Double:
                    v = n % 3 == 0 ? -(n + 0.125) : n + 0.25;
                    break;
            }
            columns << c.name;
            values << v;
            byName_.insert(c.name.toLower(), v);
        }
        ok_ = !table.insertDataP(columns.join(u','), values);
    }
    bool ok() const { return ok_; }
    QVariant operator[](const char* field) const {
        const QString key = QString::fromLatin1(field).toLower();
        EXPECT_TRUE(byName_.contains(key)) << field;
        return byName_.value(key);
    }

private:
    QHash<QString, QVariant> byName_;
    bool ok_ = false;
};

void expectField(qint32 actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toInt()) << name;
}
void expectField(double actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toDouble()) << name;
}
void expectField(bool actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toBool()) << name;
}
void expectField(const QString& actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toString()) << name;
}
void expectField(const QDateTime& actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), given.toString()) << name;
}

// The record field against the value given to the column of the field's own name.
#define F(field) expectField(r.field, given[#field], #field)

template <class Rec>
void expectStamps(const Rec& r, qint32 key) {
    EXPECT_EQ(r.U_CODE, key);
    EXPECT_EQ(r.DATEcreate, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(r.DATEmodify, r.DATEcreate);
}

class RecordTest : public DataTest {};

TEST_P(RecordTest, ProductEveryField) {
    MSTprod t;
    t.checkTable();
    ASSERT_TRUE(RowValues(t, 0).ok());
    const RowValues given(t, 100);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QStringLiteral("where U_CODE='2'"));
    ASSERT_EQ(t.recordCount, 1);
    const DMSTprod& r = t.dat[0];
    expectStamps(r, 2);
    F(PcatU_CODE), F(NoInPCAT), F(kataban), F(Name), F(yomikana), F(Uprice1), F(Uprice2), F(UtaxRise);
    F(ScustU_CODE), F(Sprice), F(StaxRise), F(ZAIKOstartNum), F(FLGretire), F(shortName), F(FLGjyoudai);
    F(FLGbuai), F(FLGsyukka), F(FLGtanaoroshiDSP), F(FLGtanaoroshiPRT), F(FLGdaichoDSP), F(FLGdaichoPRT);
    F(PcatU_CODE2), F(PcatU_CODE3), F(PcatU_CODE4), F(Memo), F(X_searchStr), F(X_shortProdNum);
    F(X_longProdNum), F(unitU_CODE), F(X_updateDate), F(RKTNkataban), F(RKTNcategoryAuto),
        F(RKTNcategoryDiff);
    F(RKTNflgNotSend), F(RKTNdateFirstSend), F(RKTNkatabanBefore), F(RKTNitemCat), F(RKTNitemCatBefore);
    F(FLGnoNEBIKIforPOS), F(X_updateDateStart);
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
    F(U_CODEp), F(U_CODEc), F(price);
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
    F(cust1U_CODE), F(cust1Name), F(cust2U_CODE), F(cust2Name), F(Dcat), F(date1), F(date2), F(date3);
    F(staff1U_CODE), F(staff2U_CODE), F(staff3U_CODE), F(taxRate), F(taxRise), F(taxCalc), F(price1),
        F(price2);
    F(price3), F(kenmei), F(memo), F(X_Dno), F(X_shitenU_CODE), F(X_no), F(X_profit), F(X_FLGinvalidData);
    F(printNo), F(FLGuniqueIP), F(uniqueIPu_code), F(printTmpZip1), F(printTmpZip2), F(printSendAdd1);
    F(printTmpAdd2), F(printTmpAdd3), F(printTmpFLGcompany), F(printTmpFLGuseInfo), F(ESTkigen), F(ESTplace);
    F(ESTnouki), F(ESTpayment), F(FLGtimeOut), F(printTmpTel), F(printTmpFax), F(printTmpAdd1),
        F(printSendAdd2);
    F(printSendAdd3), F(printSendTel), F(printSendZip1), F(printSendZip2), F(printSendName);
    F(printSendFLGcompany), F(printSendFLGuseInfo), F(printSendMemo), F(FLGpostedAccount), F(X_SearchStr);
    F(printPaperType), F(DnoFree);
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
    F(U_U_CODE), F(custU_CODE), F(prodU_CODE), F(prodName), F(prodTanka), F(prodCount), F(prodGenka);
    F(prodPrice), F(prodMemo), F(prodTaxU), F(prodTaxS), F(X_Dcat), F(X_Dno), F(X_Ddate), F(prodTax);
    F(prodKataban), F(prodUnit), F(prodCount2), F(no), F(X_prodPriceForTax), F(X_profit), F(X_searchStr);
    F(FLGlastMeisai), F(shitenU_CODE), F(custU_CODE2), F(preStageU_CODE);
}

TEST_P(RecordTest, AccountsLedgerEveryField) {
    MSTmotoK t;
    t.checkTable();
    const RowValues given(t, 0);
    ASSERT_TRUE(given.ok());
    t.searchData(QString(), QString());
    ASSERT_EQ(t.recordCount, 1);
    const DMSTmotoK& r = t.dat[0];
    expectStamps(r, 1);
    F(custU_CODE), F(targetYM), F(StaxRate), F(UtaxRate), F(StaxCalc), F(UtaxCalc);
    F(UD01before), F(UD02beforeRepair), F(UD02FLGbeforeRepair), F(UD03income), F(UD04zandaka), F(UD05sell);
    F(UD06tax), F(UD07total), F(UD08finalZANDAKA);
    F(UM01before), F(UM02beforeRepair), F(UM02FLGbeforeRepair), F(UM03income), F(UM04zandaka), F(UM05sell);
    F(UM06tax), F(UM07total), F(UM08finalZANDAKA);
    F(SD01before), F(SD02beforeRepair), F(SD02FLGbeforeRepair), F(SD03payment), F(SD04zandaka), F(SD05buy);
    F(SD06tax), F(SD07total), F(SD08finalZANDAKA);
    F(SM01before), F(SM02beforeRepair), F(SM02FLGbeforeRepair), F(SM03payment), F(SM04zandaka), F(SM05buy);
    F(SM06tax), F(SM07total), F(SM08finalZANDAKA);
    // The four fields without a column stay 0, also for an aggregate given one of their names.
    t.searchData(QStringLiteral("max(UD05sell) as UD09genka,sum(UM05sell) as UM10profit"), QString());
    ASSERT_EQ(t.recordCount, 1);
    EXPECT_EQ(t.dat[0].UD09genka, 0.0);
    EXPECT_EQ(t.dat[0].UM10profit, 0.0);
    EXPECT_EQ(t.dat[0].UD05sell, 0.0);
}

TEST_P(RecordTest, StockLedgerAndOpeningStockEveryField) {
    MSTmotoP p;
    p.checkTable();
    {
        const RowValues given(p, 0);
        ASSERT_TRUE(given.ok());
        p.searchData(QString(), QString());
        ASSERT_EQ(p.recordCount, 1);
        const DMSTmotoP& r = p.dat[0];
        expectStamps(r, 1);
        F(prodU_CODE), F(targetYM), F(shitenU_CODE), F(beforeCount), F(beforeRepair), F(inNo), F(outNo);
        F(total), F(FLGbeforeRepair), F(beforeReal);
    }
    MSTmotoPfirst f;
    f.checkTable();
    const RowValues given(f, 0);
    ASSERT_TRUE(given.ok());
    f.searchData(QString(), QString());
    ASSERT_EQ(f.recordCount, 1);
    const DMSTmotoPfirst& r = f.dat[0];
    expectStamps(r, 1);
    F(prodU_CODE), F(shitenU_CODE), F(no);
    // A row inserted without its count reads 0.
    ASSERT_FALSE(f.insertDataP(QStringLiteral("shitenU_CODE,prodU_CODE"), {1, 7}));
    f.searchData(QStringLiteral("no"), QStringLiteral("where prodU_CODE='7'"));
    EXPECT_EQ(f.dat[0].no, 0);
}

#undef F

// The aggregates the slip windows and ledgers read through the first record.
TEST_P(RecordTest, AggregatesLandInTheFieldNamedInsideThem) {
    MSTmeisai m;
    m.checkTable();
    m.searchData(QStringLiteral("max(no)"), QStringLiteral("where U_U_CODE='5'"));
    ASSERT_EQ(m.recordCount, 1);
    EXPECT_EQ(m.dat[0].no, 0.0);  // a slip without lines: its first line is numbered 1
    for (const double no : {1.0, 2.5, 3.0})
        ASSERT_FALSE(m.insertDataP(QStringLiteral("U_U_CODE,no,prodPrice,X_profit"), {5, no, 100.5, 20.25}));
    m.searchData(QStringLiteral("MAX(NO)"), QStringLiteral("where U_U_CODE='5'"));
    EXPECT_EQ(m.dat[0].no, 3.0);
    EXPECT_EQ(m.dat[0].prodPrice, 0.0);
    m.searchData(QStringLiteral("sum(prodPrice),sum(X_profit)"), QStringLiteral("where U_U_CODE='5'"));
    EXPECT_EQ(m.dat[0].prodPrice, 301.5);
    EXPECT_EQ(m.dat[0].X_profit, 60.75);

    MSThead h;
    h.checkTable();
    h.searchData(QStringLiteral("max(X_no)"), QStringLiteral("where Dcat='4'"));
    ASSERT_EQ(h.recordCount, 1);
    EXPECT_EQ(h.dat[0].X_no, 0);
    EXPECT_FALSE(h.dat[0].date1.isValid());
    ASSERT_FALSE(h.insertDataP(QStringLiteral("Dcat,X_no,price1,X_profit"), {4, 7, 1000.0, 300.0}));
    ASSERT_FALSE(h.insertDataP(QStringLiteral("Dcat,X_no,price1,X_profit"), {4, 9, 500.0, 100.0}));
    h.searchData(QStringLiteral("sum(price1),sum(X_Profit),count(U_CODE)"), QStringLiteral("where Dcat='4'"));
    EXPECT_EQ(h.dat[0].price1, 1500.0);
    EXPECT_EQ(h.dat[0].X_profit, 400.0);
    EXPECT_EQ(h.dat[0].U_CODE, 2);
    // Columns a kind never writes are NULL and read as nothing.
    h.searchData(QString(), QStringLiteral("where X_no='9'"));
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
        ASSERT_FALSE(p.insertDataP(QStringLiteral("prodU_CODE,total"), {1, total}));
    p.searchData(QStringLiteral("total,sum(total)"), QStringLiteral("where prodU_CODE='1'"));
    EXPECT_EQ(p.dat[0].total, 13);
}

TALVEX_BOTH_ENGINES(RecordTest);

}  // namespace
