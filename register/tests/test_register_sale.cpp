// A register sale booked as a sales slip and the receipt that pays it, one unit on both
// engines: numbering per kind and year, lines with their profit and the register's tax
// rule, ledger marks, the receipt's money lines and its link, texts stored exactly, and
// nothing stored (and no number used) when a product is gone or a write is refused.
#include <QMap>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstampClock.h"
#include "register/RegisterPeriodStore.h"
#include "register/RegisterReportPeriod.h"
#include "register/RegisterSaleWriter.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/AtOnce.h"
#include "testsupport/DialogScript.h"
#include "testsupport/SilentAtCommit.h"
#include "testsupport/ZoneScopes.h"

namespace {

const QString kHostile = QStringLiteral("O'Brien 'x \\ 𠮷");

class RegisterSale : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLshiten(no,name,FLGclose) values('2','駅前店',false)")));
        staff = addStaff(QStringLiteral("佐藤"), 2);
        cust = addCust(kHostile, staff, 0);
        discount = addProd({QStringLiteral("値引"), 0, 0});
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.POScustU_CODE = cust;
        s.POSnebikiProdU_CODE = discount;
        s.POSincomeCat1 = 1;
        s.POSincomeCat2 = 2;
        s.POSincomeCat3 = 3;
    }
    RegisterTender tender(qint64 a, qint64 b = 0, qint64 c = 0) const {
        RegisterTender t;
        t.amount = {
            QUBRAcurrency::fromWhole(a), QUBRAcurrency::fromWhole(b), QUBRAcurrency::fromWhole(c), {}};
        t.category = {1, 2, 3, 0};
        return t;
    }
    RegisterSaleWriter::Result book(const RegisterBasket& basket, const RegisterTender& t,
                                    double rate = -1) const {
        RegisterHandOver h = RegisterSaleWriter::handOver(app_->MSTdefParam->dat[0], QUBRAtoday());
        if (rate >= 0) h.taxRate = rate;
        return RegisterSaleWriter::book(h, basket, t, discount, QUBRAtoday());
    }
    static QString mark(const QString& table, int code) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_updateDate from ") + table + QStringLiteral(" where U_CODE=?"), {code});
        return rs.RecordCount() == 1 ? QUBRAfield(rs.row(0)[0], rs.localFile()).DateXvalue().left(10)
                                     : QString();
    }
    // Last year's sale and this year's receipt, written elsewhere.
    void seedNumbers() {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLhead(Dcat,X_no,X_Dno,DATEcreate,DATEmodify) "
                           "values('4','7','25-00007','2025-12-31 23:59:59','2025-12-31 23:59:59')")));
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLhead(Dcat,X_no,X_Dno,DATEcreate,DATEmodify) "
                           "values('5','3','26-00003','2026-01-01 00:00:00','2026-01-01 00:00:00')")));
    }

    int staff = 0, cust = 0, discount = 0;
};

