// Products: normal form and numbers before saving, and the copy of a product, which
// takes its key from its own insert and changes nothing when the insert fails.
#include <gtest/gtest.h>

#include <QThread>

#include "data/MSTcatProd.h"
#include "data/MSTprod.h"
#include "data/tests/DataTest.h"

namespace {

class ProductTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        prod.checkTable();
        MSTcatProd categories;
        ASSERT_DONE(categories.checkTable(true));  // no 1 is U_CODE 1, no 99 is U_CODE 2
        ASSERT_DONE(categories.insertDataP(QStringLiteral("no,name"), {123, QStringLiteral("百二十三")}));
    }
    static QVariant column(const QString& select) {
        return QUBRA_SYS_DBsqlSelect(select).IdxField(1).value();
    }
    MSTprod prod;
};

TEST_P(ProductTest, NormalFormAndProductNumbers) {
    struct Case {
        qint32 category;  // U_CODE in TBLcatProd
        qint32 noInCategory;
        const char* longNo;
        const char* shortNo;
    };
    const Case numbers[] = {
        {1, 23, "010000000023", "01-00023"},      {2, 5, "990000000005", "99-00005"},
        {3, 5, "230000000005", "23-00005"},  // category 123 keeps its last two digits
        {1, 1234567, "010001234567", "01-34567"}, {0, 23, "0000000023", "00-00023"},  // no category row
        {9, 23, "0000000023", "00-00023"},        {1, 0, "010000000000", "01-00000"},
    };
    for (const Case& c : numbers) {
        DMSTprod p;
        p.PcatU_CODE = c.category;
        p.NoInPCAT = c.noInCategory;
        p.makeCorrectData();
        EXPECT_EQ(p.X_longProdNum, QLatin1String(c.longNo)) << c.category << ' ' << c.noInCategory;
        EXPECT_EQ(p.X_shortProdNum, QLatin1String(c.shortNo)) << c.category << ' ' << c.noInCategory;
    }

    DMSTprod p;
    p.Name = QStringLiteral("　ＡＢＣ　Ｄ　");
    p.kataban = QStringLiteral("ＡＢ　ー１２");
    p.yomikana = QStringLiteral("エー ビー　シー");
    p.PcatU_CODE = 1;
    p.NoInPCAT = 23;
    p.Memo = QStringLiteral("ＭＥＭＯ");
    p.makeCorrectData();
    EXPECT_EQ(p.Name, QStringLiteral("ABC D"));
    EXPECT_EQ(p.kataban, QStringLiteral("AB-12"));
    EXPECT_EQ(p.yomikana, QStringLiteral("エービーシー"));
    EXPECT_EQ(p.shortName, QStringLiteral("ABCD"));
    EXPECT_EQ(p.X_searchStr, QStringLiteral("ABCD/AB12/ｴﾋｼ/0100023"));
    EXPECT_EQ(p.Memo, QStringLiteral("ＭＥＭＯ"));  // untouched

    // A short name of spaces only is filled; one with text is left exactly as it was.
    for (const QString& blank : {QString(), QStringLiteral("　 ")}) {
        DMSTprod q;
        q.Name = QStringLiteral("ＡＢ Ｃ");
        q.shortName = blank;
        q.makeCorrectData();
        EXPECT_EQ(q.shortName, QStringLiteral("ABC"));
    }
    DMSTprod kept;
    kept.Name = QStringLiteral("名前");
    kept.shortName = QStringLiteral("ＡＢ ");
    kept.makeCorrectData();
    EXPECT_EQ(kept.shortName, QStringLiteral("ＡＢ "));
}

