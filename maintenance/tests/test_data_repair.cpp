// The data-normalisation jobs on seeded faults, on both engines: each job writes
// its corrected columns and nothing else, and leaves other rows alone.
#include <gtest/gtest.h>

#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "data/MSTschemaSetUp.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "maintenance/DataRepair.h"
#include "maintenance/WrepairData.h"
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "testsupport/CompanyTest.h"
#include "testsupport/ResultAssertions.h"

namespace {

// Each test starts from freshly created tables, seeds faulty rows through the MST classes, runs a
// job and reads the cells back with plain SQL. The rows are found by U_CODE, which counts from 1
// in the order of insertion, so adding a row before the others shifts the keys the checks use.
class DataRepairTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
    }
    // Gives the first column, and just when exactly one row matched. No row, or several, give the
    // text "<no row>", so a wrong key shows up in a text comparison instead of passing for an
    // empty value.
    static QVariant value(const QString& sql, const QVariantList& bound = {}) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, bound);
        return rs.RecordCount() == 1 ? rs.row(0)[0] : QVariant(QStringLiteral("<no row>"));
    }
    static QString text(const QString& sql, const QVariantList& bound = {}) {
        return value(sql, bound).toString();
    }
    // A date may arrive as a QDateTime or as text. The first is brought to the form of the second,
    // and the callers compare with startsWith() so that a fraction after the seconds does no harm.
    static QString dateText(const QString& sql) {
        const QVariant v = value(sql);
        return v.typeId() == QMetaType::QDateTime
                   ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   : v.toString();
    }
};

TEST_P(DataRepairTest, ProductsGetTheirNormalFormAndShiftUpperCasesTheModelNumber) {
    // Product 1 has a fault in each column the job corrects, and an old X_updateDate so that a
    // change of the mark would show. Product 2 has a short name already.
    MSTprod prod;
    ASSERT_DONE(prod.insertDataP(
        QStringLiteral("name,kataban,yomikana,shortName,PcatU_CODE,NoInPCAT,X_updateDate"),
        {QStringLiteral("  Ｏ'Neil, ＩＮＣ　"), QStringLiteral("ａｂ　１ー２"), QStringLiteral("ｵﾆｰﾙ 1"),
         QString(), 99, 123456, QStringLiteral("2020-01-01 00:00:00")}));
    ASSERT_DONE(
        prod.insertDataP(QStringLiteral("name,kataban,shortName,PcatU_CODE,NoInPCAT"),
                         {QStringLiteral("二"), QStringLiteral("xy"), QStringLiteral("元のまま"), 1, 7}));
    ASSERT_DONE(DataRepair::run(DataRepair::Products, false));
    // Full-width letters become half-width and the outer spaces go, but the one inside the name
    // stays. The model number loses its inner space too, and its long vowel mark becomes a hyphen.
    EXPECT_EQ(text(QStringLiteral("select name from TBLprod where U_CODE=1")), QStringLiteral("O'Neil, INC"));
    EXPECT_EQ(text(QStringLiteral("select kataban from TBLprod where U_CODE=1")), QStringLiteral("ab1-2"));
    // The number part keeps the last five digits, so 123456 gives 23456; the category key 99 comes
    // out as 00.
    EXPECT_EQ(text(QStringLiteral("select X_shortProdNum from TBLprod where U_CODE=1")),
              QStringLiteral("00-23456"));
    // An empty short name is made from the name, here without its space; one already filled in is
    // kept, as product 2 shows.
    EXPECT_EQ(text(QStringLiteral("select shortName from TBLprod where U_CODE=1")),
              QStringLiteral("O'Neil,INC"));
    EXPECT_EQ(text(QStringLiteral("select shortName from TBLprod where U_CODE=2")),
              QStringLiteral("元のまま"));
    EXPECT_FALSE(text(QStringLiteral("select X_searchStr from TBLprod where U_CODE=1")).isEmpty());
    // The dirty mark is not touched: the repair starts no ledger pass.
    EXPECT_TRUE(
        dateText(QStringLiteral("select X_updateDate from TBLprod where U_CODE=1")).startsWith("2020-01-01"));
    // The second run works on rows already in normal form: the flag alone turns ab1-2 into AB1-2,
    // which the first run left in lower case.
    ASSERT_DONE(DataRepair::run(DataRepair::Products, true));
    EXPECT_EQ(text(QStringLiteral("select kataban from TBLprod where U_CODE=1")), QStringLiteral("AB1-2"));
}

