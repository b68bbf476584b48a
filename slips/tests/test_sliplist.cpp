/*
 * Checks the slip list widget, its totals line and the window around them against stored slips.
 * The database tests insert slips first, then either load a bare LBheadDENPYO with a date range, a
 * customer code and a search text, or open WlistDENPYO and work it by focus, keys and clicks. They
 * then compare cells, public totals, signals and the rows left in the tables. A bare list belongs
 * to the host QWidget on the stack, which destroys it at the end of its scope. Where a default
 * date range or an entry time matters, the clock is set before the window opens or the slip is
 * added. A DialogScript must be in scope before the call that raises its dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "lib/LedgerJobs.h"
#include "lib/EFdate.h"
#include "lib/EFstring.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAseam.h"
#include "slips/LBheadDENPYO.h"
#include "slips/SlipListQuery.h"
#include "slips/WlistDENPYO.h"
#include "slips/tests/SlipSwitchScope.h"
#include "slips/tests/SlipTest.h"
#include "testsupport/UserTyping.h"

namespace {

// Lets expected totals be compared as currency values instead of formatted text.
QUBRAcurrency yen(qint64 whole) {
    return QUBRAcurrency::fromWhole(whole);
}

// Its helpers rest on column 0 of a list holding the slip's code as plain digits.
class SlipList : public SlipTest {
protected:
    // The texts come in display order, so comparing the result checks the order of the rows as
    // well as their contents. An empty list gives an empty result.
    static QStringList column(const QUBRAlistBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, c);
        return out;
    }
    // Matches the whole text of the cell, so code 1 doesn't hit the row of code 12. The result is
    // -1 when the slip isn't listed.
    static int rowOf(const QUBRAlistBox& list, int code) {
        return int(column(list, 0).indexOf(QString::number(code)));
    }
};

// Rows, marks and totals of a sales list; the range ends at midnight of its last day.
TEST_P(SlipList, SalesListRowsAndTotals) {
    const SlipSwitchScope general{SlipSwitches{}};  // dated by slip date, whatever the build set
    // cust1 and cust2 differ only by a space, so the row must show the name once, unlike 西商【南店】
    // below. printNo 3 ends up in the number column as 000101【3】.
    const int printed = addSlip({.dcat = 4,
                                 .date = QStringLiteral("2026-11-10 00:00:00"),
                                 .cust1 = QStringLiteral("東商"),
                                 .cust2 = QStringLiteral("東 商"),
                                 .price1 = 1234567,
                                 .price2 = 98765,
                                 .price3 = 1333332,
                                 .profit = 0,
                                 .kenmei = QStringLiteral("棚"),
                                 .memo = QStringLiteral("急ぎ"),
                                 .printNo = 3,
                                 .dno = QStringLiteral("000101")});
    // A dnoFree of nothing but a blank must count as empty, so the number falls back to 000102.
    // The negative amounts check the sign in the cells and make the totals go down.
    const int plain = addSlip({.dcat = 4,
                               .date = QStringLiteral("2026-11-12 00:00:00"),
                               .cust1 = QStringLiteral("西商"),
                               .cust2 = QStringLiteral("南店"),
                               .price1 = -5000,
                               .price2 = -400,
                               .price3 = -5400,
                               .profit = -1000,
                               .memo = QStringLiteral("返品"),
                               .dno = QStringLiteral("000102"),
                               .dnoFree = QStringLiteral("　")});
    // Dated years before the range, yet expected in the list and in the totals, because invalid
    // slips are listed whatever their date. Its dnoFree, A-1, takes the place of dno.
    const int invalid = addSlip({.dcat = 4,
                                 .date = QStringLiteral("2020-01-01 00:00:00"),
                                 .cust1 = QStringLiteral("北商"),
                                 .price1 = 100,
                                 .invalid = true,
                                 .dno = QStringLiteral("000001"),
                                 .dnoFree = QStringLiteral("A-1")});
    addSlip({.dcat = 4,
             .date = QStringLiteral("2026-11-30 10:00:00"),
             .price1 = 7});  // after midnight of the end
    addSlip({.dcat = 6, .date = QStringLiteral("2026-11-11 00:00:00"), .price1 = 9});  // another kind

    QWidget host;
    auto* list = new LBheadDENPYO(&host);
    QSignalSpy complete(list, &LBheadDENPYO::dispComplete);
    list->loadData(4, QStringLiteral("2026-11-30"), QStringLiteral("2026-11-01"), 0, QString());
    EXPECT_EQ(complete.count(), 1);
    // The invalid slip leads although it is the oldest; the other two run from the newer date to
    // the older, 2026-11-12 before 2026-11-10.
    ASSERT_EQ(column(*list, 0),
              (QStringList{QString::number(invalid), QString::number(plain), QString::number(printed)}));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("A-1"));
    EXPECT_EQ(list->Cell(0, 6), QStringLiteral("×"));
    EXPECT_EQ(list->Cell(1, 2), QStringLiteral("000102"));
    EXPECT_EQ(list->Cell(1, 3), QStringLiteral("西商【南店】"));
    EXPECT_EQ(list->Cell(1, 4), QStringLiteral("-5,000"));
    EXPECT_EQ(list->Cell(1, 5), QStringLiteral("返品"));
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("2026-11-10"));
    EXPECT_EQ(list->Cell(2, 2), QStringLiteral("000101【3】"));
    EXPECT_EQ(list->Cell(2, 3), QStringLiteral("東商"));
    EXPECT_EQ(list->Cell(2, 4), QStringLiteral("1,234,567"));
    EXPECT_EQ(list->Cell(2, 5), QStringLiteral("棚【急ぎ】"));
    // The tag of the amount cell carries the figures that have no column of their own: price2,
    // price3 and profit, formatted and separated by tabs.
    EXPECT_EQ(list->CellTag(2, 4).toString(), QStringLiteral("98,765\t1,333,332\t0"));
    // The number cell of a sales slip has no tag, while the closed estimate in
    // EstimatesCustomerAndSearch keeps its bare number there.
    EXPECT_FALSE(list->CellTag(2, 2).isValid());
    EXPECT_EQ(list->Heading(2), QStringLiteral("伝No/刷回"));
    EXPECT_EQ(list->TOTALpriceWithoutTax, yen(1234567 - 5000 + 100));
    EXPECT_EQ(list->TOTALpriceProfit, yen(-1000));
    // Tax is 98,765 - 400 = 98,365, the total with tax 1,333,332 - 5,400 = 1,327,932. The invalid
    // slip adds only its 100 to the first figure but still counts as the third slip.
    EXPECT_EQ(
        WlistDENPYO::totalsText(4, *list),
        QStringLiteral("【売上】1,229,667【消費税】98,365【税込合計】1,327,932【粗利】-1,000【伝票件数】3"));
    EXPECT_EQ(list->ListIndex(), -1);

    // Dates in either order list the same slips.
    list->loadData(4, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), 0, QString());
    EXPECT_EQ(list->ListCount(), 3);
}

// Under its build switch the sales list dates each slip by its entry, to the minute, in
// a wider column, also in a refreshed row; other kinds, and every list without the
// switch, show the slip date.
TEST_P(SlipList, SalesListDatesByEntryUnderItsSwitch) {
    // This is the entry time of the two slips added next. The expected 2026-11-09 08:05 drops the
    // 33 seconds, and it differs from the slip date so that the two can't be mixed up.
    QUBRAsetClock(QDateTime(QDate(2026, 11, 9), QTime(8, 5, 33)));
    const int sale = addSlip({.dcat = 4, .date = QStringLiteral("2026-11-10 00:00:00"), .price1 = 10});
    const int estimate = addSlip({.dcat = 2, .date = QStringLiteral("2026-11-10 00:00:00"), .price1 = 20});
    // Moved on so that the slips added inside the loop get an entry time of their own, 17:45 on
    // the 12th.
    QUBRAsetClock(QDateTime(QDate(2026, 11, 12), QTime(17, 45, 0)));
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        SlipSwitches switches;
        switches.salesListCreation = on;
        const SlipSwitchScope scope(switches);
        QWidget host;
        host.resize(800, 500);
        auto* list = new LBheadDENPYO(&host);
        list->resize(760, 475);
        list->loadData(4, QStringLiteral("2026-11-30"), QStringLiteral("2026-11-01"), 0, QString());
        ASSERT_EQ(list->ListCount(), 1);
        EXPECT_EQ(list->Cell(0, 1), on ? QStringLiteral("2026-11-09 08:05") : QStringLiteral("2026-11-10"));
        EXPECT_EQ(list->ColumnWidths().split(u',').value(1),
                  on ? QStringLiteral("130") : QStringLiteral("90"));
        // A slip entered now comes in through the refresh, dated the same way.
        const int later = addSlip({.dcat = 4, .date = QStringLiteral("2026-11-11 00:00:00"), .price1 = 30});
        list->dispOneLineForEditOrAdd(later);
        ASSERT_EQ(list->ListCount(), 2);
        // The refreshed slip stands in row 1, below the older 2026-11-10: a refresh appends at the
        // end and doesn't sort the row into date order.
        EXPECT_EQ(list->Cell(1, 1), on ? QStringLiteral("2026-11-12 17:45") : QStringLiteral("2026-11-11"));
        // Puts the table back to one sales slip. Without this the second pass would load two rows
        // and stop at its first count.
        EXPECT_DONE(app_->MSThead->LIBdeleteSlip(later, true));

        auto* estimates = new LBheadDENPYO(&host);
        estimates->loadData(2, QStringLiteral("2026-11-30"), QStringLiteral("2026-11-01"), 0, QString());
        ASSERT_EQ(estimates->ListCount(), 1);
        EXPECT_EQ(estimates->Cell(0, 0), QString::number(estimate));
        EXPECT_EQ(estimates->Cell(0, 1), QStringLiteral("2026-11-10"));
        EXPECT_EQ(estimates->ColumnWidths().split(u',').value(1), QStringLiteral("90"));

        // Only a list dated by its entry reads the entry at all.
        for (const int kind : {2, 4})
            for (const QUBRAstatement& s : SlipListQuery::statements(
                     kind, QStringLiteral("2026-11-30"), QStringLiteral("2026-11-01"), 0, QString()))
                EXPECT_EQ(s.sql.contains(QStringLiteral("DATEcreate")), on && kind == 4) << kind;
    }
    EXPECT_GT(sale, 0);
}

// Estimates: closed slips are marked and left out of the open totals; a customer
// filter ignores the search text; a search finds a slip once through its lines.
TEST_P(SlipList, EstimatesCustomerAndSearch) {
    // The slip below stores this code in cust, and the customer filter goes by it; the closed slip
    // gets the name 西商 but no code.
    const int east = addCust(QStringLiteral("東商"));
    const int open = addSlip({.dcat = 1,
                              .cust = east,
                              .cust1 = QStringLiteral("東商"),
                              .price1 = 500000,
                              .profit = 120000,
                              .dno = QStringLiteral("2")});
    const int closed = addSlip({.dcat = 1,
                                .cust1 = QStringLiteral("西商"),
                                .price1 = 1000000,
                                .profit = 240000,
                                .closed = true,
                                .dno = QStringLiteral("1")});
    // Both lines contain the search word, so a plain join of slips and lines would list this slip
    // twice.
    addLine({.slip = closed, .dcat = 1, .no = 1, .name = QStringLiteral("スチール棚")});
    addLine({.slip = closed, .dcat = 1, .no = 2, .name = QStringLiteral("スチール机")});
    // Its kenmei holds the search word, yet the search below must not return it, as it has no
    // line.
    addSlip({.dcat = 1, .cust1 = QStringLiteral("南商"), .kenmei = QStringLiteral("スチール")});  // no lines

    QWidget host;
    auto* list = new LBheadDENPYO(&host);
    list->loadData(1, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), 0, QString());
    ASSERT_EQ(list->ListCount(), 3);
    const int r = rowOf(*list, closed);
    EXPECT_EQ(list->Cell(r, 2), QStringLiteral("1【完】"));
    EXPECT_EQ(list->CellTag(r, 2).toString(), QStringLiteral("1"));
    EXPECT_EQ(list->Heading(2), QStringLiteral("伝票No"));
    // Only the first slip is open: 500,000 with profit 120,000. The second pair adds the closed
    // one: 500,000 + 1,000,000 = 1,500,000 and 120,000 + 240,000 = 360,000. The third slip has no
    // amounts.
    EXPECT_EQ(WlistDENPYO::totalsText(1, *list),
              QStringLiteral("【見積残】500,000（利益：120,000）【表示総額】1,500,000（利益：360,000）"));

    list->loadData(1, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), 0,
                   QStringLiteral("すちーる"));
    // The text is typed in hiragana and the lines are stored in katakana, so the match must not
    // depend on the kind of kana.
    EXPECT_EQ(column(*list, 0), QStringList{QString::number(closed)});
    // RecordCount is 2 with one row shown, in step with the two matching lines, so don't use it as
    // the number of rows; ListCount gives that.
    EXPECT_EQ(list->RecordCount, 2);

    list->loadData(1, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), east,
                   QStringLiteral("すちーる"));
    // No line of this slip holds the search word, and the slip that does match is missing: with a
    // customer given, only the code decides.
    EXPECT_EQ(column(*list, 0), QStringList{QString::number(open)});

    // Quotes in a search text are only text.
    list->loadData(1, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), 0,
                   QStringLiteral("%' or '1'='1"));
    // Pasted into the statement, the first quote would end the literal and '1'='1' would be true
    // for each slip. No rows means the text was searched for as it stands.
    EXPECT_EQ(list->ListCount(), 0);
    // A load without rows must also clear the totals that the load before it left behind.
    EXPECT_EQ(WlistDENPYO::totalsText(1, *list),
              QStringLiteral("【見積残】0（利益：0）【表示総額】0（利益：0）"));
}

// totalsText works from the public totals and the row count of the list alone, so the fields are
// set by hand and no database is needed. Nothing is loaded, which is why 伝票件数 is 0 beside non-zero
// amounts. Kinds 5 and 7 show one amount only, and a kind outside the known ones gives the message
// text instead of figures.
TEST(SlipListTotals, LinesOfEveryKind) {
    QWidget host;
    auto* list = new LBheadDENPYO(&host);
    list->TOTALpriceWithoutTax = yen(1234000);
    list->TOTALpriceTax = yen(98720);
    list->TOTALpriceWithTax = yen(1332720);
    list->TOTALpriceProfit = yen(300000);
    const struct {
        int kind;
        const char* text;
    } cases[] = {
        {3, "【発注】1,234,000【消費税】98,720【税込合計】1,332,720【伝票件数】0"},
        {5, "【入金額】1,234,000"},
        {6, "【仕入】1,234,000【消費税】98,720【税込合計】1,332,720【伝票件数】0"},
        {7, "【支払額】1,234,000"},
        {9, "DenCat 不正です。開発元にお問い合わせください。本件のサポートは無償です。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WlistDENPYO::totalsText(c.kind, *list), QString::fromUtf8(c.text)) << c.kind;
}

// A saved slip's row is rewritten in place or appended, and the totals follow.
TEST_P(SlipList, RefreshRewritesOrAppends) {
    const int a = addSlip({.dcat = 2, .cust1 = QStringLiteral("東商"), .price1 = 1000, .profit = 100});
    QWidget host;
    auto* list = new LBheadDENPYO(&host);
    list->loadData(2, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), 0, QString());
    ASSERT_EQ(list->ListCount(), 1);

    // Changes the stored slip without telling the list, so the new values can only reach the row
    // through the refresh. FLGtimeOut is what makes the slip closed and brings up 【完】.
    EXPECT_DONE(app_->MSThead->updateDataP(QStringLiteral("price1=?,X_profit=?,FLGtimeOut=?"),
                                           QStringLiteral("U_CODE=?"), {3000, 300, true, a}));
    QSignalSpy complete(list, &LBheadDENPYO::dispComplete);
    QSignalSpy change(list, &QUBRAlistBox::Change);
    list->dispOneLineForEditOrAdd(a);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_GE(change.count(), 1);
    EXPECT_EQ(list->ListCount(), 1);
    EXPECT_EQ(list->Cell(0, 2).right(3), QStringLiteral("【完】"));
    // The old amount has to be taken out before the new one goes in: 1,000 becomes 3,000, not
    // 4,000.
    EXPECT_EQ(list->TOTALpriceWithoutTax, yen(3000));
    // The slip was open when loaded and is closed now, so its whole share leaves the open totals.
    EXPECT_EQ(list->TOTALpriceWithoutTaxYet, yen(0));
    EXPECT_EQ(list->TOTALpriceProfitYet, yen(0));

    const int b = addSlip({.dcat = 2, .date = QStringLiteral("1999-01-01 00:00:00"), .price1 = 50});
    list->dispOneLineForEditOrAdd(b);
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(a), QString::number(b)}));
    // The appended row becomes the selected one.
    EXPECT_EQ(list->ListIndex(), 1);
    // Slip b is open, so its 50 goes into both totals: 3,000 + 50 = 3,050 and 0 + 50 = 50.
    EXPECT_EQ(list->TOTALpriceWithoutTax, yen(3050));
    EXPECT_EQ(list->TOTALpriceWithoutTaxYet, yen(50));

    list->dispOneLineForEditOrAdd(99999);  // no such slip
    // The spy has counted slips a and b. A code without a slip gives no signal, no row and no
    // change of the count.
    EXPECT_EQ(complete.count(), 2);
    EXPECT_EQ(list->ListCount(), 2);
}

// Deleting takes the slip with its lines, lowers the marks of its customer and (for
// sales) its products, and only "は　い" goes on.
TEST_P(SlipList, DeleteSlipWithLinesAndMarks) {
    const int cust = addCust(QStringLiteral("東商"));
    const int prod = addProd(QStringLiteral("棚"));
    const int slip =
        addSlip({.dcat = 4, .date = QStringLiteral("2026-10-05 00:00:00"), .cust = cust, .price1 = 700});
    addLine({.slip = slip, .prod = prod});
    addLine({.slip = slip, .no = 2, .prod = prod});
    // Stays behind to show that the delete takes one slip only; it has no customer and a later
    // date than the marks checked below.
    const int keep = addSlip({.dcat = 4, .date = QStringLiteral("2026-10-06 00:00:00"), .price1 = 300});

    QWidget host;
    auto* list = new LBheadDENPYO(&host);
    list->loadData(4, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), 0, QString());
    // No DialogScript is in scope here, so a question raised by this call would have nothing to
    // answer it.
    list->deleteOneLine();  // nothing selected: nothing asked

    // Goes by code, because the row of the slip depends on how the list is sorted.
    list->setListIndex(rowOf(*list, slip));
    {
        DialogScript script;
        script.button(QStringLiteral("削除しますか"), 1);  // Return: "いいえ"
        list->deleteOneLine();
    }
    EXPECT_EQ(slipCount(slip), 1);

    // Created after the refused attempt, so the one signal expected below belongs to the delete
    // that was carried out.
    QSignalSpy complete(list, &LBheadDENPYO::dispComplete);
    {
        DialogScript script;
        // The second argument picks the answer: 1 above left the slip stored, 2 here deletes it.
        script.button(QStringLiteral("削除しますか"), 2);
        list->deleteOneLine();
    }
    EXPECT_EQ(slipCount(slip), 0);
    EXPECT_EQ(lineCount(slip), 0);
    EXPECT_EQ(column(*list, 0), QStringList{QString::number(keep)});
    // 700 + 300 = 1,000 before the delete, less the 700 of the deleted slip.
    EXPECT_EQ(list->TOTALpriceWithoutTax, yen(300));
    EXPECT_EQ(complete.count(), 1);
    // Both marks take the deleted slip's own date. Its two lines name the same product and lead to
    // one mark.
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), cust), QStringLiteral("2026-10-05"));
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), prod), QStringLiteral("2026-10-05"));
}

// A slip open in a slip window is refused; a slip without a date marks from the first month.
TEST_P(SlipList, DeleteRefusedWhileOpenAndUndatedSlip) {
    const int cust = addCust(QStringLiteral("東商"));
    const int slip = addSlip({.dcat = 5, .date = QString(), .cust = cust, .price1 = 10});
    QWidget host;
    auto* list = new LBheadDENPYO(&host);
    list->loadData(5, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), 0, QString());
    // Undated slips fall outside every range unless invalid: refresh appends it.
    list->dispOneLineForEditOrAdd(slip);
    ASSERT_EQ(list->ListCount(), 1);
    // A missing date is shown as 1900-01-01, while the mark written on delete is 1901-01-01. They
    // are two different fallback dates, so don't merge them.
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("1900-01-01"));

    app_->WINdenpyoOpen(5, slip);
    list->setListIndex(0);
    {
        DialogScript script;
        // The notice comes in place of the delete question; the slip must still be stored after
        // it.
        script.button(QStringLiteral("編集中"), 1);
        list->deleteOneLine();
    }
    EXPECT_EQ(slipCount(slip), 1);
    // Ends the editing, after which the same call on the same row gets as far as the delete
    // question.
    app_->WINdenpyo(5, 0)->asWidget()->close();

    {
        DialogScript script;
        script.button(QStringLiteral("削除しますか"), 2);
        list->deleteOneLine();
    }
    EXPECT_EQ(slipCount(slip), 0);
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), cust), QStringLiteral("1901-01-01"));
}

// Totals past what the currency holds: ten slips of the largest total say so on the totals
// line, never a figure they were cut to; nine show their sum.
TEST_P(SlipList, TotalsPastTheCurrencysRangeAreShownAsSuch) {
    // The window's default range starts on the first day of the month before the clock's date,
    // here 2026-02-01, so the slips of 2026-03-10 are listed without touching the date fields.
    QUBRAsetClock(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
    for (int i = 0; i < 9; ++i)
        addSlip({.dcat = 4,
                 .date = QStringLiteral("2026-03-10 00:00:00"),
                 .price1 = 99999999999999.0,
                 .price3 = 99999999999999.0});
    // The order matters: the first pass sees nine slips, the second adds the tenth on top of them.
    for (const bool tenth : {false, true}) {
        SCOPED_TRACE(tenth);
        if (tenth)
            addSlip({.dcat = 4,
                     .date = QStringLiteral("2026-03-10 00:00:00"),
                     .price1 = 99999999999999.0,
                     .price3 = 99999999999999.0});
        WlistDENPYO* w = WlistDENPYO::open(4);
        QApplication::processEvents();
        const QString line = w->STdispPriceResult->text();
        EXPECT_EQ(line.contains(QStringLiteral("桁あふれ")), tenth) << line.toStdString();
        // 9 × 99,999,999,999,999 = 899,999,999,999,991, which still fits. The tenth would bring
        // the sum to 999,999,999,999,990.
        EXPECT_EQ(line.contains(QStringLiteral("899,999,999,999,991")), !tenth) << line.toStdString();
        // These digits begin the largest amount a signed 64-bit integer with four decimals can
        // hold, so they would appear if the sum were held at that limit.
        EXPECT_FALSE(line.contains(QStringLiteral("922,337,203,685,47"))) << line.toStdString();
        // An open list is only brought forward by open(), so it has to be closed for the next pass
        // to load afresh.
        w->close();
    }
}

// Fourteen-digit totals: each list's totals line shows its whole text, smaller where it must.
TEST_P(SlipList, FourteenDigitTotalsShowWhole) {
    QUBRAsetClock(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
    for (const int kind : {1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(kind);
        // The two amounts differ by one so that the sum ends in an unmistakable digit:
        // 9,999,999,999,999 + 9,999,999,999,998 = 19,999,999,999,997. The negative profit
        // lengthens the text by its minus signs where profit is shown.
        for (int i = 0; i < 2; ++i)
            addSlip({.dcat = kind,
                     .date = QStringLiteral("2026-03-10 00:00:00"),
                     .price1 = 9999999999999.0 - i,
                     .price2 = 999999999999,
                     .price3 = 9999999999999.0 - i,
                     .profit = -9999999999999});
        WlistDENPYO* w = WlistDENPYO::open(kind);
        QApplication::processEvents();
        // shownFont belongs to QUBRAfitLabel, so the label must really be one; the assertion stops
        // the test before a null pointer is used.
        const auto* line = qobject_cast<const QUBRAfitLabel*>(w->STdispPriceResult);
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->text().contains(QStringLiteral("19,999,999,999,997")))
            << line->text().toStdString();
        const QFontMetrics shown(line->shownFont());
        // Measured in the font the label draws with, since that may be smaller than the one set on
        // it; the text has to fit inside the contents, not just the outer frame.
        EXPECT_LE(shown.horizontalAdvance(line->text()), line->contentsRect().width())
            << line->text().toStdString();
        w->close();
    }
}

// The window: one per kind through its slot, the default range, the customer
// look-up-free search by Shift+Return, copy of a sales slip, and the totals line.
TEST_P(SlipList, WindowOpensOncePerKindAndCopiesSalesSlips) {
    QUBRAsetClock(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
    // Dated on the first day of the default range, with the slip of 2026-01-31 one day before it,
    // so the single row below proves the start date is included and the day before is not.
    const int recent = addSlip({.dcat = 4,
                                .date = QStringLiteral("2026-02-01 00:00:00"),
                                .cust1 = QStringLiteral("東商"),
                                .price1 = 1000,
                                .kenmei = QStringLiteral("Shelf")});
    // The search word is in kenmei only. The estimates test shows a slip without lines not being
    // found that way, so this line gives the slip one, with a name that doesn't match.
    addLine({.slip = recent, .name = QStringLiteral("Desk")});
    addSlip({.dcat = 4, .date = QStringLiteral("2026-01-31 00:00:00"), .price1 = 5});

    WlistDENPYO* w = WlistDENPYO::open(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(app_->WINlistU.data(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("売上伝票一覧"));
    EXPECT_EQ(w->EFtargetDate2->text(), QStringLiteral("2026-02-01"));
    EXPECT_EQ(w->LBlist->ListCount(), 1);
    // Tax and total with tax are sums of the stored price2 and price3, which this slip leaves
    // unset; they aren't worked out from the 1,000.
    EXPECT_EQ(w->STdispPriceResult->text(),
              QStringLiteral("【売上】1,000【消費税】0【税込合計】0【粗利】0【伝票件数】1"));
    EXPECT_EQ(WlistDENPYO::open(4), w) << "an open list only comes forward";

    // Shift+Return searches with the typed text even when nothing changed.
    w->EFtargetDate2->setText(QString());
    w->EFcust->setFocus();
    QTest::keyClicks(w->EFcust, QStringLiteral("shelf"));
    QTest::keyClick(w->EFcust, Qt::Key_Return, Qt::ShiftModifier);
    // With the start date emptied the January slip is in range too, so a load that ignored the
    // text would show two rows. Lower-case "shelf" has to find "Shelf".
    EXPECT_EQ(w->LBlist->ListCount(), 1);

    w->LBlist->setListIndex(0);
    EXPECT_TRUE(w->PBdelete->isEnabled());
    EXPECT_TRUE(w->PBduplicate->isEnabled());
    QTest::mouseClick(w->PBduplicate, Qt::LeftButton);
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    // The sign tells the slip window what to do: a negative code starts a copy of that slip, a
    // positive one opens it, and 0 starts a new slip. The cast relies on the slip windows of these
    // tests being StandInSlip.
    EXPECT_EQ(static_cast<StandInSlip*>(app_->WINdenpyo(4, 0))->startedWith, -recent);
    // Closed so that the count of 1 after Return refers to the newly opened window.
    app_->WINdenpyo(4, 0)->asWidget()->close();

    // Return on the row opens the slip and disables 削除.
    w->LBlist->setFocus();
    QTest::keyClick(w->LBlist, Qt::Key_Return);
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    EXPECT_EQ(static_cast<StandInSlip*>(app_->WINdenpyo(4, 0))->startedWith, recent);
    EXPECT_FALSE(w->PBdelete->isEnabled());

    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the offscreen screen is small
    w->resize(1000, 800);
    // The resize reaches the children through events, so the test waits for it. The list is 40
    // narrower than the window, 1000 - 40 = 960, and below it is 145 lower, 800 - 145 = 655.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->LBlist->width() == 960; }));
    EXPECT_EQ(w->PBreturn->x(), 910);
    EXPECT_EQ(w->LBlist->height(), 655);

    QTest::mouseClick(w->PBreturn, Qt::LeftButton);
    // No event loop runs here, so the deferred deletion of the closed window is carried out by
    // hand; only then is the application's pointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app_->WINlistU.isNull());
}

// On an estimate the copy button beeps and opens no window, while the new button still opens an
// empty slip. The clock isn't set in this test, so the start date is emptied rather than relying
// on the default range to include the slip.
TEST_P(SlipList, CopyOnOtherKindsOnlyBeeps) {
    const int slip = addSlip({.dcat = 1, .date = QStringLiteral("2026-01-01 00:00:00"), .price1 = 1});
    WlistDENPYO* w = WlistDENPYO::open(1);
    w->EFtargetDate2->setText(QString());
    w->EFcust->setFocus();
    QTest::keyClick(w->EFcust, Qt::Key_Return);  // the date change reloads
    ASSERT_EQ(w->LBlist->ListCount(), 1);
    w->LBlist->setListIndex(0);
    // The beep counter keeps running, so only the difference from this reading says anything.
    const int beeps = QUBRAseam::beepCount();
    QTest::mouseClick(w->PBduplicate, Qt::LeftButton);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(app_->WINdenpyoCount(1), 0);
    QTest::mouseClick(w->PBnew, Qt::LeftButton);
    ASSERT_EQ(app_->WINdenpyoCount(1), 1);
    EXPECT_EQ(static_cast<StandInSlip*>(app_->WINdenpyo(1, 0))->startedWith, 0);
    (void)slip;
    w->close();
}

// Dates: a text that is no date is emptied on leaving the field; reversed dates swap
// when the search field gets the focus; Return in a date field only moves on.
TEST_P(SlipList, DateFieldsOfTheWindow) {
    QUBRAsetClock(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    WlistDENPYO* w = WlistDENPYO::open(6);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // hasFocus() is true only inside the active window, so without this wait the focus checks
    // below would fail at random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->EFtargetDate2->text(), QStringLiteral("2025-12-01"));
    EXPECT_EQ(w->STdispPriceResult->text(), QStringLiteral("【仕入】0【消費税】0【税込合計】0【伝票件数】0"));
    // Added after the window has loaded and dated before its default range, so it can only appear
    // once the list is loaded again with other dates.
    addSlip({.dcat = 6, .date = QStringLiteral("2025-06-01 00:00:00"), .price1 = 40});

    w->EFtargetDate1->setFocus();
    QTest::keyClicks(w->EFtargetDate1, QStringLiteral("2025/5/1"));
    QTest::keyClick(w->EFtargetDate1, Qt::Key_Return);
    EXPECT_TRUE(w->EFtargetDate2->hasFocus());
    EXPECT_EQ(w->EFtargetDate1->text(), QStringLiteral("2025/5/1")) << "a valid date stays as typed";
    w->EFtargetDate2->selectAll();
    QTest::keyClicks(w->EFtargetDate2, QStringLiteral("2025/7/1"));
    QTest::keyClick(w->EFtargetDate2, Qt::Key_Return);
    EXPECT_TRUE(w->EFcust->hasFocus());
    // EFtargetDate1 holds the later end. The dates were typed as May and then July, so they change
    // places here and are also rewritten as yyyy-MM-dd.
    EXPECT_EQ(w->EFtargetDate1->text(), QStringLiteral("2025-07-01"));
    EXPECT_EQ(w->EFtargetDate2->text(), QStringLiteral("2025-05-01"));
    EXPECT_EQ(w->LBlist->ListCount(), 0) << "no reload before Return in the search field";
    QTest::keyClick(w->EFcust, Qt::Key_Return);
    EXPECT_EQ(w->LBlist->ListCount(), 1);
    EXPECT_EQ(w->STdispPriceResult->text(),
              QStringLiteral("【仕入】40【消費税】0【税込合計】0【伝票件数】1"));
    QTest::keyClick(w->LBlist, Qt::Key_Escape);
    EXPECT_TRUE(w->EFtargetDate1->hasFocus());

    // A date that is no day stays as typed with a beep on leaving, and nothing is listed
    // for it until it is put right; blanks mean no bound.
    w->EFtargetDate1->selectAll();
    QTest::keyClicks(w->EFtargetDate1, QStringLiteral("2025/2/30"));
    int beeps = QUBRAseam::beepCount();
    w->EFtargetDate2->setFocus();
    EXPECT_EQ(w->EFtargetDate1->text(), QStringLiteral("2025/2/30"));
    EXPECT_EQ(QUBRAseam::beepCount() - beeps, 1);
    w->EFcust->setFocus();
    // Read again after the focus change, so that a beep on the way into the field isn't counted as
    // one of Return.
    beeps = QUBRAseam::beepCount();
    QTest::keyClick(w->EFcust, Qt::Key_Return);
    EXPECT_EQ(QUBRAseam::beepCount() - beeps, 1);
    // The refused search leads the user back to the field that holds the wrong date.
    EXPECT_TRUE(w->EFtargetDate1->hasFocus());
    EXPECT_EQ(w->LBlist->ListCount(), 1) << "the list stays as it was";
    w->EFtargetDate1->setText(QStringLiteral("　 "));
    w->EFtargetDate2->setFocus();
    EXPECT_EQ(w->EFtargetDate1->text(), QString());
    w->close();
}

// Return with a name and no customer chosen looks the customer up (a single match
// needs no dialog); the next Return loads the list filtered by that customer.
TEST_P(SlipList, CustomerLookUpFiltersTheList) {
    EXPECT_DONE(app_->MSTcust->insertDataP(
        QStringLiteral("name,URflag,SHflag,X_searchStr"),
        {QStringLiteral("Yamada Shoji"), true, false, QUBRAmakeSearchStr(QStringLiteral("Yamada Shoji"))}));
    // Must be read before the next insert, since addSlip would replace the last id.
    const int yamada = int(QUBRAlastInsertId());
    addSlip({.dcat = 2, .date = QStringLiteral("2026-01-02 00:00:00"), .cust = yamada, .price1 = 10});
    addSlip({.dcat = 2, .date = QStringLiteral("2026-01-01 00:00:00"), .price1 = 20});
    const int invalid = addSlip({.dcat = 2, .date = QStringLiteral("2026-01-01 00:00:00"), .invalid = true});
    WlistDENPYO* w = WlistDENPYO::open(2);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->EFtargetDate2->setText(QString());
    w->EFcust->setFocus();
    QTest::keyClicks(w->EFcust, QStringLiteral("yamada"));
    QTest::keyClick(w->EFcust, Qt::Key_Return);
    // The first Return only completes the name from "yamada" and settles the customer; the list
    // isn't checked until the second.
    EXPECT_EQ(w->EFcust->text(), QStringLiteral("Yamada Shoji"));
    QTest::keyClick(w->EFcust, Qt::Key_Return);
    // The two rows are the customer's slip and the invalid one, which has no customer; the slip of
    // 20 is filtered out.
    ASSERT_EQ(w->LBlist->ListCount(), 2) << "an invalid slip is listed whatever the filter";
    w->EFtargetDate1->setText(QStringLiteral("2025-12-31"));
    w->EFcust->setFocus();
    QTest::keyClick(w->EFcust, Qt::Key_Return);
    // An end of 2025-12-31 shuts out the customer's slip of 2026-01-02, and the invalid slip stays
    // although it is later too.
    EXPECT_EQ(w->LBlist->ListCount(), 1);
    EXPECT_EQ(w->LBlist->Cell(0, 0), QString::number(invalid));
    w->close();
}

// The customer stays the filter until the search field is emptied or its whole text is
// replaced (typed or pasted over): then Return looks up the customer now named and the
// next Return lists that one's slips. Typing into a part of the name keeps the customer.
TEST_P(SlipList, TheSearchFieldsWholeTextReplacedIsANewSearch) {
    int codes[2] = {};
    const char* names[2] = {"Yamada Shoji", "Kawada Bussan"};
    for (int i = 0; i < 2; ++i) {
        const QString name = QString::fromUtf8(names[i]);
        EXPECT_DONE(app_->MSTcust->insertDataP(QStringLiteral("name,URflag,SHflag,X_searchStr"),
                                               {name, true, false, QUBRAmakeSearchStr(name)}));
        codes[i] = int(QUBRAlastInsertId());
    }
    // n % 2 gives the first customer slips 0 and 2 and the second customer slip 1, so the two
    // filters can't be confused by their rows.
    QStringList slips[2];
    for (int n = 0; n < 3; ++n)
        slips[n % 2] << QString::number(addSlip({.dcat = 4,
                                                 .date = QStringLiteral("2026-01-0%1 00:00:00").arg(n + 1),
                                                 .cust = codes[n % 2],
                                                 .price1 = 10}));
    WlistDENPYO* w = WlistDENPYO::open(4);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->EFtargetDate2->setText(QString());
    // Sorted because the list runs by date while slips holds the codes in the order they were
    // added.
    const auto listed = [&] {
        QStringList rows = column(*w->LBlist, 0);
        rows.sort();
        return rows;
    };
    int shown = 0;
    // Names alternate within each way of replacing, so from the second pass on the field still
    // holds the other customer, whose filter must give way.
    for (const ReplaceBy how : {ReplaceBy::Keys, ReplaceBy::MenuPaste})
        for (const int i : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(QString::fromUtf8(nameOf(how)), QString::fromUtf8(names[i]))
                             .toStdString());
            w->EFcust->setFocus();
            // Only the first six letters in lower case go in, so the full name in the field
            // afterwards proves that the look-up took place.
            replaceWhole(w->EFcust, QString::fromUtf8(names[i]).left(6).toLower(), how);
            QTest::keyClick(w->EFcust, Qt::Key_Return);
            EXPECT_EQ(w->EFcust->text(), QString::fromUtf8(names[i]));
            QTest::keyClick(w->EFcust, Qt::Key_Return);
            EXPECT_EQ(listed(), slips[i]);
            shown = i;
        }
    // Typed into a part of it, the name keeps its customer as the filter.
    w->EFcust->setFocus();
    // Puts the cursor at the end with nothing selected, so the keys add to the name; typing over a
    // selection would count as a new search.
    w->EFcust->end(false);
    QTest::keyClicks(w->EFcust, QStringLiteral(" x"));
    QTest::keyClick(w->EFcust, Qt::Key_Return);
    EXPECT_EQ(listed(), slips[shown]);
    w->close();
}

// A slip deleted through the list asks the ledger passes to catch up with the marks
// it lowered; without passes to ask (no main window) the delete goes through alone.
TEST_P(SlipList, DeleteAsksTheLedgerPassesToCatchUp) {
    // Counts the requests only, so the test sees that the passes were asked for without running
    // them.
    struct Jobs : LedgerJobs {
        int started = 0;
        void THREADstart() override { ++started; }
    } jobs;
    QUBRAsetClock(QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
    const int first = addSlip({.dcat = 4, .date = QStringLiteral("2026-03-10 00:00:00"), .price1 = 1});
    const int second = addSlip({.dcat = 4, .date = QStringLiteral("2026-03-11 00:00:00"), .price1 = 2});
    WlistDENPYO* w = WlistDENPYO::open(4);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LBlist->ListCount(), 2);
    for (const bool registered : {true, false}) {
        // The second pass also withdraws the registration, so the application isn't left with a
        // pointer to this local object when the test ends.
        app_->setLedgerJobs(registered ? &jobs : nullptr);
        w->LBlist->setListIndex(0);
        ASSERT_TRUE(w->PBdelete->isEnabled());
        DialogScript script;
        script.button(QStringLiteral("削除しますか"), 2);
        QTest::mouseClick(w->PBdelete, Qt::LeftButton);
    }
    // Two slips were deleted but only the first delete had someone to ask.
    EXPECT_EQ(jobs.started, 1);
    EXPECT_EQ(slipCount(first) + slipCount(second), 0);
    w->close();
}

// A delete that fails, in the slip or in the ledger marks that go with it, leaves the
// slip, its lines, the marks and the row as they were, and is told once after the rollback.
TEST_P(SlipList, FailedDeleteChangesNothing) {
    // One case refuses the removal of the slip itself, the other the update of the product's mark,
    // so the rollback is tried from both kinds of write.
    const struct {
        const char* table;
        const char* event;
    } cases[] = {{"TBLhead", "delete"}, {"TBLprod", "update"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const int cust = addCust(QStringLiteral("東商"));
        const int slip =
            addSlip({.dcat = 4, .date = QStringLiteral("2026-10-05 00:00:00"), .cust = cust, .price1 = 700});
        addLine({.slip = slip, .prod = addProd(QStringLiteral("棚"))});
        QWidget host;
        auto* list = new LBheadDENPYO(&host);
        list->loadData(4, QStringLiteral("2999-12-31"), QStringLiteral("1901-12-31"), 0, QString());
        list->setListIndex(0);
        const QString table = QString::fromLatin1(c.table);
        const QString event = QString::fromLatin1(c.event);
        refuseWrites(event, table);
        {
            DialogScript script;
            // Three dialogs in this order: the question, answered with yes, the database error,
            // and the message that the data is as before. The count of 3 below rules out a second
            // report.
            script.button(QStringLiteral("削除しますか"), 2)
                .button(QStringLiteral("DB エラー"), 1)
                .button(QStringLiteral("伝票を削除できませんでした。データベースは削除前のままです。"), 1);
            list->deleteOneLine();
            EXPECT_EQ(script.shown().size(), 3);
        }
        EXPECT_EQ(slipCount(slip), 1);
        EXPECT_EQ(lineCount(slip), 1) << "the lines stay with their header";
        EXPECT_EQ(list->ListCount(), 1);
        EXPECT_EQ(list->TOTALpriceWithoutTax, yen(700));
        // The mark is still empty, so no write to the customer outlived the failure either.
        EXPECT_EQ(mark(QStringLiteral("TBLcust"), cust), QString());
        // The trigger has to go first: in the first case it would refuse the clearing of TBLhead
        // below. Both tables are then emptied so that row 0 of the next case is that case's own
        // slip.
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmeisai")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLhead")));
    }
}

}  // namespace

// TEST_P bodies run only once they are instantiated, so removing this would drop the SlipList
// tests. SlipListTotals is a plain TEST and doesn't depend on it.
TALVEX_BOTH_ENGINES(SlipList);
