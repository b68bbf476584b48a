// The lists read through the indexes declared for them, on both engines: the plan the
// engine makes for each list's own statement names the index.
#include <gtest/gtest.h>

#include "data/MSTprice.h"
#include "controls/ProdLookupQuery.h"
#include "slips/OrderLookupQuery.h"
#include "controls/SlipHistoryQuery.h"
#include "slips/SlipListQuery.h"
#include "slips/SlipTransferQuery.h"
#include "slips/tests/SlipTest.h"
#include "testsupport/QueryPlan.h"

namespace {

class ListPlans : public SlipTest {
protected:
    // Two years of slips of every kind with their lines and some own prices: enough rows
    // for the server to weigh its indexes as it would in a real company.
    void SetUp() override {
        SlipTest::SetUp();
        MSTprice().checkTable();
        QUBRAtransaction tx;
        QUBRApreparedStatement slip(QStringLiteral(
            "insert into TBLhead (Dcat,date1,cust1U_CODE,X_Dno,X_FLGinvalidData,FLGtimeOut,X_SearchStr) "
            "values(?,?,?,?,?,?,?)"));
        QUBRApreparedStatement line(QStringLiteral(
            "insert into TBLmeisai (U_U_CODE,X_Dcat,X_Ddate,custU_CODE,prodU_CODE,no,X_searchStr) "
            "values(?,?,?,?,?,?,?)"));
        QUBRApreparedStatement price(
            QStringLiteral("insert into TBLprice (U_CODEc,U_CODEp,price,DATEmodify) values(?,?,?,?)"));
        const QDate first(2024, 4, 1);
        for (int i = 1; i <= kSlips; ++i) {
            const int kind = 1 + i % 7;
            const QString date = first.addDays(i % 730).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
            ASSERT_DONE(slip.exec({QString::number(kind), date, 1 + i % kCustomers, QString::number(i),
                                   i % 500 == 0, i % 3 == 0, QStringLiteral("ｼｮｳｼﾞ")}));
            const qint64 code = slip.lastInsertId();
            for (int n = 1; n <= 2; ++n)
                ASSERT_DONE(line.exec({code, QString::number(kind), date, 1 + i % kCustomers,
                                       1 + (i * 7 + n) % kProducts, n, QStringLiteral("ﾀﾅ")}));
        }
        for (int i = 0; i < 600; ++i)
            ASSERT_DONE(price.exec(
                {1 + i % kCustomers, 1 + i % kProducts, 100 + i, QStringLiteral("2025-01-01 00:00:00")}));
        ASSERT_DONE(tx.commit());
        // The server's statistics as its background update would leave them.
        if (server()) {
            ASSERT_TRUE(
                QUBRA_SYS_DBsqlSelect(QStringLiteral("analyze table TBLhead,TBLmeisai,TBLprice")).ok());
        }
    }

    void expectReads(const QUBRAstatement& s, const char* table, const char* index) {
        const QStringList plan = queryPlan(s, server());
        EXPECT_TRUE(readsThrough(plan, QString::fromLatin1(table), QString::fromLatin1(index), server()))
            << table << " through " << index << " in\n"
            << plan.join(u'\n').toStdString() << "\nof " << s.sql.toStdString();
    }

    static constexpr int kSlips = 2100;
    static constexpr int kCustomers = 60;
    static constexpr int kProducts = 120;
};

TEST_P(ListPlans, TheSlipListReadsAKindsMonthAndItsInvalidSlipsByIndex) {
    const QVector<QUBRAstatement> month = SlipListQuery::statements(
        4, QStringLiteral("2025-06-30"), QStringLiteral("2025-06-01"), 0, QString());
    ASSERT_EQ(month.size(), 2);
    expectReads(month[0], "TBLhead", "IDX_HEAD_DCAT_INVALID");
    expectReads(month[1], "TBLhead", "IDX_HEAD_DCAT_DATE1");
    // A search through the lines: the slips of the range, then their lines.
    const QVector<QUBRAstatement> search = SlipListQuery::statements(
        4, QStringLiteral("2025-06-30"), QStringLiteral("2025-06-01"), 0, QStringLiteral("たな"));
    expectReads(search[1], "TBLhead", "IDX_HEAD_DCAT_DATE1");
    expectReads(search[1], "TBLmeisai", "IDX_U_U_CODE");
}

TEST_P(ListPlans, TheHistoryAndTheProductsLinesReadTheirLinesByIndex) {
    expectReads(SlipHistoryQuery::statement(7, QString(), false, 4, 0), "TBLmeisai", "IDX_MEISAI_CUST_DCAT");
    expectReads(SlipHistoryQuery::statement(7, QStringLiteral("たな"), false, 6, 0), "TBLmeisai",
                "IDX_MEISAI_CUST_DCAT");
    // A product's sales and purchase lines in date order, as the product's ledger reads them.
    expectReads({QStringLiteral("select * from TBLmeisai where prodU_CODE=? and X_Dcat in ('4','6') "
                                "order by X_Ddate,U_CODE"),
                 {5}},
                "TBLmeisai", "IDX_MEISAI_PROD_DATE");
}

TEST_P(ListPlans, TheLookUpsAndTransferListsReadByIndex) {
    expectReads(OrderLookupQuery::statement(QString()), "TBLhead", "IDX_HEAD_DCAT_DATE1");
    expectReads(OrderLookupQuery::statement(QStringLiteral("ｼｮｳｼﾞ")), "TBLhead", "IDX_HEAD_DCAT_DATE1");
    // The customer's own price of every product found.
    expectReads(ProdLookupQuery::ownPricesStatement(3), "TBLprice", "IDX_PRICE_CUST_PROD");
    // The open slips of the stage before, and their lines.
    expectReads(SlipTransferQuery::linesStatement(6), "TBLmeisai", "IDX_U_U_CODE");
    const QStringList slips = queryPlan(SlipTransferQuery::slipsStatement(4), server());
    EXPECT_TRUE(
        readsThrough(slips, QStringLiteral("TBLhead"), QStringLiteral("IDX_HEAD_DCAT"), server()) ||
        readsThrough(slips, QStringLiteral("TBLhead"), QStringLiteral("IDX_HEAD_DCAT_DATE1"), server()))
        << slips.join(u'\n').toStdString();
}

}  // namespace

TALVEX_BOTH_ENGINES(ListPlans);