TEST_P(ProductTest, ACopyIsANewLastRowWithTheSameValues) {
    QUBRAsetClock(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    ASSERT_DONE(prod.insertDataP(QStringLiteral("name"), {QStringLiteral("先の商品")}));
    ASSERT_DONE(prod.insertDataP(
        QStringLiteral(
            "FLGbuai,FLGdaichoDSP,FLGdaichoPRT,FLGjyoudai,FLGretire,FLGsyukka,FLGtanaoroshiDSP,"
            "FLGtanaoroshiPRT,kataban,name,yomikana,shortName,memo,unitU_CODE,ZAIKOstartNum,NoInPCAT,"
            "PcatU_CODE,PcatU_CODE2,PcatU_CODE3,PcatU_CODE4,ScustU_CODE,Sprice,StaxRise,Uprice1,Uprice2,"
            "UtaxRise,RKTNcategoryAuto,RKTNcategoryDiff,RKTNflgNotSend,RKTNkataban,RKTNdateFirstSend,"
            "X_longProdNum,X_shortProdNum,X_updateDate,X_updateDateStart,X_searchStr,RKTNkatabanBefore,"
            "RKTNitemCat,RKTNitemCatBefore,FLGnoNEBIKIforPOS"),
        {true,
         false,
         true,
         false,
         true,
         false,
         true,
         false,
         QStringLiteral("AB-1"),
         QStringLiteral("it's, (ok) true\r\nx"),
         QStringLiteral("ends with \\"),
         QStringLiteral("𠮷"),
         QStringLiteral("a<QUBRARET>b<QUBRASQ>c"),
         3,
         -4,
         23,
         1,
         2,
         3,
         4,
         5,
         0.12345,
         1,
         -2.5,
         1500.0,
         2,
         QStringLiteral("cat"),
         QStringLiteral("diff"),
         true,
         QStringLiteral("rk"),
         QStringLiteral("2019-01-01 00:00:00"),
         QStringLiteral("010000000023"),
         QStringLiteral("01-00023"),
         QStringLiteral("1902-01-01 00:00:00"),
         QStringLiteral("2020-01-02 03:00:00"),
         QStringLiteral("AB1"),
         QStringLiteral("before"),
         QStringLiteral("item"),
         QStringLiteral("itemBefore"),
         true}));

    QUBRAsetClock(kNow);
    const QUBRAresult copy = prod.duplicateData(2);
    ASSERT_DONE(copy);
    EXPECT_EQ(copy.key(), 3);

    prod.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(prod.recordCount, 3);
    const DMSTprod& s = prod.dat[1];
    const DMSTprod& c = prod.dat[2];
    EXPECT_EQ(c.U_CODE, 3);
    EXPECT_EQ(c.DATEcreate, kNow);
    EXPECT_EQ(c.DATEmodify, kNow);
    EXPECT_EQ(s.DATEcreate, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    // The same flags, names, numbers and mark; prices to three decimals.
    EXPECT_EQ(std::tuple(c.FLGbuai, c.FLGdaichoDSP, c.FLGdaichoPRT, c.FLGjyoudai, c.FLGretire, c.FLGsyukka,
                         c.FLGtanaoroshiDSP, c.FLGtanaoroshiPRT, c.FLGnoNEBIKIforPOS),
              std::tuple(true, false, true, false, true, false, true, false, true));
    EXPECT_EQ(c.kataban, s.kataban);
    EXPECT_EQ(c.Name, s.Name);
    EXPECT_EQ(c.yomikana, s.yomikana);
    EXPECT_EQ(c.shortName, s.shortName);
    EXPECT_EQ(c.Memo, QStringLiteral("a\rb'c"));  // the stored tokens come back as what they stand for
    EXPECT_EQ(std::tuple(c.unitU_CODE, c.ZAIKOstartNum, c.NoInPCAT, c.PcatU_CODE, c.PcatU_CODE2,
                         c.PcatU_CODE3, c.PcatU_CODE4, c.ScustU_CODE, c.StaxRise, c.UtaxRise),
              std::tuple(3, -4, 23, 1, 2, 3, 4, 5, 1, 2));
    EXPECT_EQ(c.Sprice, 0.123);
    EXPECT_EQ(c.Uprice1, -2.5);
    EXPECT_EQ(c.Uprice2, 1500.0);
    EXPECT_EQ(c.X_longProdNum, s.X_longProdNum);
    EXPECT_EQ(c.X_shortProdNum, s.X_shortProdNum);
    EXPECT_EQ(c.X_searchStr, s.X_searchStr);
    EXPECT_EQ(c.X_updateDate, QDateTime(QDate(1902, 1, 1), QTime(0, 0)));
    // Neither the marketplace columns nor the claim stamp.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select "
        "RKTNcategoryAuto,RKTNcategoryDiff,RKTNflgNotSend,RKTNkataban,RKTNdateFirstSend,X_updateDateStart,"
        "RKTNkatabanBefore,RKTNitemCat,RKTNitemCatBefore from TBLprod where U_CODE='3'"));
    for (int i = 1; i <= rs.columnCount(); ++i) EXPECT_TRUE(rs.IdxField(i).isNull()) << i;

    // A product without a mark gives a copy with the no-date value there.
    EXPECT_EQ(prod.duplicateData(1).key(), 4);
    EXPECT_EQ(column(QStringLiteral("select X_updateDate from TBLprod where U_CODE='4'")).toString().left(10),
              QStringLiteral("1900-01-01"));
}