TEST_P(DataRepairTest, CustomersGetTheirNumberAddressesAndPhoneNumbers) {
    // A branch number of three digits shows which of them reach the customer's number.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLshiten set no=123 where U_CODE=1")));
    MSTcust cust;
    ASSERT_DONE(
        cust.insertDataP(QStringLiteral("name,addTel,add1,shitenU_CODE,NoInShiten,shortName"),
                         {QStringLiteral("　株式会社　テスト "), QStringLiteral("０３ー１２３４ ５６７８"),
                          QStringLiteral("東京都 千代田区"), 1, 42, QString()}));
    // No name fault here: this customer points at branch key 77 to show what a number becomes
    // without a branch number to take.
    ASSERT_DONE(
        cust.insertDataP(QStringLiteral("name,shitenU_CODE,NoInShiten"), {QStringLiteral("x"), 77, 5}));
    ASSERT_DONE(DataRepair::run(DataRepair::Customers, false));
    EXPECT_EQ(text(QStringLiteral("select name from TBLcust where U_CODE=1")),
              QStringLiteral("株式会社 テスト"));
    // The long vowel mark becomes a hyphen and the space is dropped, with no hyphen put in its
    // place. The address loses its space as well, while the name keeps one, made half-width.
    EXPECT_EQ(text(QStringLiteral("select addTel from TBLcust where U_CODE=1")),
              QStringLiteral("03-12345678"));
    EXPECT_EQ(text(QStringLiteral("select add1 from TBLcust where U_CODE=1")),
              QStringLiteral("東京都千代田区"));
    // Twelve digits: the last two of the branch number, then NoInShiten filled with zeros to ten.
    // Branch 123 and 42 give 23 and 0000000042; customer 2 gets 00 for the branch.
    EXPECT_EQ(text(QStringLiteral("select X_number from TBLcust where U_CODE=1")),
              QStringLiteral("230000000042"));
    // The empty short name is filled from the name, with 株式会社 shortened to (株) and the space taken
    // out.
    EXPECT_EQ(text(QStringLiteral("select shortName from TBLcust where U_CODE=1")),
              QStringLiteral("(株)テスト"));
    EXPECT_EQ(text(QStringLiteral("select X_number from TBLcust where U_CODE=2")),
              QStringLiteral("000000000005"));
}

TEST_P(DataRepairTest, SalesAndPurchaseLinesAndSlipHeadsGetTheirDatesAtMidnight) {
    MSTmeisai lines;
    // The lines get keys 1, 2 and 3 in this order, so kinds 4 and 6 are the ones to be corrected
    // and kind 1 is the line that must stay as it is.
    for (int kind : {4, 6, 1})
        ASSERT_DONE(lines.insertDataP(QStringLiteral("X_Dcat,X_Ddate,prodKataban,prodName"),
                                      {kind, QStringLiteral("2009-03-05 14:20:00"), QStringLiteral("K-1"),
                                       QStringLiteral(" ＡＢＣ ")}));
    ASSERT_DONE(lines.insertDataP(QStringLiteral("X_Dcat,prodName"), {4, QStringLiteral("no date")}));
    MSThead heads;
    ASSERT_DONE(heads.insertDataP(QStringLiteral("Dcat,date1"), {5, QStringLiteral("2009-03-05 14:20:00")}));

    ASSERT_DONE(DataRepair::run(DataRepair::SlipLines, false));
    EXPECT_TRUE(dateText(QStringLiteral("select X_Ddate from TBLmeisai where U_CODE=1"))
                    .startsWith("2009-03-05 00:00:00"));
    EXPECT_TRUE(dateText(QStringLiteral("select X_Ddate from TBLmeisai where U_CODE=2"))
                    .startsWith("2009-03-05 00:00:00"));
    EXPECT_TRUE(dateText(QStringLiteral("select X_Ddate from TBLmeisai where U_CODE=3"))
                    .startsWith("2009-03-05 14:20:00"));
    EXPECT_TRUE(dateText(QStringLiteral("select X_Ddate from TBLmeisai where U_CODE=4"))
                    .startsWith("1900-01-01 00:00:00"));
    // The name keeps its form; only the search text follows the normal one.
    EXPECT_EQ(text(QStringLiteral("select prodName from TBLmeisai where U_CODE=1")),
              QStringLiteral(" ＡＢＣ "));
    // Kind 1 was passed over as a whole: it gets no search text, just as it kept its time of day
    // above.
    EXPECT_TRUE(text(QStringLiteral("select X_searchStr from TBLmeisai where U_CODE=3")).isEmpty());
    EXPECT_FALSE(text(QStringLiteral("select X_searchStr from TBLmeisai where U_CODE=1")).isEmpty());
    // The heads are their own job.
    EXPECT_TRUE(dateText(QStringLiteral("select date1 from TBLhead where U_CODE=1"))
                    .startsWith("2009-03-05 14:20:00"));
    ASSERT_DONE(DataRepair::run(DataRepair::SlipHeads, false));
    EXPECT_TRUE(dateText(QStringLiteral("select date1 from TBLhead where U_CODE=1"))
                    .startsWith("2009-03-05 00:00:00"));
    // date2 was not given at insertion, and the job fills it with the same 1900-01-01 as a line
    // without a date.
    EXPECT_TRUE(dateText(QStringLiteral("select date2 from TBLhead where U_CODE=1"))
                    .startsWith("1900-01-01 00:00:00"));
}