// Nineteen products (the first counted twice), a 10 % discount and three tenders: the
// sale and its receipt are numbered in their kinds' sequences of the year, every line
// is written with its profit and final number, the receipt carries the tenders and the
// change and points at its sale, and the customer's and products' ledgers are marked.
TEST_P(RegisterSale, ATwentyRowSaleWithItsReceiptIsBookedAsOneUnit) {
    seedNumbers();
    RegisterBasket basket;
    QVector<int> prods;
    for (int i = 0; i < 19; ++i) {
        prods << addProd({i == 0 ? kHostile : QStringLiteral("品%1").arg(i), 100.0 * (i + 1), 60.0 * (i + 1),
                          0, 0, QStringLiteral("K-%1").arg(i), 1});
        ASSERT_TRUE(basket.addData(prods[i], i == 0 ? kHostile : QStringLiteral("品%1").arg(i), 100 * (i + 1),
                                   {}, false));
    }
    ASSERT_TRUE(basket.addData(prods[0], kHostile, 100, {}, false));
    ASSERT_TRUE(basket.addData(discount, QStringLiteral("値引き（10 %)"), 0,
                               QUBRAcurrency::fromText(QStringLiteral("0.1")), true));
    ASSERT_EQ(basket.count(), 20);
    EXPECT_EQ(basket.totalPrice(), QUBRAcurrency::fromWhole(19100 - 1910));

    const RegisterSaleWriter::Result done = book(basket, tender(10000, 5000, 3000));
    ASSERT_DONE(done);
    EXPECT_EQ(done.saleDno, QStringLiteral("26-00001"));
    EXPECT_EQ(done.receiptDno, QStringLiteral("26-00004"));

    EXPECT_EQ(
        rows(QStringLiteral("select Dcat,FLGuniqueIP,cust1U_CODE,cust1Name,cust2U_CODE,cust2Name,date1,date3,"
                            "staff1U_CODE,staff3U_CODE,price1,price2,price3,taxCalc,taxRise,taxRate,X_no,"
                            "X_profit,X_shitenU_CODE,X_FLGinvalidData from TBLhead where U_CODE=?"),
             {done.saleU_CODE}),
        (QVector<QStringList>{{"4",
                               "true",
                               QString::number(cust),
                               kHostile,
                               QString::number(cust),
                               kHostile,
                               "2026-11-10 00:00:00",
                               "2026-11-10 00:00:00",
                               QString::number(staff),
                               QString::number(staff),
                               "17190",
                               "0",
                               "17190",
                               "0",
                               "3",
                               "0.1",
                               "1",
                               QString::number(7640 - 1910),
                               "2",
                               "false"}}));
    const QVector<QStringList> lines = rows(
        QStringLiteral("select no,prodU_CODE,prodKataban,prodName,prodTanka,prodCount,prodPrice,prodGenka,"
                       "X_profit,prodUnit,FLGlastMeisai,X_Dno from TBLmeisai where U_U_CODE=? order by no"),
        {done.saleU_CODE});
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], (QStringList{"1", QString::number(prods[0]), "K-0", kHostile, "100", "2", "200", "60",
                                     "80", "1", "false", "26-00001"}));
    EXPECT_EQ(lines[18], (QStringList{"19", QString::number(prods[18]), "K-18", "品18", "1900", "1", "1900",
                                      "1140", "760", "1", "false", "26-00001"}));
    EXPECT_EQ(lines[19], (QStringList{"20", QString::number(discount), "", "値引き（10 %)", "-1910", "1",
                                      "-1910", "0", "-1910", "0", "true", "26-00001"}));

    EXPECT_EQ(
        rows(QStringLiteral("select Dcat,uniqueIPu_code,cust1Name,staff1U_CODE,staff3U_CODE,price1,price3,"
                            "X_no,X_shitenU_CODE from TBLhead where U_CODE=?"),
             {done.receiptU_CODE}),
        (QVector<QStringList>{{"5", QString::number(done.saleU_CODE), kHostile, "0", QString::number(staff),
                               "17190", "17190", "4", "2"}}));
    EXPECT_EQ(rows(QStringLiteral("select no,prodU_CODE,prodName,prodTanka,prodCount,prodPrice,FLGlastMeisai "
                                  "from TBLmeisai where U_U_CODE=? order by no"),
                   {done.receiptU_CODE}),
              (QVector<QStringList>{{"1", "1", "現金", "10000", "1", "10000", "false"},
                                    {"2", "2", "小切手", "5000", "1", "5000", "false"},
                                    {"3", "3", "振込", "3000", "1", "3000", "false"},
                                    {"4", "1", "現金", "-810", "1", "-810", "true"}}));
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), cust), QStringLiteral("2026-11-10"));
    for (int p : {prods[0], prods[18], discount}) EXPECT_EQ(mark(QStringLiteral("TBLprod"), p), "2026-11-10");
}

