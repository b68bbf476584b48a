// Grouped sums of slips on a generated company against plain statements of the same
// sums, and the multi-month run through the scratch table.
#include <QSet>
#include <gtest/gtest.h>

#include <QHash>

#include <atomic>

#include "data/MSTprintTEMP.h"
#include "data/SlipSums.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAnoLockWait.h"
#include "testsupport/AtOnce.h"
#include "testsupport/GeneratedCompanyTest.h"
#include "testsupport/QueryPlan.h"

namespace {

using C = QUBRAcolumn;

const QUBRAmonthColumns kYear(202501, 12);

bool isSale(const SlipKindTraits& t) {
    return t.kind == SlipKind::Sale;
}

// The sums of a plain grouped statement by its first columns joined with TAB: the last
// column's sum per key.
QHash<QString, QUBRAcurrency> plainSums(const QString& sql, const QVariantList& values) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
    EXPECT_TRUE(rs.ok()) << sql.toStdString();
    QHash<QString, QUBRAcurrency> sums;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QStringList key;
        for (int c = 0; c + 1 < rs.columnCount(); ++c)
            key << QString::number(QUBRAfield(rs.row(r)[c], rs.localFile()).IntegerValue());
        sums[key.join(u'\t')] = QUBRAcurrency::fromDouble(
            QUBRAfield(rs.row(r)[rs.columnCount() - 1], rs.localFile()).DoubleValue());
    }
    return sums;
}

QVariantList yearValues() {
    return {storedValue(SlipKind::Sale), QUBRAformat::date(kYear.from(), u"yyyy-MM-dd"),
            QUBRAformat::date(kYear.until(), u"yyyy-MM-dd")};
}

qint64 productCount() {
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLprod")).IdxField(1).IntegerValue();
}

// The sales of the year by product and customer, the products in category order.
SlipSums productsByCustomer() {
    SlipSums sums(SlipSumRows::Lines, isSale);
    sums.master(u"TBLprod", u"TBLmeisai.prodU_CODE")
        .masterJoin(u"left join TBLcatProd on TBLcatProd.U_CODE=TBLprod.PcatU_CODE")
        .masterColumn(C::shown(u"cat", u"分類").from(u"TBLprod.PcatU_CODE").whole())
        .masterColumn(C::shown(u"prodU_CODE", u"商品").from(u"TBLprod.U_CODE").whole())
        .masterColumn(C::shown(u"prodCatNAME", u"分類名").from(u"TBLcatProd.name"))
        .key(C::shown(u"cust", u"得意先").from(u"TBLmeisai.custU_CODE").whole())
        .measure(
            C::shown(u"price", u"金額").from(u"TBLmeisai.prodPrice").amount(QUBRAformat::kWhole).counted())
        .measure(
            C::shown(u"count", u"数量").from(u"TBLmeisai.prodCount").amount(QUBRAformat::kWhole).counted())
        .period(kYear.from(), kYear.until())
        .orderBy(u"TBLprod.PcatU_CODE,TBLprod.U_CODE");
    return sums;
}

SlipSums productMonths() {
    return SlipSums::productMonths(isSale, kYear);
}

class SlipSumsTest : public GeneratedCompanyTest {
protected:
    void SetUp() override {
        GeneratedCompanyTest::SetUp();
        MSTprintTEMP().checkTable();
        // A product that never sold, in a category of its own.
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLprod(name,PcatU_CODE) values('売れない品',999999)")));
        unsold_ = QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from TBLprod"))
                      .IdxField(1)
                      .IntegerValue();
    }
    void TearDown() override {
        MSTprintTEMP::setWhileLockedForTesting({});
        GeneratedCompanyTest::TearDown();
    }

    qint64 unsold_ = 0;
};

