/*
 * Runs the two dialogs that carry lines from source slips into another slip: WsearchDenS, which
 * lists lines of several slips at once, and WsearchDenU, which lists slips and then the lines of
 * the selected one. The tests insert header and line rows first, then call prepare() with the kind
 * of the target slip, since that call fills the list. Ticks are set in the list cells, a button is
 * clicked, and result() is read as line codes joined by commas. Whether a slip was closed is read
 * back from the database through closed(), not from the dialog.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "lib/QUBRAlistDelegate.h"
#include "slips/LBdenSearchS1.h"
#include "slips/LBdenSearchU1.h"
#include "slips/LBdenSearchU2.h"
#include "slips/WsearchDenS.h"
#include "slips/WsearchDenU.h"
#include "slips/tests/SlipTest.h"

namespace {

class Transfer : public SlipTest {
protected:
    // Queries the header again at every call, so it sees what the dialog wrote. It takes row 0
    // unchecked, so the slip must exist. A NULL flag has to read as false: the purchase-side test
    // sets one and expects the slip to count as open.
    bool closed(int slip) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select FLGtimeOut from TBLhead where U_CODE=") + QUBRAsq(QString::number(slip)));
        return QUBRAfield(rs.row(0)[0], rs.localFile()).BooleanValue();
    }
    // Collects one column in display order, so a single comparison checks which rows are listed,
    // how many there are and how they are sorted.
    static QStringList column(const QUBRAlistBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.ListCount(); ++r) out << list.Cell(r, c);
        return out;
    }
};

// The purchase-side dialog shows a supplier's short name and the slip's date, number and
// customer whole, and still fits the screen of a small notebook.
TEST_P(Transfer, PurchaseSideShowsSupplierAndSlipWhole) {
    const int maker = addCust(QStringLiteral("大和印刷株式会社大阪支店"), QStringLiteral("大和印刷大阪支店"));
    const int slip = addSlip({.dcat = 3,
                              .date = QStringLiteral("2026-10-01 00:00:00"),
                              .cust1 = QStringLiteral("株式会社平和興業"),
                              .dno = QStringLiteral("26-00027")});
    addLine({.slip = slip, .dcat = 3, .no = 1, .supplier = maker, .name = QStringLiteral("棚")});
    WsearchDenS& dialog = WsearchDenS::instance();
    dialog.prepare(6);
    dialog.show();
    LBdenSearchS1& list = *dialog.LBmeisai;
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.Cell(0, 2), QStringLiteral("2026-10-01【26-00027】株式会社平和興業"));
    // Columns 1 and 2 hold the supplier and the slip label. The text is measured in the cell's own
    // font against the area the delegate leaves for text, which may be narrower than the column.
    for (int c : {1, 2}) {
        const QStyleOptionViewItem cell = list.cellOption(0, c);
        EXPECT_LE(QFontMetrics(cell.font).horizontalAdvance(cell.text),
                  QUBRAlistDelegate::textArea(cell).width())
            << cell.text.toStdString();
    }
    // Every column in view, room kept for a vertical scroll bar.
    int widths = 0;
    for (int c = 0; c < list.ColumnCount(); ++c) widths += list.columnWidth(c);
    // The frame counts on both sides. The bar's size hint is used because a list of one row need
    // not show the bar, yet its width must still be free.
    EXPECT_LE(widths, list.width() - 2 * list.frameWidth() - list.verticalScrollBar()->sizeHint().width());
    EXPECT_LE(dialog.width(), 1366 - 100);
    dialog.close();
    // deleteLater() takes effect in an event loop, and none runs between these statements.
    // Flushing the deferred deletes by hand lets the next instance() start with a new dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Purchase side: lines of every open, valid source slip; "決定" returns the ticked lines
// in the order shown and closes the ticked slips, except one open in a slip window.
TEST_P(Transfer, PurchaseSideTakesTickedLinesAndClosesTickedSlips) {
    // The short name is a single full-width space. It counts as blank, so the list falls back on
    // the full name, while 川田工業 appears as 川田.
    const int maker = addCust(QStringLiteral("山田製作所"), QStringLiteral("　"));
    const int maker2 = addCust(QStringLiteral("川田工業"), QStringLiteral("川田"));
    const int older = addSlip({.dcat = 3,
                               .date = QStringLiteral("2026-10-01 00:00:00"),
                               .cust1 = QStringLiteral("A社"),
                               .dno = QStringLiteral("7")});
    const int newer = addSlip({.dcat = 3,
                               .date = QStringLiteral("2026-10-02 00:00:00"),
                               .cust1 = QStringLiteral("B社"),
                               .dno = QStringLiteral("8")});
    const int done = addSlip({.dcat = 3, .closed = true});
    const int invalid = addSlip({.dcat = 3, .invalid = true});
    const int order = addSlip({.dcat = 2});
    const int o1 = addLine({.slip = older,
                            .dcat = 3,
                            .no = 12,
                            .supplier = maker,
                            .name = QStringLiteral("棚"),
                            .tanka = 1200,
                            .genka = 1000.5,
                            .count = 2.5});
    const int o2 =
        addLine({.slip = older, .dcat = 3, .no = 13, .supplier = maker2, .name = QStringLiteral("机")});
    const int n1 = addLine({.slip = newer, .dcat = 3, .no = 1, .name = QStringLiteral("椅子"), .tanka = -3});
    addLine({.slip = done, .dcat = 3});
    addLine({.slip = invalid, .dcat = 3});
    addLine({.slip = order, .dcat = 2});
    addLine({.slip = -5, .dcat = 3});  // a new slip's lines, no header yet
    // With both flags NULL instead of false the slip must still be listed as open and valid; a
    // filter that merely compares with 0 would lose its line.
    EXPECT_DONE(app_->MSThead->updateData(QStringLiteral("FLGtimeOut=NULL,X_FLGinvalidData=NULL"),
                                          QStringLiteral("U_CODE=") + QUBRAsq(QString::number(newer))));

    WsearchDenS& dialog = WsearchDenS::instance();
    dialog.prepare(6);
    LBdenSearchS1& list = *dialog.LBmeisai;
    // The later slip comes first, and within a slip the lines follow their number: n1 of 10-02,
    // then 12 and 13 of 10-01.
    ASSERT_EQ(column(list, 0), (QStringList{QString::number(n1), QString::number(o1), QString::number(o2)}));
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("山田製作所"));
    EXPECT_EQ(list.Cell(2, 1), QStringLiteral("川田"));
    EXPECT_EQ(list.Cell(0, 1), QString());
    EXPECT_EQ(list.Cell(1, 2), QStringLiteral("2026-10-01【7】A社"));
    EXPECT_EQ(list.Cell(1, 3), QStringLiteral("12"));
    EXPECT_EQ(list.Cell(1, 5), QStringLiteral("1,200"));
    EXPECT_EQ(list.Cell(1, 6), QStringLiteral("2.50"));
    EXPECT_EQ(list.Cell(0, 5), QStringLiteral("-3"));

    app_->WINdenpyoOpen(3, newer);  // the newer purchase order is being edited here
    // Column 8 takes the line and column 9 closes its slip. Row 2 is ticked before row 0, yet the
    // result must be n1,o2, so the row order decides. Row 1 has just the slip tick: the older slip
    // is closed although line o1 is not taken.
    list.setCellCheck(2, 8, true);
    list.setCellCheck(0, 8, true);
    list.setCellCheck(1, 9, true);
    list.setCellCheck(0, 9, true);
    QTest::mouseClick(dialog.PBreturn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QString::number(n1) + u',' + QString::number(o2));
    EXPECT_TRUE(closed(older));
    EXPECT_FALSE(closed(newer)) << "a slip open in a window stays open";
    dialog.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The cost shows as the price for a purchase order; a closed slip is gone.
    WsearchDenS& again = WsearchDenS::instance();
    EXPECT_EQ(again.LBmeisai->ListCount(), 0) << "a fresh dialog";
    // The argument selects the source: 3 lists the line of the kind 2 slip, 6 the lines of kind 3,
    // and 7 finds nothing here.
    again.prepare(3);
    EXPECT_EQ(again.LBmeisai->ListCount(), 1) << "the order received";
    again.prepare(6);
    ASSERT_EQ(column(*again.LBmeisai, 0), QStringList{QString::number(n1)});
    again.LBmeisai->setCellCheck(0, 8, true);
    again.LBmeisai->setCellCheck(0, 9, true);
    // With the slip window gone, an open window no longer protects the newer slip, so it stays
    // open because of the cancel alone. The window count of 1 after the double-click relies on
    // this too.
    app_->WINdenpyo(3, 0)->asWidget()->close();
    QTest::mouseClick(again.PBcancel, Qt::LeftButton);
    EXPECT_EQ(again.result(), QString());
    EXPECT_FALSE(closed(newer));
    // A double-click opens the row's slip.
    again.LBmeisai->setListIndex(0);
    emit again.LBmeisai->DoubleClick();
    ASSERT_EQ(app_->WINdenpyoCount(3), 1);
    EXPECT_EQ(static_cast<StandInSlip*>(app_->WINdenpyo(3, 0))->startedWith, newer);
    again.prepare(7);
    EXPECT_EQ(again.LBmeisai->ListCount(), 0);
    again.close();
}

// Sales side: the lines of the selected slip; another selection drops the ticks.
TEST_P(Transfer, SalesSideTakesLinesOfTheSelectedSlip) {
    const int a = addSlip({.dcat = 2,
                           .date = QStringLiteral("2026-10-02 00:00:00"),
                           .cust1 = QStringLiteral("東商"),
                           .price1 = -3000,
                           .kenmei = QStringLiteral("棚"),
                           .memo = QStringLiteral("急ぎ")});
    const int b =
        addSlip({.dcat = 2, .date = QStringLiteral("2026-10-01 00:00:00"), .cust1 = QStringLiteral("西商")});
    addSlip({.dcat = 1});
    const int a2 = addLine({.slip = a,
                            .dcat = 2,
                            .no = 2,
                            .name = QStringLiteral("机"),
                            .tanka = 1200,
                            .genka = 800,
                            .count = 2.5,
                            .price = 3000});
    const int a1 = addLine({.slip = a, .dcat = 2, .no = 1, .name = QStringLiteral("棚")});
    const int b1 = addLine({.slip = b, .dcat = 2, .no = 1});

    WsearchDenU& dialog = WsearchDenU::instance();
    dialog.prepare(4);
    ASSERT_EQ(column(*dialog.LBdenpyo, 0), (QStringList{QString::number(a), QString::number(b)}));
    EXPECT_EQ(dialog.LBdenpyo->Cell(0, 4), QStringLiteral("-3,000"));
    EXPECT_EQ(dialog.LBdenpyo->Cell(0, 5), QStringLiteral("棚 急ぎ"));
    EXPECT_EQ(dialog.LBmeisai->ListCount(), 0);

    // Selecting a slip is what loads its lines; right after prepare() nothing is selected and the
    // line list is empty.
    dialog.LBdenpyo->setListIndex(0);
    ASSERT_EQ(column(*dialog.LBmeisai, 0), (QStringList{QString::number(a1), QString::number(a2)}));
    EXPECT_EQ(dialog.LBmeisai->Cell(1, 3), QStringLiteral("1,200"));
    EXPECT_EQ(dialog.LBmeisai->Cell(1, 4), QStringLiteral("2.50"));
    EXPECT_EQ(dialog.LBmeisai->Cell(1, 5), QStringLiteral("3,000"));
    dialog.LBmeisai->setCellCheck(0, 7, true);
    dialog.LBdenpyo->setListIndex(1);
    dialog.LBdenpyo->setListIndex(0);
    EXPECT_FALSE(dialog.LBmeisai->CellCheck(0, 7)) << "reloading drops the ticks";
    dialog.LBmeisai->setCellCheck(1, 7, true);
    dialog.LBmeisai->setCellCheck(0, 7, true);
    // The slip tick is independent of the selection: the lines come from the selected slip a,
    // while the ticked slip b is the one closed.
    dialog.LBdenpyo->setCellCheck(1, 6, true);
    QTest::mouseClick(dialog.PBreturn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QString::number(a1) + u',' + QString::number(a2));
    EXPECT_FALSE(closed(a));
    EXPECT_TRUE(closed(b));
    (void)b1;

    // A purchase order takes the cost and cost × quantity.
    dialog.prepare(3);
    // Slip b was closed by the previous run, so a is the one slip left to list.
    ASSERT_EQ(dialog.LBdenpyo->ListCount(), 1);
    dialog.LBdenpyo->setListIndex(0);
    EXPECT_EQ(dialog.LBmeisai->Cell(1, 3), QStringLiteral("800"));
    // The amount is worked out afresh as 800 × 2.5 = 2,000; the stored price of 3,000 belongs to
    // the sales price and is not shown.
    EXPECT_EQ(dialog.LBmeisai->Cell(1, 5), QStringLiteral("2,000"));
    dialog.LBmeisai->setCellCheck(0, 7, true);
    dialog.LBdenpyo->setCellCheck(0, 6, true);
    // Both kinds of tick are set, yet cancelling must leave an empty result, with no codes kept
    // from the earlier run, and slip a open.
    QTest::mouseClick(dialog.PBcancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QString());
    EXPECT_FALSE(closed(a));

    // A double-click opens the source slip.
    dialog.LBdenpyo->setListIndex(0);
    emit dialog.LBdenpyo->DoubleClick();
    ASSERT_EQ(app_->WINdenpyoCount(2), 1);
    EXPECT_EQ(static_cast<StandInSlip*>(app_->WINdenpyo(2, 0))->startedWith, a);
    dialog.close();
}

}  // namespace

TALVEX_BOTH_ENGINES(Transfer);