TEST_P(DataRepairTest, MoneyLinesWithoutCategoryGetTheFirstWhoseNameBeginsTheSame) {
    // Two categories beginning alike: the lower key is taken, on either engine.
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLcatMoney(U_CODE,name) values(50,'現金A2')")));
    ASSERT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLcatMoney(U_CODE,name) values(40,'現金A1')")));
    // These categories are in the table after SetUp(). Their keys are looked up by name so that
    // the expected values don't depend on the order they were put in.
    const qint64 fee =
        value(QStringLiteral("select U_CODE from TBLcatMoney where name='振込手数料'")).toLongLong();
    const qint64 transfer =
        value(QStringLiteral("select U_CODE from TBLcatMoney where name='振込'")).toLongLong();
    const qint64 cash =
        value(QStringLiteral("select U_CODE from TBLcatMoney where name='現金'")).toLongLong();
    // An expected 0 means the job found no category; -1 means the line is not the job's and its
    // category must still be null.
    struct Line {
        int kind;
        QVariant name;
        QVariant category;
        qint64 expected;
    };
    // The beginning compared is longer than two characters: 現金AZ goes to key 40 (現金A1) and not to
    // 現金, and 振込 does not take 振込手数料. A category already set, 3 in the seventh case, is kept, and
    // kind 4 is left alone.
    const Line cases[] = {
        {5, QStringLiteral("振込手数料"), QVariant(), fee},
        {7, QStringLiteral("振込"), QVariant(), transfer},
        {5, QStringLiteral("現金AZ"), QVariant(), 40},
        {5, QStringLiteral("現金"), QVariant(), cash},
        {5, QVariant(), QVariant(), 0},
        {5, QStringLiteral("不明な区分"), QVariant(), 0},
        {7, QStringLiteral("振込"), 3, 3},
        {4, QStringLiteral("振込"), QVariant(), -1},
    };
    MSTmeisai lines;
    for (const Line& l : cases)
        ASSERT_DONE(
            lines.insertDataP(QStringLiteral("X_Dcat,prodName,prodU_CODE"), {l.kind, l.name, l.category}));
    ASSERT_DONE(DataRepair::run(DataRepair::MoneyLines, false));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        // The lines went in one by one in the order of the cases, so case i has the key i + 1.
        const QVariant v = value(QStringLiteral("select prodU_CODE from TBLmeisai where U_CODE=?"), {i + 1});
        // A null reads as 0 through toLongLong(), so an untouched line has to be told by isNull().
        if (cases[i].expected < 0)
            EXPECT_TRUE(v.isNull());
        else
            EXPECT_EQ(v.toLongLong(), cases[i].expected);
    }
}

TALVEX_BOTH_ENGINES(DataRepairTest);

}  // namespace

namespace {

// Runs the jobs through the window's ticks and buttons, where the fixture above calls
// DataRepair::run() directly.
class RepairWindowTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
    }
};

TEST_P(RepairWindowTest, TheTickedJobsRunAndTheWindowComesBackIdle) {
    MSThead heads;
    ASSERT_DONE(heads.insertDataP(QStringLiteral("Dcat,date1"), {4, QStringLiteral("2009-03-05 14:20:00")}));
    MSTprod prod;
    ASSERT_DONE(
        prod.insertDataP(QStringLiteral("name,kataban"), {QStringLiteral("p"), QStringLiteral("ａｂ")}));
    WrepairData* w = WrepairData::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("データ調整"));
    EXPECT_TRUE(w->PBexec->isEnabled());
    // A job's number is also its row in the list. With the last tick gone the start button must go
    // dead, and one tick brings it back.
    for (int job = 0; job < DataRepair::kJobs; ++job) w->LBlist->setCellCheck(job, 0, false);
    EXPECT_FALSE(w->PBexec->isEnabled());
    w->LBlist->setCellCheck(DataRepair::SlipHeads, 0, true);
    ASSERT_TRUE(w->PBexec->isEnabled());
    w->PBexec->click();
    // The results and the idle state can be checked only after the run has ended; the tick stays
    // for another run.
    w->waitForEnd();
    EXPECT_TRUE(w->STmsg->text().isEmpty());
    EXPECT_TRUE(w->PBcancel->isEnabled());
    EXPECT_TRUE(w->LBlist->CellCheck(DataRepair::SlipHeads, 0));
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select date1 from TBLhead where U_CODE=1"));
    const QVariant d = rs.row(0)[0];
    // In the text form the time starts at index 11, after the ten characters of the date and the
    // separator.
    EXPECT_TRUE((d.typeId() == QMetaType::QDateTime ? d.toDateTime().toString(QStringLiteral("HH:mm:ss"))
                                                    : d.toString().mid(11))
                    .startsWith(QStringLiteral("00:00:00")));
    // The products were not ticked.
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select kataban from TBLprod")).row(0)[0].toString(),
              QStringLiteral("ａｂ"));
    // The same window comes forward while it is open.
    EXPECT_EQ(WrepairData::instance(), w);
    w->PBcancel->click();
    // No event loop runs here to carry out a deferred deletion, so it is handled at once, before
    // the next test asks for the instance. The pointer w must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TALVEX_BOTH_ENGINES(RepairWindowTest);

}  // namespace