TEST_P(ProductTest, NoCopyOfAProductThatDoesNotExist) {
    ASSERT_DONE(prod.insertData(QStringLiteral("name"), QStringLiteral("'唯一'")));
    const QUBRAresult none = prod.duplicateData(7);
    EXPECT_FAILED(none);
    EXPECT_EQ(none.key(), 0);
    EXPECT_EQ(column(QStringLiteral("select count(*) from TBLprod")).toInt(), 1);
}

// A copy whose insert the engine refuses is a failure without a key and leaves every
// row as it was; the table is free for the next writer afterwards.
TEST_P(ProductTest, AFailedInsertGivesNoKeyAndChangesNothing) {
    ASSERT_DONE(prod.insertDataP(QStringLiteral("name,NoInPCAT"), {QStringLiteral("一"), 1}));
    ASSERT_DONE(prod.insertDataP(QStringLiteral("name,NoInPCAT"), {QStringLiteral("二"), 2}));
    exec(QStringLiteral("create unique index IDX_TEST_NO on TBLprod(NoInPCAT)"));
    dialogs_->acknowledgeNotices();
    const QString before = backupOf(prod);

    const QUBRAresult refused = prod.duplicateData(2);
    EXPECT_FAILED(refused);
    EXPECT_EQ(refused.key(), 0);
    EXPECT_TRUE(refused.reported());
    EXPECT_TRUE(dialogs_->wasShown(QStringLiteral("DB エラー")));
    EXPECT_EQ(dialogs_->shown().size(), 1);
    EXPECT_EQ(backupOf(prod), before);

    exec(QStringLiteral("drop index IDX_TEST_NO") + (server() ? QStringLiteral(" on TBLprod") : QString()));
    // The server may skip the key the refused insert had taken.
    const QUBRAresult copied = prod.duplicateData(2);
    ASSERT_DONE(copied);
    const qint64 next = copied.key();
    EXPECT_GT(next, 2);
    EXPECT_EQ(column(QStringLiteral("select max(U_CODE) from TBLprod")).toInt(), next);
}

// The user is told of a refused copy only after its lock is gone: while the message
// is up, another workstation can write to the product table, and the message comes
// once.
TEST_P(ProductTest, ARefusedCopyIsToldWithTheTableFreeForOthers) {
    ASSERT_DONE(prod.insertDataP(QStringLiteral("name,NoInPCAT"), {QStringLiteral("一"), 1}));
    exec(QStringLiteral("create unique index IDX_TEST_NO on TBLprod(NoInPCAT)"));
    dialogs_.reset();  // answered here instead
    int told = 0;
    bool otherInTime = false;
    bool otherWrote = false;
    QThread* other = nullptr;
    QUBRAseam::setScript([&](const QUBRAdialogRequest& request) {
        ++told;
        EXPECT_TRUE(request.title.contains(QStringLiteral("DB エラー"))) << request.text.toStdString();
        if (!other) {
            other = QThread::create([&otherWrote] {
                QUBRAsilenceErrors quiet;
                otherWrote =
                    MSTprod().insertDataP(QStringLiteral("name,NoInPCAT"), {QStringLiteral("他"), 2}).ok();
            });
            other->start();
            otherInTime = other->wait(5000);
        }
        return QUBRAdialogAnswer{};
    });
    const QUBRAresult refused = prod.duplicateData(1);
    QUBRAseam::setScript({});
    if (other) other->wait();
    delete other;
    dialogs_ = std::make_unique<DialogScript>();

    EXPECT_FAILED(refused);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(otherInTime);
    EXPECT_TRUE(otherWrote);
    EXPECT_EQ(column(QStringLiteral("select count(*) from TBLprod")).toInt(), 2);
}

TALVEX_BOTH_ENGINES(ProductTest);

}  // namespace