// Each line's profit is a whole number and the slip's the sum of those; a line's search
// key is the product's own name, without its model number or the basket's price note.
TEST_P(RegisterSale, LineProfitsAreWholeAndKeysNameTheProduct) {
    const int apple = addProd({QStringLiteral("ﾘﾝｺﾞ"), 200, 123.4, 0, 0, QStringLiteral("KAT77")});
    const int half1 = addProd({QStringLiteral("半A"), 1, 0.5});
    const int half2 = addProd({QStringLiteral("半B"), 1, 0.5});
    RegisterBasket basket;
    ASSERT_TRUE(basket.addData(apple, QStringLiteral("ﾘﾝｺﾞ"), 200, {}, false));
    basket.setUnitPrice(0, QUBRAcurrency::fromWhole(250));
    basket.setQuantity(0, QUBRAcurrency::fromWhole(3));
    ASSERT_TRUE(basket.addData(half1, QStringLiteral("半A"), 1, {}, false));
    ASSERT_TRUE(basket.addData(half2, QStringLiteral("半B"), 1, {}, false));
    basket.calcTotalPrice();
    ASSERT_NE(basket.rows()[0].shownName, QStringLiteral("ﾘﾝｺﾞ"));  // the price note shows

    const RegisterSaleWriter::Result done = book(basket, tender(1000));
    ASSERT_DONE(done);
    // (250 - 123.4) x 3 = 379.8 gives 380; 0.5 gives 1 twice; the slip 382, not 380.8 rounded.
    EXPECT_EQ(
        rows(QStringLiteral("select prodName,X_profit,X_searchStr from TBLmeisai where U_U_CODE=? "
                            "order by no"),
             {done.saleU_CODE}),
        (QVector<QStringList>{{basket.rows()[0].shownName, "380", QUBRAmakeSearchStr(QStringLiteral("ﾘﾝｺﾞ"))},
                              {"半A", "1", QUBRAmakeSearchStr(QStringLiteral("半A"))},
                              {"半B", "1", QUBRAmakeSearchStr(QStringLiteral("半B"))}}));
    EXPECT_EQ(rows(QStringLiteral("select X_profit from TBLhead where U_CODE=?"), {done.saleU_CODE}),
              (QVector<QStringList>{{"382"}}));
}

// The register with a tender window of its own: the workstation's staff member (not the
// customer's) on the first and third staff of both slips, the second left 0, the
// member's branch, and the change line's memo; a member without a staff row gives branch 0.
TEST_P(RegisterSale, TheWorkstationsStaffAndTheChangeMemo) {
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into TBLshiten(no,name,FLGclose) values('3','本店',false)")));
    const int clerk = addStaff(QStringLiteral("田中"), 3);
    const int prod = addProd({QStringLiteral("皿"), 1500, 900});
    RegisterBasket basket;
    ASSERT_TRUE(basket.addData(prod, QStringLiteral("皿"), 1500, {}, false));
    ASSERT_TRUE(basket.addData(prod, QStringLiteral("皿"), 1500, {}, false));
    ASSERT_TRUE(basket.addData(discount, QStringLiteral("値引き（10 %)"), 0,
                               QUBRAcurrency::fromText(QStringLiteral("0.1")), true));
    ASSERT_TRUE(basket.addData(0, QStringLiteral("小計"), 0, {}, true));
    for (const auto& [member, branch] : {std::pair{clerk, 3}, std::pair{999, 0}}) {
        SCOPED_TRACE(member);
        RegisterHandOver h =
            RegisterSaleWriter::handOverAtWorkstation(app_->MSTdefParam->dat[0], QUBRAtoday(), member);
        h.changeMemo = QStringLiteral("おつり");
        const RegisterSaleWriter::Result done =
            RegisterSaleWriter::book(h, basket, tender(3000), discount, QUBRAtoday());
        ASSERT_DONE(done);
        const QString m = QString::number(member), b = QString::number(branch);
        EXPECT_EQ(
            rows(QStringLiteral("select staff1U_CODE,staff2U_CODE,staff3U_CODE,X_shitenU_CODE,price1 from "
                                "TBLhead where U_CODE in (?,?) order by U_CODE"),
                 {done.saleU_CODE, done.receiptU_CODE}),
            (QVector<QStringList>{{m, "0", m, b, "2700"}, {m, "0", m, b, "2700"}}));
        EXPECT_EQ(rows(QStringLiteral("select prodCount,prodTanka,prodPrice from TBLmeisai where U_U_CODE=? "
                                      "order by no"),
                       {done.saleU_CODE}),
                  (QVector<QStringList>{{"2", "1500", "3000"}, {"1", "-300", "-300"}}));
        EXPECT_EQ(
            rows(QStringLiteral("select prodPrice,prodMemo,FLGlastMeisai from TBLmeisai where U_U_CODE=? "
                                "order by no"),
                 {done.receiptU_CODE}),
            (QVector<QStringList>{{"3000", "", "false"}, {"-300", "おつり", "true"}}));
    }
}

