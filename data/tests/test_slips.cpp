// Slip lines: the name and search text a line entry stores, the copy of a line to
// the end of its slip (its key from its own insert, nothing changed when the insert
// fails), and the print counter of a slip header raised in one statement.
#include <gtest/gtest.h>

#include <QThread>

#include "testsupport/MoneyCompare.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/tests/DataTest.h"

namespace {

TEST(SlipLineRecord, NameAndSearchText) {
    struct Case {
        QString kataban, name;
        QString nameAfter, search;
    };
    const Case cases[] = {
        {QStringLiteral("ab-1"), QStringLiteral("ｔｅｓｔ"), QStringLiteral("test"),
         QStringLiteral("/AB1/TEST/")},
        {QString(), QStringLiteral("　ＡＢＣ　１　"), QStringLiteral("ABC 1"), QStringLiteral("//ABC1/")},
        {QStringLiteral("ＡＢ－１"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("/AB1/X/")},
        {QString(), QStringLiteral(" 　 "), QString(), QStringLiteral("///")},
        {QString(), QStringLiteral("ｶﾞｲﾄﾞ"), QStringLiteral("ｶﾞｲﾄﾞ"), QStringLiteral("//ｶｲﾄ/")},
        {QStringLiteral("X'1"), QStringLiteral("ぱん、こーひー"), QStringLiteral("ぱん、こーひー"),
         QStringLiteral("/X1/ﾊﾝｺﾋ/")},
    };
    for (const Case& c : cases) {
        DMSTmeisai m;
        m.prodKataban = c.kataban;
        m.prodName = c.name;
        m.prodMemo = QStringLiteral("ＭＥＭＯ");
        m.makeCorrectData();
        EXPECT_EQ(m.prodName, c.nameAfter) << c.name.toStdString();
        EXPECT_EQ(m.X_searchStr, c.search) << c.name.toStdString();
        EXPECT_EQ(m.prodKataban, c.kataban);
        EXPECT_EQ(m.prodMemo, QStringLiteral("ＭＥＭＯ"));
        // Correcting an already corrected record must change nothing, so saving a line again
        // cannot make its name or search text drift.
        const DMSTmeisai once = m;
        m.makeCorrectData();
        EXPECT_EQ(m.prodName, once.prodName);
        EXPECT_EQ(m.X_searchStr, once.X_searchStr);
    }
}

class SlipTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        lines.checkTable();
    }
    void addLine(qint32 slip, double no, qint32 prod, const QString& memo = QString()) {
        ASSERT_DONE(
            lines.insertDataP(QStringLiteral("U_U_CODE,no,prodU_CODE,prodMemo"), {slip, no, prod, memo}));
    }
    static QString linesOf(qint32 slip) {
        QStringList out;
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE,no from TBLmeisai where U_U_CODE=? order by no,U_CODE"), {slip});
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.IdxField(1).StringValue() + u':' + QString::number(rs.IdxField(2).DoubleValue());
        return out.join(u' ');
    }
    MSTmeisai lines;
};