// Sums by product and customer: summed by product and by category they are the plain
// sums of the lines, and every product is there, the one that never sold with 0.
TEST_P(SlipSumsTest, ProductSumsEqualThePlainSumsAndKeepEveryProduct) {
    bool ok = false;
    const QUBRAresultTable t = productsByCustomer().run(&ok);
    ASSERT_TRUE(ok);
    const int cat = t.columnIndex(u"cat"), prod = t.columnIndex(u"prodU_CODE"),
              price = t.columnIndex(u"price"), count = t.columnIndex(u"count");
    const QString lines = QStringLiteral(
        " from TBLmeisai m join TBLprod p on p.U_CODE=m.prodU_CODE where m.X_Dcat=? and m.X_Ddate>=? and "
        "m.X_Ddate<? group by ");
    const auto byProduct = plainSums(
        QStringLiteral("select m.prodU_CODE,sum(m.prodPrice)") + lines + QStringLiteral("m.prodU_CODE"),
        yearValues());
    const auto countByProduct = plainSums(
        QStringLiteral("select m.prodU_CODE,sum(m.prodCount)") + lines + QStringLiteral("m.prodU_CODE"),
        yearValues());
    const auto byCategory = plainSums(
        QStringLiteral("select p.PcatU_CODE,sum(m.prodPrice)") + lines + QStringLiteral("p.PcatU_CODE"),
        yearValues());
    ASSERT_GT(byProduct.size(), 10);

    QHash<QString, QUBRAcurrency> prices, counts, categories;
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString p = QString::number(t.row(r)[prod].toLongLong());
        const QString c = QString::number(t.row(r)[cat].toLongLong());
        prices[p] += t.amount(t.row(r), price);
        counts[p] += t.amount(t.row(r), count);
        categories[c] += t.amount(t.row(r), price);
    }
    EXPECT_EQ(prices.size(), productCount());
    for (auto it = prices.cbegin(); it != prices.cend(); ++it) {
        EXPECT_EQ(it.value(), byProduct.value(it.key())) << it.key().toStdString();
        EXPECT_EQ(counts.value(it.key()), countByProduct.value(it.key())) << it.key().toStdString();
    }
    EXPECT_TRUE(prices.contains(QString::number(unsold_)));
    EXPECT_EQ(prices.value(QString::number(unsold_)), QUBRAcurrency());
    EXPECT_GT(categories.size(), 1);
    for (auto it = categories.cbegin(); it != categories.cend(); ++it)
        EXPECT_EQ(it.value(), byCategory.value(it.key())) << it.key().toStdString();
    QUBRAcurrency all;
    for (const QUBRAcurrency& s : byProduct) all += s;
    EXPECT_EQ(t.sum(price), all);
}

// The other statistics' shapes: sums of headers by customer, and of lines by product
// category through the line's product, with a condition on the rows and on the master.
TEST_P(SlipSumsTest, HeadersAndCategoriesSumAsTheirPlainStatements) {
    struct Case {
        const char* what;
        SlipSums sums;
        QString plain;
        QVariantList values;
    };
    const qint64 branch = 1;
    std::vector<Case> cases;
    cases.push_back(
        {"customers",
         SlipSums(SlipSumRows::Heads, isSale)
             .master(u"TBLcust", u"TBLhead.cust1U_CODE")
             .masterColumn(C::shown(u"code", u"得意先").from(u"TBLcust.U_CODE").whole())
             .measure(C::shown(u"sum", u"売上").from(u"TBLhead.price1"))
             .period(kYear.from(), kYear.until()),
         QStringLiteral("select cust1U_CODE,sum(price1) from TBLhead where Dcat=? and date1>=? and "
                        "date1<? group by cust1U_CODE"),
         yearValues()});
    cases.push_back(
        {"categories of one branch",
         SlipSums(SlipSumRows::Lines, isSale)
             .master(u"TBLcatProd", u"P.PcatU_CODE")
             .rowJoin(u"join TBLprod P on P.U_CODE=TBLmeisai.prodU_CODE")
             .masterColumn(C::shown(u"code", u"分類").from(u"TBLcatProd.U_CODE").whole())
             .measure(C::shown(u"sum", u"粗利").from(u"TBLmeisai.X_profit"))
             .where(u"TBLmeisai.shitenU_CODE=?", {branch})
             .whereMaster(u"TBLcatProd.U_CODE>?", {1})
             .period(kYear.from(), kYear.until()),
         QStringLiteral("select p.PcatU_CODE,sum(m.X_profit) from TBLmeisai m join TBLprod p on "
                        "p.U_CODE=m.prodU_CODE where m.X_Dcat=? and m.X_Ddate>=? and m.X_Ddate<? and "
                        "m.shitenU_CODE=? and p.PcatU_CODE>1 group by p.PcatU_CODE"),
         yearValues() << branch});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        const QUBRAresultTable t = c.sums.run(&ok);
        ASSERT_TRUE(ok);
        const auto plain = plainSums(c.plain, c.values);
        int summed = 0;
        for (int r = 0; r < t.rowCount(); ++r) {
            const QString key = QString::number(t.row(r)[0].toLongLong());
            EXPECT_EQ(t.amount(t.row(r), 1), plain.value(key)) << key.toStdString();
            if (plain.contains(key)) ++summed;
        }
        EXPECT_EQ(summed, plain.size());
        EXPECT_GT(summed, 1);
    }
}

