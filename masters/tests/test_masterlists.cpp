/*
 * Checks the customer and product lists by storing rows with SQL, loading them into a list inside
 * a shown window, and reading back texts, order, selection and scroll position. Most checks read
 * the first column, which holds the row's key, so one comparison covers order and filter together.
 * A spy on addRowComplete counts loads and single-row refreshes; where it is created decides which
 * of them it sees. Each list is a child of a host on the stack and is deleted with it. The term
 * texts are tested apart, without a window or rows.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "masters/LBcustMaster.h"
#include "controls/LBheadingSort.h"
#include "masters/LBprodMaster.h"
#include "masters/tests/PickerTest.h"

namespace {

class MasterLists : public PickerTest {
protected:
    // Reads the rows as they are displayed, so the result follows the current sort and filter.
    static QStringList column(const QUBRAlistBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, c);
        return out;
    }
    // Clicks a heading as the user does.
    static void clickHeading(QUBRAlistBox& list, int c) {
        QHeaderView* h = list.horizontalHeader();
        // The click goes to the viewport, which is where a scroll area gets its mouse events. The
        // middle of the section is used because a press near its edge would start resizing the
        // column; sectionViewportPosition already allows for horizontal scrolling.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // a, b, c are limit day, month step and pay day for the UR side, and d, e, f the same for the
    // SH side. The code is bound last because its placeholder stands last, in the where clause.
    void setTerms(int code, bool ur, int a, int b, int c, bool sh, int d, int e, int f) {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLcust set URflag=?,URlimitDay=?,URincomeMonth=?,URincomeDay=?,SHflag=?,"
                           "SHlimitDay=?,SHpayMonth=?,SHpayDay=? where U_CODE=?"),
            {ur, a, b, c, sh, d, e, f, code}));
    }
};

TEST_P(MasterLists, TermTexts) {
    struct Case {
        int day, month, pay;
        const char16_t* text;
    };
    // A day of 0 or less gives ×, and 29 already counts as the end of the month (末) while 28 is
    // still printed as a day. Months 0, 1 and 2 have words of their own; from 3 the number is
    // written with two digits, as in 03ヶ月.
    const Case cases[] = {{20, 1, 10, u"20/翌/10"},   {31, 1, 31, u"末/翌/末"},    {5, 0, 25, u"05/当/25"},
                          {0, 0, 0, u"×/当/×"},       {15, 3, 5, u"15/03ヶ月/05"}, {28, 2, 29, u"28/翌々/末"},
                          {-3, 12, 1, u"×/12ヶ月/01"}};
    for (const Case& c : cases)
        EXPECT_EQ(LBcustMaster::makeLimitString(c.day, c.month, c.pay), QString::fromUtf16(c.text));
}

// Loads in query order, sorts by a heading, and a new load returns to the query order.
TEST_P(MasterLists, CustomerListLoadsSortsAndReturnsToQueryOrder) {
    // The rows go in with the readings ヤマダ, アオキ and none, and are expected as none, アオキ, ヤマダ. A
    // list in order of rising code would therefore not pass.
    const int b = addCust({QStringLiteral("山田 商事"), QStringLiteral("ヤマダ ショウジ"), true, true,
                           QStringLiteral("03 1111"), QStringLiteral("東京都 "), QStringLiteral("千代田区")});
    const int a =
        addCust({QStringLiteral("青木"), QStringLiteral("アオキ"), false, true, QStringLiteral("099")});
    const int c = addCust({QStringLiteral("無読み"), QString(), true, false, QStringLiteral("011")});
    setTerms(b, true, 20, 1, 10, true, 31, 0, 0);
    // The UR terms are filled in although the flag is off, so the "-" expected in column 4 comes
    // from the flag and not from empty terms.
    setTerms(a, false, 20, 1, 10, true, 5, 3, 25);
    QWidget host;
    host.resize(800, 500);
    auto* list = new LBcustMaster(&host);
    list->setGeometry(20, 93, 730, 387);
    host.show();
    QSignalSpy done(list, &LBcustMaster::addRowComplete);

    // A full-width and a half-width blank together count as no search text, so all three customers
    // are listed.
    list->loadData(QStringLiteral("　 "));
    // One signal for the whole load, not one for each of the three rows.
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(list->totalDataCount, 3);
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(c), QString::number(a), QString::number(b)}));
    // The name is preceded by the first letter of the reading and ）; without a reading the ）
    // stands alone. Blanks inside the name, the address and the telephone number are dropped: 山田
    // 商事 becomes 山田商事 and 03 1111 becomes 031111.
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("）無読み"));
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("ヤ）山田商事"));
    EXPECT_EQ(list->Cell(2, 2), QStringLiteral("東京都千代田区"));
    EXPECT_EQ(list->Cell(2, 3), QStringLiteral("031111"));
    EXPECT_EQ(list->Cell(2, 4), QStringLiteral("20/翌/10"));
    EXPECT_EQ(list->Cell(2, 5), QStringLiteral("末/当/×"));
    EXPECT_EQ(list->Cell(1, 4), QStringLiteral("-"));
    EXPECT_EQ(list->Cell(1, 5), QStringLiteral("05/03ヶ月/25"));
    EXPECT_EQ(list->ListIndex(), -1);

    clickHeading(*list, 3);  // by TEL
    // The numbers are compared as texts: 011, 031111, 099.
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(c), QString::number(b), QString::number(a)}));
    list->loadData(QString());
    // -1 stands for no heading sort; the load has dropped the click on TEL.
    EXPECT_EQ(list->sorter()->sortColumn(), -1);
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(c), QString::number(a), QString::number(b)}));

    // Typed in hiragana, found by the katakana reading ヤマダ. The total stays 3 because it counts
    // the customers in the table and not the rows the search left.
    list->loadData(QStringLiteral("やまだ"));
    EXPECT_EQ(column(*list, 0), QStringList{QString::number(b)});
    EXPECT_EQ(list->totalDataCount, 3);
    list->loadData(QStringLiteral("%"));
    EXPECT_EQ(list->ListCount(), 0) << "a typed % matches only itself";
}

// A saved customer's row is refreshed in place or appended, scrolled to only when out of view.
TEST_P(MasterLists, CustomerListShowsOneSavedCustomer) {
    // The two-digit numbers make the order of the readings equal to the order of insertion, so the
    // customer with code 2 is 客01 in row 1. Forty rows are more than the list can show at once.
    for (int i = 0; i < 40; ++i)
        addCust({QStringLiteral("客%1").arg(i, 2, 10, QChar(u'0')),
                 QStringLiteral("キャク%1").arg(i, 2, 10, QChar(u'0'))});
    QWidget host;
    host.resize(800, 500);
    auto* list = new LBcustMaster(&host);
    list->setGeometry(20, 93, 730, 387);
    host.show();
    list->loadData(QString());
    // Created after the load, so it counts the single-row refreshes alone.
    QSignalSpy done(list, &LBcustMaster::addRowComplete);
    // A selection away from the refreshed row shows whether the refresh moves it.
    list->setListIndex(3);

    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set name=? where U_CODE=?"),
                                        {QStringLiteral("改名"), 2}));
    list->dispOneLineForEditOrAdd(2);  // in view: nothing moves
    // The name is new, but the letter in front still comes from the unchanged reading キャク01.
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("キ）改名"));
    EXPECT_EQ(list->ListIndex(), 3);
    EXPECT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(done.count(), 1);

    // Its reading ア comes before キャク in the query order, yet the row is put last at index 40: a
    // single added row is not sorted in.
    const int added = addCust({QStringLiteral("新規"), QStringLiteral("ア")});
    list->dispOneLineForEditOrAdd(added);  // appended last, out of view: scrolled and selected
    EXPECT_EQ(list->ListCount(), 41);
    EXPECT_EQ(list->Cell(40, 0), QString::number(added));
    EXPECT_EQ(list->ListIndex(), 40);
    EXPECT_EQ(list->totalDataCount, 41);
    EXPECT_EQ(done.count(), 2);

    list->dispOneLineForEditOrAdd(999);  // gone: nothing changes, no event
    EXPECT_EQ(list->ListCount(), 41);
    EXPECT_EQ(done.count(), 2);
}

TEST_P(MasterLists, ProductListLoadsInCategoryOrder) {
    const int supplier = addCust({QStringLiteral("仕入 先"), QStringLiteral("シイレ"), false, true});
    // Categories of a new company: 1 通常商品 (no 1), 2 その他 (no 99).
    const int p1 = addProd({QStringLiteral("甲"), 1234.5, 1000, 0});
    const int p2 = addProd({QStringLiteral("乙"), -1234.5, 0, 0, true});
    const int p3 = addProd({QStringLiteral("丙"), 1, 1, 1});
    // The categories run against the product codes: p1 gets その他, p2 gets 通常商品. The order expected
    // below can then not come from the codes.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set PcatU_CODE=?,ScustU_CODE=? where U_CODE=?"), {2, supplier, p1}));
    EXPECT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLprod set PcatU_CODE=? where U_CODE=?"), {1, p2}));
    // No category has the code 77. The product must be listed all the same, with an empty category
    // name.
    EXPECT_DONE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLprod set PcatU_CODE=? where U_CODE=?"), {77, p3}));
    QWidget host;
    host.resize(1000, 500);
    auto* list = new LBprodMaster(&host);
    list->setGeometry(0, 0, 990, 400);
    host.show();
    QSignalSpy done(list, &LBprodMaster::addRowComplete);
    list->loadData(QString());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(list->totalDataCount, 3);
    // The missing category sorts first (null number), then 通常商品, then その他.
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(p3), QString::number(p2), QString::number(p1)}));
    EXPECT_EQ(column(*list, 1),
              (QStringList{QString(), QStringLiteral("通常商品"), QStringLiteral("その他")}));
    EXPECT_EQ(list->Cell(1, 4), retiredMark() + QStringLiteral("乙"));
    // Prices get thousands separators and two decimals, with the sign kept in front: -1234.5
    // becomes -1,234.50.
    EXPECT_EQ(list->Cell(2, 5), QStringLiteral("1,234.50"));
    EXPECT_EQ(list->Cell(1, 5), QStringLiteral("-1,234.50"));
    EXPECT_EQ(list->Cell(1, 6), QStringLiteral("0.00"));
    // The supplier's name keeps its blank here, unlike a name in the customer list.
    EXPECT_EQ(list->Cell(2, 8), QStringLiteral("仕入 先"));

    clickHeading(*list, 4);
    EXPECT_EQ(list->sorter()->sortColumn(), 4);
    list->loadData(QStringLiteral("甲"));
    EXPECT_EQ(column(*list, 0), QStringList{QString::number(p1)});

    // Re-shown: the name without the mark, "-" for what cannot be read; append always adds.
    list->loadData(QString());
    list->dispOneLineForEditOrAdd(p3, false);
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("-"));
    EXPECT_EQ(list->Cell(0, 8), QStringLiteral("-"));
    list->dispOneLineForEditOrAdd(p2, false);
    EXPECT_EQ(list->Cell(1, 4), QStringLiteral("乙"));
    list->dispOneLineForEditOrAdd(p2, true);
    EXPECT_EQ(list->ListCount(), 4);
    // Three loads (all, 甲, all again) and three re-shown rows (p3, then p2 twice) make 6.
    EXPECT_EQ(done.count(), 6) << "each re-shown row raises the event, so the counter follows it";
    list->dispOneLineForEditOrAdd(999, false);
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_EQ(done.count(), 6);
}

TALVEX_BOTH_ENGINES(MasterLists);

}  // namespace