// A product of added tax carries the tax of one unit at its list price, rounded by the
// customer's code, whatever the quantity; other products carry none. A tender short of
// the total gives a receipt whose header is the sum of its lines, with no change line.
TEST_P(RegisterSale, AddedTaxIsOneUnitsByTheCustomersRoundingAndAShortReceiptTotalsItsLines) {
    const int added = addProd({QStringLiteral("外税品"), 1234, 1000, 1});
    const int included = addProd({QStringLiteral("内税品"), 500, 0, 0});
    struct Case {
        int rounding;
        const char* tax;
    };
    for (const Case& c : {Case{0, "62"}, Case{1, "61"}, Case{2, "62"}}) {
        SCOPED_TRACE(c.rounding);
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set URtaxCalc=? where U_CODE=?"),
                                            {c.rounding, cust}));
        RegisterBasket basket;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(basket.addData(added, QStringLiteral("外税品"), 1234, {}, false));
        ASSERT_TRUE(basket.addData(included, QStringLiteral("内税品"), 500, {}, false));
        const RegisterSaleWriter::Result done = book(basket, tender(3000), 0.05);
        ASSERT_DONE(done);
        EXPECT_EQ(rows(QStringLiteral("select prodCount,prodPrice,prodTaxU,X_prodPriceForTax,prodTax from "
                                      "TBLmeisai where U_U_CODE=? order by no"),
                       {done.saleU_CODE}),
                  (QVector<QStringList>{{"3", "3702", "1", "1234", c.tax}, {"1", "500", "0", "0", "0"}}));
        EXPECT_EQ(
            rows(QStringLiteral("select price1,price3 from TBLhead where U_CODE=?"), {done.receiptU_CODE}),
            (QVector<QStringList>{{"3000", "3000"}}));
        EXPECT_EQ(
            rows(QStringLiteral("select prodPrice from TBLmeisai where U_U_CODE=?"), {done.receiptU_CODE}),
            (QVector<QStringList>{{"3000"}}));
        EXPECT_EQ(
            rows(QStringLiteral("select price1,taxRate from TBLhead where U_CODE=?"), {done.saleU_CODE}),
            (QVector<QStringList>{{"4202", "0.05"}}));
    }
}