TEST_P(SlipTest, ACopyBecomesTheLastLineOfItsSlipWithTheSameValues) {
    for (int no = 1; no <= 5; ++no) addLine(10, no, 100 + no);
    addLine(11, 1, 200);
    // The texts hold quotes, commas and brackets that would break a copy made by pasting values
    // into a statement, and three amounts have four decimals. The last value, 2, belongs to the
    // condition and not to a column.
    ASSERT_DONE(lines.updateDataP(
        QStringLiteral(
            "shitenU_CODE=?,custU_CODE=?,custU_CODE2=?,prodKataban=?,prodName=?,prodTanka=?,"
            "prodGenka=?,prodCount=?,prodCount2=?,prodUnit=?,prodPrice=?,prodTaxS=?,prodTaxU=?,prodTax=?,"
            "prodMemo=?,FLGlastMeisai=?,PreStageU_CODE=?,X_prodPriceForTax=?,X_Dcat=?,X_Ddate=?,"
            "X_profit=?,X_searchStr=?,X_Dno=?"),
        QStringLiteral("U_CODE=?"),
        {2,
         3,
         4,
         QStringLiteral("K-1"),
         QStringLiteral("it's, (ok)"),
         12.3456,
         0.0,
         -2.0,
         1.5,
         6,
         -12.0005,
         1,
         2,
         5.0,
         QStringLiteral("x'),(1"),
         true,
         77,
         99.9994,
         4,
         QStringLiteral("2009-07-15 00:00:00"),
         3.25,
         QStringLiteral("/K1/ITS(OK)/"),
         QStringLiteral("09-00042"),
         2}));
    // This replaces only the name, so the search text still belongs to the earlier one. The copy
    // must carry both as stored and not derive the search text afresh. The marker in the name
    // reads back as a carriage return.
    ASSERT_DONE(lines.updateData(QStringLiteral("prodName='a<QUBRARET>b'"), QStringLiteral("U_CODE='2'")));

    const QUBRAresult copy = lines.duplicateData(2);
    ASSERT_DONE(copy);
    // Codes 1 to 6 are taken, so the copy's own insert gives 7. Its line number is 6, one above
    // slip 10's highest, although the copied line stands second. Slip 11 stays as it was.
    EXPECT_EQ(copy.key(), 7);
    EXPECT_EQ(linesOf(10), QStringLiteral("1:1 2:2 3:3 4:4 5:5 7:6"));
    EXPECT_EQ(linesOf(11), QStringLiteral("6:1"));

    lines.searchData(QString(), QStringLiteral("where U_CODE='7'"));
    ASSERT_EQ(lines.recordCount, 1);
    const DMSTmeisai& c = lines.dat[0];
    EXPECT_EQ(c.DATEcreate, kNow);
    EXPECT_EQ(c.DATEmodify, kNow);
    EXPECT_EQ(std::tuple(c.U_U_CODE, c.shitenU_CODE, c.custU_CODE, c.custU_CODE2, c.prodU_CODE, c.prodUnit,
                         c.prodTaxS, c.prodTaxU, c.X_Dcat, c.preStageU_CODE),
              std::tuple(10, 2, 3, 4, 102, 6, 1, 2, 4, 77));
    EXPECT_EQ(c.prodKataban, QStringLiteral("K-1"));
    EXPECT_EQ(c.prodName, QStringLiteral("a\rb"));
    EXPECT_EQ(c.prodMemo, QStringLiteral("x'),(1"));
    // Amounts come back with three decimals, halves going away from zero: 12.3456 gives 12.346,
    // -12.0005 gives -12.001 and 99.9994 gives 99.999.
    EXPECT_EQ(std::tuple(c.prodTanka, c.prodGenka, c.prodCount, c.prodCount2, c.prodPrice, c.prodTax,
                         c.X_prodPriceForTax, c.X_profit),
              std::tuple(12.346, 0.0, -2.0, 1.5, -12.001, 5.0, 99.999, 3.25));
    EXPECT_TRUE(c.FLGlastMeisai);
    EXPECT_EQ(c.X_Ddate, QDateTime(QDate(2009, 7, 15), QTime(0, 0)));
    EXPECT_EQ(c.X_searchStr, QStringLiteral("/K1/ITS(OK)/"));
    EXPECT_EQ(c.X_Dno, QStringLiteral("09-00042"));
}

