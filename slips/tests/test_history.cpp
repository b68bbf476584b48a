/*
 * Checks the list of earlier slip lines that a slip window offers for reuse. Slips and their lines
 * are stored first, loadData() then fills the list, and the tests read it back through cell texts
 * and cell tags, where the tags carry the codes behind the texts. The first test covers choice,
 * order, formatting and sorting of the rows; the second covers what Return does with and without
 * Shift.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "controls/LBbeforeMeisai.h"
#include "slips/tests/SlipTest.h"

namespace {

class History : public SlipTest {
protected:
    // The key has to be read directly after the insert, as a later insert would replace it.
    int addUnit(const QString& name) {
        EXPECT_DONE(app_->MSTunit->insertDataP(QStringLiteral("name"), {name}));
        return int(QUBRAlastInsertId());
    }
    // Comparing a whole column checks the number of rows and their order at once.
    static QStringList column(const QUBRAlistBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, c);
        return out;
    }
};

// The sales side lists a customer's sales, orders and estimates newest first, leaves
// out the slip being edited and, unless all customers are asked for, other customers.
TEST_P(History, SalesSideLinesOfOneCustomer) {
    const int east = addCust(QStringLiteral("東商"));
    const int west = addCust(QStringLiteral("西商"));
    const int maker = addCust(QStringLiteral("山田製作所"));
    const int box = addUnit(QStringLiteral("箱"));
    const int sale = addSlip({.dcat = 4,
                              .date = QStringLiteral("2026-10-03 00:00:00"),
                              .cust = east,
                              .cust1 = QStringLiteral("東商"),
                              .dno = QStringLiteral("5")});
    const int estimate = addSlip(
        {.dcat = 1, .date = QStringLiteral("2026-10-01 00:00:00"), .cust = east, .dno = QStringLiteral("9")});
    // The newest slip of all, so it would head the list if the slip being edited were not left
    // out.
    const int editing = addSlip({.dcat = 1, .date = QStringLiteral("2026-10-04 00:00:00"), .cust = east});
    const int other = addSlip({.dcat = 2,
                               .date = QStringLiteral("2026-10-02 00:00:00"),
                               .cust = west,
                               .cust1 = QStringLiteral("西商"),
                               .dno = QStringLiteral("3")});
    const int purchase = addSlip({.dcat = 6,
                                  .date = QStringLiteral("2026-10-02 00:00:00"),
                                  .cust = maker,
                                  .dno = QStringLiteral("4")});
    const int s2 = addLine({.slip = sale,
                            .no = 2,
                            .cust = east,
                            .supplier = maker,
                            .name = QStringLiteral("机"),
                            .tanka = 1234.5,
                            .genka = 1000,
                            .count = 3,
                            .price = 1234.6,
                            .unit = box});
    const int s1 = addLine({.slip = sale, .no = 1, .cust = east, .name = QStringLiteral("棚")});
    const int e1 =
        addLine({.slip = estimate, .dcat = 1, .no = 1, .cust = east, .name = QStringLiteral("椅子")});
    addLine({.slip = editing, .dcat = 1, .cust = east});
    // The line belongs to east but its slip to west. It is listed for east all the same, and its
    // slip number appears with the slip's customer, as 西商（3）.
    const int w1 = addLine({.slip = other, .dcat = 2, .cust = east, .name = QStringLiteral("棚板")});
    const int p1 = addLine({.slip = purchase,
                            .dcat = 6,
                            .cust = maker,
                            .name = QStringLiteral("鋼材"),
                            .tanka = 50,
                            .genka = 40});

    QWidget host;
    auto* list = new LBbeforeMeisai(&host);
    // The arguments are the customer, the search text, whether to take all customers, the slip
    // category and the slip to leave out. Category 1 here and 4 below both list the sales side.
    list->loadData(east, QString(), false, 1, editing);
    ASSERT_EQ(column(*list, 0), (QStringList{QString::number(s1), QString::number(s2), QString::number(w1),
                                             QString::number(e1)}));
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("2026-10-03"));
    EXPECT_EQ(list->Cell(1, 2), QStringLiteral("5"));
    EXPECT_EQ(list->Cell(2, 2), QStringLiteral("西商（3）"));
    EXPECT_EQ(list->Cell(1, 4), QStringLiteral("売上"));
    EXPECT_EQ(list->Cell(3, 4), QString());
    // A unit price with a fraction shows two decimals and a whole one none, while the amount is
    // rounded to whole yen: 1234.6 becomes 1,235.
    EXPECT_EQ(list->Cell(1, 6), QStringLiteral("1,234.50"));
    EXPECT_EQ(list->Cell(1, 7), QStringLiteral("1,000"));
    EXPECT_EQ(list->Cell(1, 8), QStringLiteral("3"));
    EXPECT_EQ(list->Cell(1, 9), QStringLiteral("箱"));
    // The unit column's tag holds the unit's code, "0" for a line without a unit, and the tag of
    // column 0 holds the code of the line's slip.
    EXPECT_EQ(list->CellTag(1, 9).toString(), QString::number(box));
    EXPECT_EQ(list->Cell(1, 10), QStringLiteral("1,235"));
    EXPECT_EQ(list->Cell(1, 12), QStringLiteral("山田製作所"));
    EXPECT_EQ(list->CellTag(1, 0).toString(), QString::number(sale));
    EXPECT_EQ(list->CellTag(0, 9).toString(), QStringLiteral("0"));

    // A sort by a heading moves whole rows: the codes the host reads stay with their line.
    QHeaderView* heading = list->horizontalHeader();
    // The heading needs its final layout before section positions are read. The click goes to the
    // viewport, where the header takes its mouse input, and to the middle of the section, away
    // from the edges that resize it.
    list->resize(900, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::mouseClick(
        heading->viewport(), Qt::LeftButton, {},
        QPoint(heading->sectionViewportPosition(5) + heading->sectionSize(5) / 2, heading->height() / 2));
    // The order agrees with the code points 673A, 68DA and 6905, and 棚 precedes 棚板 as its prefix.
    EXPECT_EQ(column(*list, 5), (QStringList{QStringLiteral("机"), QStringLiteral("棚"),
                                             QStringLiteral("棚板"), QStringLiteral("椅子")}));
    EXPECT_EQ(list->Cell(0, 0), QString::number(s2));
    EXPECT_EQ(list->CellTag(0, 0).toString(), QString::number(sale));
    EXPECT_EQ(list->CellTag(0, 9).toString(), QString::number(box));

    list->loadData(east, QStringLiteral("棚"), false, 4, 0);
    EXPECT_EQ(column(*list, 0), (QStringList{QString::number(s1), QString::number(w1)}));
    // With all customers asked for, the code 0 does not restrict the list. Only two stored names
    // contain 棚, so the count stays at two.
    list->loadData(0, QStringLiteral("棚"), true, 4, 0);
    EXPECT_EQ(list->ListCount(), 2);

    // The purchase side: purchases and purchase orders, no cost, no unit-price heading.
    list->loadData(maker, QStringLiteral("　 "), false, 6, 0);
    ASSERT_EQ(column(*list, 0), QStringList{QString::number(p1)});
    EXPECT_EQ(list->Heading(6), QStringLiteral(" "));
    EXPECT_EQ(list->Cell(0, 6), QStringLiteral("50"));
    EXPECT_EQ(list->Cell(0, 7), QString());
}

// Return raises DoubleClick for the host; Shift+Return opens the line's slip.
TEST_P(History, ReturnHandsTheRowOverAndShiftOpensTheSlip) {
    const int east = addCust(QStringLiteral("東商"));
    const int sale = addSlip({.dcat = 4, .cust = east});
    addLine({.slip = sale, .cust = east, .name = QStringLiteral("棚")});
    QWidget host;
    auto* list = new LBbeforeMeisai(&host);
    host.show();
    list->loadData(east, QString(), false, 4, 0);
    QSignalSpy handed(list, &QUBRAlistBox::DoubleClick);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(handed.count(), 0) << "no row selected";
    list->setListIndex(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(handed.count(), 1);
    // The plain Return only raised the signal; no slip window was opened.
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);
    QTest::keyClick(list, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(handed.count(), 1);
    // Has to hold before window 0 of this category is fetched and cast below.
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    EXPECT_EQ(static_cast<StandInSlip*>(app_->WINdenpyo(4, 0))->startedWith, sale);
}

}  // namespace

TALVEX_BOTH_ENGINES(History);