// A product gone from the master, a missing register customer, or a line the database
// refuses: nothing of the sale or its receipt is stored, the user is told once, and the
// next sale takes the number the failed one would have had.
TEST_P(RegisterSale, AGoneProductOrARefusedLineStoresNothingAndUsesNoNumber) {
    const int prod = addProd({QStringLiteral("ねじ"), 300, 100});
    const int gone = addProd({QStringLiteral("消えた品"), 200, 100});
    RegisterBasket basket;
    ASSERT_TRUE(basket.addData(prod, QStringLiteral("ねじ"), 300, {}, false));
    ASSERT_TRUE(basket.addData(gone, QStringLiteral("消えた品"), 200, {}, false));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {gone}));
    const auto nothingStored = [&](const RegisterSaleWriter::Result& r) {
        EXPECT_FAILED(r);
        EXPECT_TRUE(r.reported());
        EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
        EXPECT_EQ(count(QStringLiteral("TBLmeisai")), 0);
        EXPECT_TRUE(mark(QStringLiteral("TBLprod"), prod).startsWith(QLatin1String("1900")) ||
                    mark(QStringLiteral("TBLprod"), prod).isEmpty());
    };
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("商品データが正しく設定されていないため，処理が継続できません。"), 1);
        nothingStored(book(basket, tender(1000)));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("データ異常"));
    }
    basket.removeRow(1);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("顧客データが正しく設定されていないため，処理が継続できません。"), 1);
        RegisterHandOver h = RegisterSaleWriter::handOver(app_->MSTdefParam->dat[0], QUBRAtoday());
        h.custU_CODE = cust + 100;
        nothingStored(RegisterSaleWriter::book(h, basket, tender(1000), discount, QUBRAtoday()));
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLmeisai"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), 1);
        nothingStored(book(basket, tender(1000)));
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
    const RegisterSaleWriter::Result done = book(basket, tender(1000));
    ASSERT_DONE(done);
    EXPECT_EQ(done.saleDno, QStringLiteral("26-00001"));
    EXPECT_EQ(done.receiptDno, QStringLiteral("26-00001"));
}

// The server stops answering just as a booking's COMMIT is sent and carries it out once it
// goes on, after the program has given up waiting: the cashier hears that it is not known;
// 登録 again books nothing more and takes the sale as booked, saying so; a booking after it
// is a sale of its own.
TEST_P(RegisterSale, ABookingWhoseCommitGotNoAnswerIsNeverBookedTwice) {
    if (!server()) GTEST_SKIP() << "the local file has no server to fall silent";
    const int prod = addProd({QStringLiteral("ねじ"), 300, 100});
    RegisterBasket basket;
    ASSERT_TRUE(basket.addData(prod, QStringLiteral("ねじ"), 300, {}, false));
    const RegisterHandOver h = RegisterSaleWriter::handOver(app_->MSTdefParam->dat[0], QUBRAtoday());
    QVector<SlipStore::Written> earlier;
    {
        SilentAtCommit silent;
        DialogScript dialogs;
        dialogs.button(QStringLiteral("ただいまの操作が行われたかどうか分かりません。"), 1);
        silent.goOnAtTheBox(dialogs);
        const RegisterSaleWriter::Result first =
            RegisterSaleWriter::bookOnce(earlier, h, basket, tender(1000), discount, QUBRAtoday());
        EXPECT_TRUE(first.outcomeUnknown());
        EXPECT_TRUE(silent.silentAtTheBox());
        EXPECT_EQ(earlier.size(), 2);
    }
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 2) << "the sale and its receipt, carried out by the server";
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この売上は先ほど登録されていました（伝票番号 26-00001）。"), 1);
        const RegisterSaleWriter::Result again =
            RegisterSaleWriter::bookOnce(earlier, h, basket, tender(1000), discount, QUBRAtoday());
        ASSERT_DONE(again);
        EXPECT_EQ(again.saleDno, QStringLiteral("26-00001"));
        EXPECT_TRUE(earlier.isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 2) << "never booked twice";
    DialogScript none;
    const RegisterSaleWriter::Result next =
        RegisterSaleWriter::bookOnce(earlier, h, basket, tender(1000), discount, QUBRAtoday());
    ASSERT_DONE(next);
    EXPECT_EQ(next.saleDno, QStringLiteral("26-00002"));
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 4);
}