TEST_P(SlipTest, ACopyNumbersAfterTheHighestLineEvenAFraction) {
    addLine(-3, 2.5, 1);  // a new slip's lines under its temporary code
    // The copy adds one to the highest number without rounding it, so 2.5 is followed by 3.5.
    EXPECT_EQ(lines.duplicateData(1).key(), 2);
    EXPECT_EQ(linesOf(-3), QStringLiteral("1:2.5 2:3.5"));
    // A slip date the library reads as none is copied as the no-date value.
    lines.searchData(QStringLiteral("X_Ddate"), QStringLiteral("where U_CODE='2'"));
    EXPECT_EQ(lines.dat[0].X_Ddate, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // No line has code 9. The copy fails with key 0 and adds no line to the slip.
    const QUBRAresult none = lines.duplicateData(9);
    EXPECT_FAILED(none);
    EXPECT_EQ(none.key(), 0);
    EXPECT_EQ(linesOf(-3), QStringLiteral("1:2.5 2:3.5"));
}

// The transfer of lines rewrites the line whose code the copy returns: a refused
// insert must be a failure with no key, never another line's code, and leave every
// line as it was.
TEST_P(SlipTest, AFailedInsertGivesNoKeyAndChangesNothing) {
    addLine(10, 1, 101);
    addLine(10, 2, 102);
    exec(QStringLiteral("create unique index IDX_TEST_PROD on TBLmeisai(prodU_CODE)"));
    dialogs_->acknowledgeNotices();
    // Taken before the refused copy and compared after it, to show that the failure left the
    // table's content alone.
    const QString before = backupOf(lines);

    const QUBRAresult refused = lines.duplicateData(1);
    EXPECT_FAILED(refused);
    EXPECT_EQ(refused.key(), 0);
    EXPECT_TRUE(refused.reported());
    EXPECT_TRUE(dialogs_->wasShown(QStringLiteral("DB エラー")));
    EXPECT_EQ(dialogs_->shown().size(), 1);
    EXPECT_EQ(backupOf(lines), before);

    // The server's statement has to name the table as well, while the local file's takes the index
    // name alone.
    exec(QStringLiteral("drop index IDX_TEST_PROD") +
         (server() ? QStringLiteral(" on TBLmeisai") : QString()));
    const QUBRAresult copied = lines.duplicateData(1);
    ASSERT_DONE(copied);
    const qint64 next = copied.key();
    // A refused insert may use up an automatic code on the server, so the new code need not be 3,
    // only above 2. The line number has no such gap and is exactly 3.
    EXPECT_GT(next, 2);
    EXPECT_EQ(linesOf(10), QStringLiteral("1:1 2:2 %1:3").arg(next));
}

// The next number of a kind's year: one above the newest slip's when that is free, the
// whole year's highest when clocks put a number out of creation order; other kinds and
// other years play no part.
TEST_P(SlipTest, TheNumberingReadsTheNewestSlipAndNeverGivesANumberTwice) {
    struct Row {
        int dcat, no;
        const char* created;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int next;
        const char* clock = nullptr;  // this workstation's, when not the fixture's
    };
    // In the fourth case the newest slip is 5, but 6 is taken, so the year's highest, 7, leads to
    // 8. In the fifth the newest is 3 and 4 is free, so 4 is right although 9 exists. In the last,
    // 30 is the newest by stamp and 31 is taken, which gives 32 even though the workstation's
    // clock stands before both.
    const Case cases[] = {
        {"an empty year", {{4, 7, "2025-12-31 23:59:59"}, {6, 9, "2026-03-01 10:00:00"}}, 1},
        {"in creation order",
         {{4, 1, "2026-01-05 09:00:00"}, {4, 2, "2026-01-05 09:00:00"}, {4, 3, "2026-02-01 08:00:00"}},
         4},
        {"a later year's and another kind's higher numbers",
         {{4, 2, "2026-05-01 09:00:00"}, {4, 90, "2027-01-02 09:00:00"}, {6, 50, "2026-06-01 09:00:00"}},
         3},
        {"the next number taken by a slip stamped earlier",
         {{4, 5, "2026-04-01 10:00:00"}, {4, 6, "2026-04-01 09:00:00"}, {4, 7, "2026-03-01 09:00:00"}},
         8},
        {"a higher number stamped earlier, the next one free",
         {{4, 9, "2026-02-01 09:00:00"}, {4, 3, "2026-04-01 10:00:00"}},
         4},
        {"a clock behind the others': its own newest slip",
         {{4, 20, "2026-03-31 18:00:00"}, {4, 21, "2026-03-20 10:00:00"}, {4, 22, "2026-03-20 10:00:00"}},
         23,
         "2026-03-20 10:00:00"},
        {"a clock behind the others', its own newest slip below theirs",
         {{4, 30, "2026-03-31 18:00:00"}, {4, 31, "2026-03-25 09:00:00"}, {4, 5, "2026-03-01 09:00:00"}},
         32,
         "2026-03-20 10:00:00"},
    };
    MSThead head;
    head.checkTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, so that a clock put back by one case does not reach the next.
        QUBRAsetClock(c.clock ? QDateTime::fromString(QString::fromLatin1(c.clock),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                              : kNow);
        exec(QStringLiteral("delete from TBLhead"));
        for (const Row& r : c.rows) {
            DMSThead h;
            h.Dcat = r.dcat;
            h.X_no = r.no;
            h.DATEcreate = h.DATEmodify =
                QDateTime::fromString(QString::fromLatin1(r.created), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // The creation stamps are written from the record, since the cases depend on slips
            // stamped at other times than the clock's.
            ASSERT_DONE(head.insertRecord(
                h, {&DMSThead::Dcat, &DMSThead::X_no, &DMSThead::DATEcreate, &DMSThead::DATEmodify}));
        }
        // The result is the number the next slip follows, which is not always the year's highest:
        // the fifth case gives 3 beside a 9. Starting from -1 shows that an empty year really sets
        // it to 0.
        qint32 highest = -1;
        ASSERT_TRUE(MSThead::LIBhighestNumber(4, 2026, highest));
        EXPECT_EQ(highest + 1, c.next);
    }
    QUBRAsetClock(kNow);
}

TEST_P(SlipTest, EveryPrintRunCountsAlsoFromTwoConnectionsAtOnce) {
    MSThead head;
    head.checkTable();
    ASSERT_DONE(head.insertDataP(QStringLiteral("Dcat,X_no"), {4, 1}));
    ASSERT_DONE(head.insertDataP(QStringLiteral("Dcat,X_no"), {4, 2}));
    // Moving the clock on lets the check below tell the count's DATEmodify from the stamp of the
    // insert.
    QUBRAsetClock(kNow.addSecs(60));
    EXPECT_DONE(head.LIBcountPrintRun(1));  // never printed: NULL counts as 0
    head.searchData(QStringLiteral("printNo,DATEmodify"), QStringLiteral("where U_CODE='1'"));
    EXPECT_EQ(head.dat[0].printNo, 1);
    EXPECT_EQ(head.dat[0].DATEmodify, kNow.addSecs(60));

    // Each thread makes its own MSThead inside itself and counts ten runs of the same slip, so the
    // two compete for one row.
    auto printer = [] {
        return QThread::create([] {
            MSThead own;
            for (int i = 0; i < 10; ++i) requireDone(own.LIBcountPrintRun(1));
        });
    };
    QThread* a = printer();
    QThread* b = printer();
    a->start();
    b->start();
    // Both threads must have ended before they are deleted, as destroying a running QThread aborts
    // the program, and before the total is read.
    a->wait();
    b->wait();
    delete a;
    delete b;
    head.searchData(QStringLiteral("U_CODE,printNo"), QStringLiteral("order by U_CODE"));
    // One run from above and ten from each thread make 21. A count that read the number and wrote
    // it back in a second statement could lose runs here. Slip 2 must stay at 0.
    EXPECT_EQ(head.dat[0].printNo, 21);
    EXPECT_EQ(head.dat[1].printNo, 0);
}

// The months of the first and last slip by slip date; without a dated slip, the given ones.
TEST_P(SlipTest, SlipMonthsAreThoseOfTheFirstAndLastSlipDates) {
    MSThead heads;
    heads.checkTable();
    // Months are written as year and month in one number, 200812 for December 2008. This pair has
    // its first month after its last, which no real slips could give, so getting it back shows
    // that no date was found.
    const std::pair<int, int> none{300001, 190001};
    EXPECT_EQ(MSThead::LIBslipMonths(none), none);
    // A slip without date1 does not count as dated, so the given pair still comes back.
    ASSERT_DONE(heads.insertDataP(QStringLiteral("Dcat"), {4}));
    EXPECT_EQ(MSThead::LIBslipMonths(none), none);
    for (const char* date : {"2009-07-10 00:00:00", "2008-12-31 23:59:59", "2010-01-01 00:00:00"})
        ASSERT_DONE(heads.insertDataP(QStringLiteral("Dcat,date1"), {4, QString::fromLatin1(date)}));
    EXPECT_EQ(MSThead::LIBslipMonths(none), std::make_pair(200812, 201001));
}

// The database tests run on both engines. SlipLineRecord is a plain test that needs no database
// and runs once.
TALVEX_BOTH_ENGINES(SlipTest);

}  // namespace