// A twelve-month run: every product once, in the asked order, each month and the
// year equal to the plain sums of the month's lines.
TEST_P(SlipSumsTest, TwelveMonthRunReadsBackEveryProductWithItsMonths) {
    MSTprintTEMP scratch;
    ASSERT_DONE(productMonths().monthRun(scratch, u"prodU_CODE desc"));
    ASSERT_EQ(scratch.recordCount, productCount());
    const auto byMonth = plainSums(
        QStringLiteral("select prodU_CODE,") + QUBRAmonthColumns::monthOf(QStringLiteral("X_Ddate")) +
            QStringLiteral(
                ",sum(X_profit) from TBLmeisai where X_Dcat=? and X_Ddate>=? and X_Ddate<? group by "
                "prodU_CODE,") +
            QUBRAmonthColumns::monthOf(QStringLiteral("X_Ddate")),
        yearValues());
    using Month = QUBRAcurrency DMSTprintTEMP::*;
    const Month profit[] = {&DMSTprintTEMP::profit01, &DMSTprintTEMP::profit02, &DMSTprintTEMP::profit03,
                            &DMSTprintTEMP::profit04, &DMSTprintTEMP::profit05, &DMSTprintTEMP::profit06,
                            &DMSTprintTEMP::profit07, &DMSTprintTEMP::profit08, &DMSTprintTEMP::profit09,
                            &DMSTprintTEMP::profit10, &DMSTprintTEMP::profit11, &DMSTprintTEMP::profit12};
    int found = 0;
    for (int i = 0; i < scratch.recordCount; ++i) {
        const DMSTprintTEMP& row = scratch.dat[i];
        if (i) {
            EXPECT_LT(row.prodU_CODE, scratch.dat[i - 1].prodU_CODE);
        }
        QUBRAcurrency year;
        for (int m = 0; m < 12; ++m) {
            const QString key = QString::number(row.prodU_CODE) + u'\t' + QString::number(kYear.ymAt(m));
            EXPECT_EQ(row.*profit[m], byMonth.value(key)) << key.toStdString();
            found += byMonth.contains(key);
            year += row.*profit[m];
        }
        EXPECT_EQ(row.profit13, year);
        if (row.prodU_CODE == unsold_) {
            EXPECT_EQ(row.prodNAME, QStringLiteral("売れない品"));
            EXPECT_EQ(row.price13, QUBRAcurrency());
        }
    }
    EXPECT_EQ(found, byMonth.size());
}