// Two registers booking at once on their own connections: every sale and every receipt
// gets a number of its own, and every receipt points at its own sale.
TEST_P(RegisterSale, TwoRegistersBookingAtOnceGetTheirOwnNumbersAndLinks) {
    constexpr int kSales = 5;
    const int prod = addProd({QStringLiteral("ねじ"), 300, 100});
    RegisterBasket basket;
    ASSERT_TRUE(basket.addData(prod, QStringLiteral("ねじ"), 300, {}, false));
    const RegisterHandOver h = RegisterSaleWriter::handOver(app_->MSTdefParam->dat[0], QUBRAtoday());
    const RegisterTender paid = tender(500);
    std::vector<RegisterSaleWriter::Result> results(2 * kSales);
    std::vector<std::function<void()>> works;
    for (int w = 0; w < 2; ++w)
        works.push_back([&, w] {
            for (int i = 0; i < kSales; ++i)
                results[w * kSales + i] = RegisterSaleWriter::book(h, basket, paid, discount, QUBRAtoday());
        });
    runAtOnce(works);
    QSet<QString> sales, receipts;
    for (const RegisterSaleWriter::Result& r : results) {
        ASSERT_DONE(r);
        sales.insert(r.saleDno);
        receipts.insert(r.receiptDno);
        EXPECT_EQ(
            rows(QStringLiteral("select uniqueIPu_code from TBLhead where U_CODE=?"), {r.receiptU_CODE}),
            (QVector<QStringList>{{QString::number(r.saleU_CODE)}}));
    }
    EXPECT_EQ(sales.size(), 2 * kSales);
    EXPECT_EQ(receipts.size(), 2 * kSales);
    EXPECT_TRUE(sales.contains(QStringLiteral("26-00010")));
}

// 07:10 on New Year's Day 2027 in Tokyo: still 2026 in UTC.
const QDateTime kNewYearsMorning(QDate(2026, 12, 31), QTime(22, 10), Qt::UTC);

// A shop in Tokyo on a server whose global zone is another, at 07:10 on New Year's Day: this
// workstation's clock, and the server's in every session connected from now on, stand there.
class NewYearsMorningInTokyo : public RegisterSale {
protected:
    void SetUp() override {
        RegisterSale::SetUp();
        tokyo_.emplace("Asia/Tokyo");
        QUBRAsetClock({});
        QUBRAsetClockOffset(kNewYearsMorning.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch());
        QUBRAsetExtraSessionStatementsForTesting(
            {QStringLiteral("SET timestamp=%1").arg(kNewYearsMorning.toSecsSinceEpoch())});
        // Last year's series, its last sale booked just before midnight.
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLhead(Dcat,X_no,X_Dno,DATEcreate,DATEmodify) "
                           "values('4','1973','26-01973','2026-12-31 23:50:00','2026-12-31 23:50:00')")));
        prod = addProd({QStringLiteral("福袋"), 3000, 1000});
        ASSERT_TRUE(basket.addData(prod, QStringLiteral("福袋"), 3000, {}, false));
    }
    void TearDown() override {
        QUBRAsetExtraSessionStatementsForTesting({});
        zone_.reset();
        reopen();
        tokyo_.reset();
        RegisterSale::TearDown();
    }
    // The server's global zone, from now on until the test's end.
    void serverZone(const QString& zone) {
        if (!zone_)
            zone_.emplace(zone);
        else
            ASSERT_TRUE(ServerZone::set(zone));
    }
    static QString created(qint32 slip) {
        return rows(QStringLiteral("select DATEcreate from TBLhead where U_CODE=?"), {slip})
            .value(0)
            .value(0);
    }
    std::optional<WorkstationZone> tokyo_;
    std::optional<ServerZone> zone_;
    int prod = 0;
    RegisterBasket basket;
};

