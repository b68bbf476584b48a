// The search into records and the stamped insert and update, shown on the partner
// and staff tables: the contract every table class shares.
#include <gtest/gtest.h>

#include "data/MSTcust.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "data/tests/DataTest.h"

namespace {

class SearchTest : public DataTest {
protected:
    // cust is constructed with the fixture, before SetUp() runs, so its table is created here and
    // not earlier. The base SetUp() has to come first, because checkTable() needs the database it
    // prepares.
    void SetUp() override {
        DataTest::SetUp();
        cust.checkTable();
    }
    MSTcust cust;
};

TEST_P(SearchTest, HostileTextReachesTheDatabaseExactlyAsTypedAndComesBack) {
    // Quoted by the library's quoting in one column, bound in another, then rewritten by an update.
    for (const QString& text : kHostileTexts) {
        // Each text fills two neighbouring rows: quoted into an odd key with URflag true, then
        // bound into an even key with URflag false. The flag later tells which way a row was
        // written.
        ASSERT_DONE(cust.insertData(QStringLiteral("name,memo,URflag"),
                                    QUBRAsq(text) + u',' + QUBRAsq(text + text) + QStringLiteral(",true")));
        ASSERT_DONE(cust.insertDataP(QStringLiteral("name,memo,URflag"), {text, text + text, false}));
    }
    cust.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(cust.recordCount, kHostileTexts.size() * 2);
    for (int i = 0; i < cust.recordCount; ++i) {
        // The rows come back in key order, two for each text. For i = 3 this is text 1 in its
        // bound form, with URflag false.
        const QString& text = kHostileTexts[i / 2];
        EXPECT_EQ(cust.dat[i].name, text) << i;
        EXPECT_EQ(cust.dat[i].memo, text + text) << i;
        EXPECT_EQ(cust.dat[i].URflag, i % 2 == 0) << i;
    }
    // Text i sits in rows 2i + 1 and 2i + 2, so i = 2 updates keys 5 and 6. This holds only while
    // keys start at 1 without gaps, as they do in a newly created table.
    for (int i = 0; i < kHostileTexts.size(); ++i) {
        const QString& text = kHostileTexts[i];
        ASSERT_DONE(
            cust.updateData(QStringLiteral("tantoName=") + QUBRAsq(text) + QStringLiteral(",SHflag=true"),
                            QStringLiteral("U_CODE=") + QUBRAsq(2 * i + 1)));
        ASSERT_DONE(cust.updateDataP(QStringLiteral("tantoName=?,SHflag=?"), QStringLiteral("U_CODE=?"),
                                     {text, false, 2 * i + 2}));
    }
    cust.searchData(QString(), QStringLiteral("order by U_CODE"));
    for (int i = 0; i < cust.recordCount; ++i) {
        EXPECT_EQ(cust.dat[i].tantoName, kHostileTexts[i / 2]) << i;
        EXPECT_EQ(cust.dat[i].name, kHostileTexts[i / 2]) << i;  // untouched by the update
        EXPECT_EQ(cust.dat[i].SHflag, i % 2 == 0) << i;
    }
}

TEST_P(SearchTest, EveryColumnRoundTripsIntoItsField) {
    // The 44 values follow the column list by position, so a column added to the list needs its
    // value at the same place or all later ones shift. Codes with leading zeros, such as 0001,
    // must stay text, and the amounts of plus and minus 2147483647 show that nothing is narrowed
    // below 32 bits.
    ASSERT_DONE(cust.insertDataP(
        QStringLiteral(
            "addzip1,addzip2,add1,add2,add3,addFax,addTel,FLGcompany,FLGdmNG,name,yomikana,shortName,"
            "staffU_CODE,shitenU_CODE,NoInShiten,memo,memorialDate,tantoName,tantoYakusyoku,SHflag,"
            "SHlimitDay,SHpayMonth,SHpayDay,SHstartMoney1,SHstartMoney2,SHtaxCalc,SHtaxRise,URflag,"
            "URflgPrintBill,URflgSellTEIKA,URlimitDay,URincomeMonth,URincomeDay,URstartMoney1,URstartMoney2,"
            "URtaxCalc,URtaxRise,URpricePat,URpriceRatio,INTtmp01,X_number,X_updateDate,X_updateDateStart,"
            "X_searchStr"),
        {"100",
         "0001",
         "東京都",
         "1-2-3",
         "ビル",
         "03-1",
         "03-2",
         true,
         true,
         "名前",
         "なまえ",
         "略",
         3,
         4,
         5,
         "メモ",
         "2001-02-03 04:05:06",
         "担当",
         "部長",
         true,
         10,
         1,
         20,
         -2147483647,
         2147483647,
         2,
         3,
         true,
         true,
         true,
         25,
         2,
         15,
         -7,
         8,
         1,
         0,
         2,
         0.875,
         9,
         "010000000005",
         "2009-07-15 00:00:00",
         "1900-01-01 00:00:00",
         "ﾅﾏｴ"}));
    cust.searchData(QString(), QString());
    ASSERT_EQ(cust.recordCount, 1);
    const DMSTcust& c = cust.dat[0];
    EXPECT_EQ(c.DATEcreate, kNow);
    EXPECT_EQ(c.DATEmodify, kNow);
    EXPECT_EQ(c.U_CODE, 1);
    EXPECT_EQ(
        QStringList({c.addzip1, c.addzip2, c.add1, c.add2, c.add3, c.addFax, c.addTel, c.name, c.yomikana,
                     c.shortName, c.memo, c.tantoName, c.tantoYakusyoku, c.X_number, c.X_searchStr}),
        QStringList({"100", "0001", "東京都", "1-2-3", "ビル", "03-1", "03-2", "名前", "なまえ", "略", "メモ",
                     "担当", "部長", "010000000005", "ﾅﾏｴ"}));
    EXPECT_TRUE(c.FLGcompany && c.FLGdmNG && c.SHflag && c.URflag && c.URflgPrintBill && c.URflgSellTEIKA);
    EXPECT_EQ(
        QList<qint32>({c.staffU_CODE, c.shitenU_CODE, c.NoInShiten, c.SHlimitDay, c.SHpayMonth, c.SHpayDay,
                       c.SHstartMoney1, c.SHstartMoney2, c.SHtaxCalc, c.SHtaxRise, c.URlimitDay,
                       c.URincomeMonth, c.URincomeDay, c.URstartMoney1, c.URstartMoney2, c.URtaxCalc,
                       c.URtaxRise, c.URpricePat, c.INTtmp01}),
        QList<qint32>({3, 4, 5, 10, 1, 20, -2147483647, 2147483647, 2, 3, 25, 2, 15, -7, 8, 1, 0, 2, 9}));
    EXPECT_EQ(c.URpriceRatio, 0.875);
    EXPECT_EQ(c.memorialDate, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(c.X_updateDate, QDateTime(QDate(2009, 7, 15), QTime(0, 0)));
    // A stored 1900-01-01 reads the same as a NULL date, so the record does not tell the two
    // apart.
    EXPECT_EQ(c.X_updateDateStart, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

TEST_P(SearchTest, NullsReadAsTheUnsetValueOfTheirKind) {
    ASSERT_DONE(cust.insertData(QStringLiteral("name"), QStringLiteral("'空'")));
    // The insert has stamped DATEmodify, so plain SQL is needed to make it NULL; updateData()
    // would stamp it again.
    exec(QStringLiteral("update TBLcust set DATEmodify=NULL"));
    cust.searchData(QString(), QString());
    ASSERT_EQ(cust.recordCount, 1);
    const DMSTcust& c = cust.dat[0];
    const QDateTime noDate(QDate(1900, 1, 1), QTime(0, 0));
    EXPECT_EQ(c.DATEmodify, noDate);
    EXPECT_EQ(c.memorialDate, noDate);
    EXPECT_EQ(c.X_updateDate, noDate);
    EXPECT_EQ(c.staffU_CODE, 0);
    EXPECT_EQ(c.URpriceRatio, 0.0);
    EXPECT_FALSE(c.URflag);
    EXPECT_TRUE(c.memo.isEmpty());
}

TEST_P(SearchTest, ResultColumnsFillFieldsByNameWhateverTheirCaseAndAggregatesByTheNameInside) {
    // Odd numbers get shitenU_CODE 1 and even ones 0, so the highest NoInShiten for shitenU_CODE 1
    // is 90, from c9, and not the 100 of c10.
    for (int i = 1; i <= 10; ++i)
        ASSERT_DONE(cust.insertDataP(QStringLiteral("name,NoInShiten,shitenU_CODE"),
                                     {QStringLiteral("c%1").arg(i), i * 10, i % 2}));

    cust.searchData(QStringLiteral("u_code,NAME"), QStringLiteral("where U_CODE='3'"));
    ASSERT_EQ(cust.recordCount, 1);
    EXPECT_EQ(cust.dat[0].U_CODE, 3);
    EXPECT_EQ(cust.dat[0].name, QStringLiteral("c3"));
    EXPECT_EQ(cust.dat[0].NoInShiten, 0);            // not selected
    EXPECT_FALSE(cust.dat[0].DATEcreate.isValid());  // not selected: no date at all

    cust.searchData(QStringLiteral("max(NoInShiten)"), QStringLiteral("where shitenU_CODE='1'"));
    ASSERT_EQ(cust.recordCount, 1);
    EXPECT_EQ(cust.dat[0].NoInShiten, 90);
    cust.searchData(QStringLiteral("max(NoInShiten)"), QStringLiteral("where shitenU_CODE='7'"));
    ASSERT_EQ(cust.recordCount, 1);  // the maximum over no rows is one empty row: 0, so numbering starts at 1
    EXPECT_EQ(cust.dat[0].NoInShiten, 0);

    // The count is filed under the column it counts, so U_CODE holds 10 here although that is no
    // key.
    cust.searchData(QStringLiteral("count(U_CODE)"), QString());
    EXPECT_EQ(cust.dat[0].U_CODE, 10);
    cust.searchData(QStringLiteral("count(*)"), QString());
    ASSERT_EQ(cust.recordCount, 1);
    EXPECT_EQ(cust.dat[0].U_CODE, 0);  // "*" is no field

    // Of two result columns for one field the later wins.
    cust.searchData(QStringLiteral("U_CODE,max(U_CODE)"), QStringLiteral("where U_CODE='4'"));
    EXPECT_EQ(cust.dat[0].U_CODE, 4);
    cust.searchData(QStringLiteral("max(U_CODE),U_CODE"), QStringLiteral("where U_CODE='4'"));
    EXPECT_EQ(cust.dat[0].U_CODE, 4);
}

TEST_P(SearchTest, ASearchReplacesTheLastAndReadingTheFirstRecordOfNoRowsIsSafe) {
    for (int i = 1; i <= 10; ++i) ASSERT_DONE(cust.insertDataP(QStringLiteral("name"), {QString::number(i)}));
    cust.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(cust.recordCount, 10);
    // This is a copy and not a reference, since the next search replaces the contents of dat.
    const DMSTcust kept = cust.dat[9];

    // The quoted '3' is compared as a number because the column is an integer. Compared as text,
    // 10 would sort before 3 and a fourth row would turn up.
    cust.searchData(QString(), QStringLiteral("where U_CODE<='3' order by U_CODE desc"));
    ASSERT_EQ(cust.recordCount, 3);
    EXPECT_EQ(cust.dat.size(), 3);
    EXPECT_EQ(cust.dat[0].name, QStringLiteral("3"));
    EXPECT_EQ(kept.name, QStringLiteral("10"));  // a record taken earlier keeps its values

    // No match still leaves one blank record in dat, so dat[0] can be read without a check. Loops
    // must run to recordCount, which is 0, and not to dat.size(), which is 1.
    cust.searchData(QString(), QStringLiteral("where U_CODE='99'"));
    EXPECT_EQ(cust.recordCount, 0);
    ASSERT_EQ(cust.dat.size(), 1);
    EXPECT_EQ(cust.dat[0].U_CODE, 0);
    EXPECT_TRUE(cust.dat[0].name.isEmpty());
}

TEST_P(SearchTest, StoredTokensAreDecodedOnRead) {
    // The row is written with plain SQL so that the tokens themselves stand in the column. Reading
    // turns the QUBRASQ token into an apostrophe and the QUBRARET token into a carriage return.
    exec(QStringLiteral("insert into TBLcust(name) values('a<QUBRASQ>b<QUBRARET>c')"));
    cust.searchData(QStringLiteral("name"), QString());
    EXPECT_EQ(cust.dat[0].name, QStringLiteral("a'b\rc"));
}

TEST_P(SearchTest, InsertStampsBothDatesOnceAndUpdateOnlyTheModification) {
    // The blanks include the ideographic space as well as the ASCII one. A column or value list
    // made up only of these counts as empty, and the insert fails before any SQL runs.
    EXPECT_FAILED(cust.insertData(QStringLiteral(" 　 "), QStringLiteral("'x'")));
    EXPECT_FAILED(cust.insertData(QStringLiteral("name"), QStringLiteral("　")));
    EXPECT_FAILED(cust.insertDataP(QStringLiteral(""), {QStringLiteral("x")}));
    // No statement ran: nothing to report (a dialog would fail the test).
    EXPECT_FALSE(cust.insertData(QStringLiteral("name"), QString()).reported());
    cust.searchData(QStringLiteral("count(U_CODE)"), QString());
    EXPECT_EQ(cust.dat[0].U_CODE, 0);  // a blank list inserts nothing

    ASSERT_DONE(cust.insertData(QStringLiteral("name"), QStringLiteral("'a'")));
    ASSERT_DONE(cust.insertData(QStringLiteral("name"), QStringLiteral("'b'")));
    const QDateTime later = kNow.addSecs(3600);
    // Moving the clock between the inserts and the update is what makes the two stamps of row 2
    // differ; with a fixed clock a wrongly renewed DATEcreate would go unnoticed.
    QUBRAsetClock(later);
    ASSERT_DONE(cust.updateData(QStringLiteral("memo='m'"), QStringLiteral("U_CODE='2'")));
    cust.searchData(QString(), QStringLiteral("order by U_CODE"));
    EXPECT_EQ(cust.dat[0].DATEcreate, kNow);
    EXPECT_EQ(cust.dat[0].DATEmodify, kNow);
    EXPECT_EQ(cust.dat[1].DATEcreate, kNow);
    EXPECT_EQ(cust.dat[1].DATEmodify, later);
    EXPECT_EQ(cust.dat[1].memo, QStringLiteral("m"));
    EXPECT_TRUE(cust.dat[0].memo.isEmpty());
}

// One declared column of one row, stamped; a column the table does not declare runs no
// statement (a dialog would fail the test).
TEST_P(SearchTest, OneColumnIsWrittenOnlyWhenTheTableDeclaresIt) {
    ASSERT_DONE(cust.insertData(QStringLiteral("name"), QStringLiteral("'a'")));
    ASSERT_DONE(cust.insertData(QStringLiteral("name"), QStringLiteral("'b'")));
    const QDateTime later = kNow.addSecs(60);
    QUBRAsetClock(later);
    ASSERT_DONE(cust.updateColumn(2, QStringLiteral("name"), kHostileTexts[0]));
    // The whole string is looked up as one column name. No column is called that, so the call
    // fails, neither name nor memo is written, and nothing is reported.
    const QUBRAresult refused = cust.updateColumn(2, QStringLiteral("name='x', memo"), QStringLiteral("y"));
    EXPECT_FAILED(refused);
    EXPECT_FALSE(refused.reported());
    cust.searchData(QString(), QStringLiteral("order by U_CODE"));
    EXPECT_EQ(cust.dat[0].name, QStringLiteral("a"));
    EXPECT_EQ(cust.dat[1].name, kHostileTexts[0]);
    EXPECT_EQ(cust.dat[1].DATEmodify, later);
    EXPECT_TRUE(cust.dat[1].memo.isEmpty());
}

TEST_P(SearchTest, AFailedWriteIsReportedAndReturnedAsFailure) {
    // The answer has to be set up before the write, since the error dialog opens inside
    // updateData() and a dialog that is not expected fails the test.
    dialogs_->button(QStringLiteral("DB エラー"), 1);
    // With an empty condition the write fails instead of changing every row. Unlike a refused
    // blank list it gets as far as a statement, so the result carries that statement and a message
    // and counts as reported.
    const QUBRAresult r = cust.updateData(QStringLiteral("name='x'"), QString());
    EXPECT_FAILED(r);
    EXPECT_TRUE(r.reported());
    EXPECT_TRUE(r.statement().contains(QLatin1String("WHERE"))) << r.statement().toStdString();
    EXPECT_FALSE(r.message().isEmpty());
    EXPECT_TRUE(dialogs_->wasShown(QStringLiteral("WHERE")));
}

TEST_P(SearchTest, StaffNamesAreStoredAsTypedAndReadIntoName) {
    MSTshiten branches;
    // The branches must exist before the staff table is created with its starting row.
    ASSERT_DONE(branches.checkTable(true));
    MSTstaff staff;
    ASSERT_DONE(staff.checkTable(true));
    for (const QString& text : kHostileTexts)
        ASSERT_DONE(staff.insertData(QStringLiteral("name,FLGretire,NoInShiten,shitenU_CODE"),
                                     QUBRAsq(text) + QStringLiteral(",false,'2','1'")));
    // checkTable(true) has already made one staff row with key 1, so the names typed here begin at
    // key 2.
    staff.searchData(QString(), QStringLiteral("where U_CODE>'1' order by U_CODE"));
    ASSERT_EQ(staff.recordCount, kHostileTexts.size());
    for (int i = 0; i < staff.recordCount; ++i) EXPECT_EQ(staff.dat[i].Name, kHostileTexts[i]);

    ASSERT_DONE(
        staff.updateData(QStringLiteral("name=") + QUBRAsq(kHostileTexts[1]), QStringLiteral("U_CODE='1'")));
    // The condition on the key leaves one row, so the bare name next to the aggregate can only
    // come from that row. The 1 expected below is the number of the starting row, as the rows
    // added above have 2.
    staff.searchData(QStringLiteral("name,max(NoInShiten)"), QStringLiteral("where U_CODE='1'"));
    EXPECT_EQ(staff.dat[0].Name, kHostileTexts[1]);
    EXPECT_EQ(staff.dat[0].NoInShiten, 1);
}

TALVEX_BOTH_ENGINES(SearchTest);

}  // namespace