// The table holds the rows as they came back, keyed from 1 in the order written; a fill
// that fails leaves the rows of the run before (the emptying goes back with it).
TEST_P(SlipSumsTest, TheTableHoldsTheRunAndAFailedFillKeepsTheRunBefore) {
    MSTprintTEMP scratch;
    ASSERT_DONE(productMonths().monthRun(scratch, u"price13 desc,U_CODE"));
    const QUBRArecordSet stored = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,prodU_CODE,prodNAME from TBLprintTEMP order by price13 desc,U_CODE"));
    ASSERT_EQ(stored.RecordCount(), scratch.recordCount);
    QSet<int> keys;
    for (int i = 0; i < scratch.recordCount; ++i) {
        EXPECT_EQ(stored.row(i)[0].toInt(), scratch.dat[i].U_CODE);
        EXPECT_EQ(stored.row(i)[1].toInt(), scratch.dat[i].prodU_CODE);
        EXPECT_EQ(stored.row(i)[2].toString(), scratch.dat[i].prodNAME);
        if (i) {
            EXPECT_GE(scratch.dat[i - 1].price13, scratch.dat[i].price13);
        }
        keys.insert(scratch.dat[i].U_CODE);
    }
    EXPECT_EQ(keys.size(), scratch.recordCount);
    EXPECT_TRUE(keys.contains(1) && keys.contains(scratch.recordCount));

    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLprintTEMP"));
    MSTprintTEMP again;
    {
        QUBRAsilenceErrors quiet;
        EXPECT_TRUE(productMonths().monthRun(again, u"U_CODE").failed());
    }
    EXPECT_EQ(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLprintTEMP")).IdxField(1).IntegerValue(),
        scratch.recordCount);
}

// The grouped lines are read once and the products joined to them by key: the server
// groups no lines again for each product (a lateral derived table), and the local file
// scans the grouped lines once rather than once a product.
TEST_P(SlipSumsTest, TheGroupedLinesAreReadOnce) {
    for (const QUBRAstatement& s : {productsByCustomer().statement(), productMonths().statement()}) {
        SCOPED_TRACE(s.sql.toStdString());
        if (!server()) {
            const QStringList plan = queryPlan(s, false);
            EXPECT_EQ(plan.count(QStringLiteral("SCAN G")), 1) << plan.join(u'\n').toStdString();
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH TBLprod USING INTEGER PRIMARY KEY (rowid=?)")))
                << plan.join(u'\n').toStdString();
            continue;
        }
        const QUBRArecordSet plan = QUBRA_SYS_DBsqlSelectP(QStringLiteral("explain ") + s.sql, s.values);
        ASSERT_TRUE(plan.ok());
        const int type = plan.columnIndex(QStringLiteral("select_type"));
        int derived = 0;
        for (int r = 0; r < plan.RecordCount(); ++r) {
            const QString step = QUBRAfield(plan.row(r)[type], false).StringValue();
            EXPECT_NE(step, QStringLiteral("LATERAL DERIVED"));
            derived += step == QStringLiteral("DERIVED");
        }
        EXPECT_EQ(derived, 1);
    }
}

TALVEX_BOTH_ENGINES(SlipSumsTest);

using SlipSumsServerTest = SlipSumsTest;

// A workstation saves a slip while a run holds its lock: the save needs no lock the
// run holds (it would fail at once here rather than wait).
TEST_P(SlipSumsServerTest, ASlipSavedDuringARunDoesNotWaitForIt) {
    std::atomic<bool> saved{false}, ran{false};
    MSTprintTEMP::setWhileLockedForTesting([&] {
        ran = true;
        runAtOnce({[&] {
            // The workstation's own connection, told not to wait for any lock.
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1"));
            QUBRAnoLockWait noWait;
            QUBRAsilenceErrors quiet;
            QUBRAtransaction slip({QStringLiteral("TBLhead"), QStringLiteral("TBLmeisai"),
                                   QStringLiteral("TBLcust"), QStringLiteral("TBLprod")});
            if (!slip.started()) return;
            if (QUBRA_SYS_DBsqlExecute(
                    QStringLiteral("insert into TBLhead(Dcat,date1) values(4,'2025-03-01')"))
                    .failed())
                return;
            if (QUBRA_SYS_DBsqlExecute(
                    QStringLiteral("insert into TBLmeisai(X_Dcat,X_Ddate,prodU_CODE,prodPrice) "
                                   "values(4,'2025-03-01',1,100)"))
                    .failed())
                return;
            saved = slip.commit().ok();
        }});
    });
    MSTprintTEMP scratch;
    ASSERT_DONE(productMonths().monthRun(scratch, u"prodU_CODE"));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(saved);
}

INSTANTIATE_TEST_SUITE_P(Server, SlipSumsServerTest, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