// The server in UTC, set so or as its machine's zone: a sale at 07:10 on New Year's Day is
// the first of this year's series, entered at the workstation's time, and in today's
// register report.
TEST_P(NewYearsMorningInTokyo, ASaleIsThisYearsAndTodaysWhateverTheServersZone) {
    for (const char* zone : {"+00:00", "SYSTEM"}) {
        SCOPED_TRACE(zone);
        if (QLatin1String(zone) == QLatin1String("SYSTEM") &&
            ServerZone::systemZone() != QLatin1String("UTC"))
            GTEST_SKIP() << "the server's machine is not in UTC but in "
                         << ServerZone::systemZone().toStdString();
        EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLhead where X_Dno like '27-%'")));
        serverZone(QString::fromLatin1(zone));
        reopen();
        const RegisterSaleWriter::Result sale = book(basket, tender(3000));
        ASSERT_DONE(sale);
        EXPECT_EQ(sale.saleDno, QStringLiteral("27-00001"));
        const QString entered = created(sale.saleU_CODE);
        EXPECT_GE(entered, QStringLiteral("2027-01-01 07:10:00"));
        EXPECT_LT(entered, QStringLiteral("2027-01-01 07:11:00"));
        const RegisterReportPeriod today = RegisterReportPeriod::defaults(
            QUBRAnow(), RegisterPeriodStore::newestSale().value_or(QDateTime()));
        const std::optional<RegisterPeriodCalc::Rows> report =
            RegisterPeriodStore::rows(today.start.sqlText(), today.end.sqlText(), 0, 1);
        ASSERT_TRUE(report);
        EXPECT_TRUE(
            std::any_of(report->sales.begin(), report->sales.end(),
                        [&](const RegisterPeriodCalc::Sale& s) { return s.U_CODE == sale.saleU_CODE; }))
            << today.start.sqlText().toStdString() << " to " << today.end.sqlText().toStdString();
    }
}

// The server's global zone changed while two workstations run: the one connected before
// and the one connected after number the morning's sales in one series, each entered at the
// workstation's time.
TEST_P(NewYearsMorningInTokyo, TheServersZoneChangedUnderRunningWorkstationsLeavesOneSeries) {
    serverZone(QStringLiteral("+09:00"));
    reopen();
    serverZone(QStringLiteral("+00:00"));
    const RegisterSaleWriter::Result here = book(basket, tender(3000));
    RegisterSaleWriter::Result there;
    runAtOnce({[&] { there = book(basket, tender(3000)); }});
    ASSERT_DONE(here);
    ASSERT_DONE(there);
    EXPECT_EQ(here.saleDno, QStringLiteral("27-00001"));
    EXPECT_EQ(there.saleDno, QStringLiteral("27-00002"));
    for (qint32 slip : {here.saleU_CODE, there.saleU_CODE})
        EXPECT_EQ(created(slip).left(16), QStringLiteral("2027-01-01 07:10")) << slip;
}

// This workstation's zone set anew while the program runs (its offset changed, as summer time
// begins or ends): the session already open reads the server's clock in the new one from
// then on, and in the old one again once it is back.
TEST_P(NewYearsMorningInTokyo, AnOpenSessionFollowsTheWorkstationsZoneWhenItsOffsetChanges) {
    serverZone(QStringLiteral("+00:00"));
    reopen();
    const auto serverNow = [] {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select date_format(now(),'%Y-%m-%d %H:%i')"))
            .IdxField(1)
            .StringValue();
    };
    EXPECT_EQ(serverNow(), QStringLiteral("2027-01-01 07:10"));
    {
        const WorkstationZone honolulu("Pacific/Honolulu");
        QTest::qWait(1100);  // the offset is looked at once a second
        EXPECT_EQ(serverNow(), QStringLiteral("2026-12-31 12:10"));
    }
    QTest::qWait(1100);
    EXPECT_EQ(serverNow(), QStringLiteral("2027-01-01 07:10")) << "back in Tokyo";
}

TALVEX_BOTH_ENGINES(RegisterSale);
INSTANTIATE_TEST_SUITE_P(Server, NewYearsMorningInTokyo, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
