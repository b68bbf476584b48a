// The receipts and payments window, offscreen: its run, totals, lines and print.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/ScreenArea.h"
#include "stats/LBcalcIPmeisai.h"
#include "stats/WcalcIP.h"
#include "stats/tests/MoneyStatsTest.h"
#include "testsupport/DialogScript.h"

namespace {

class MoneyWindow : public MoneyStatsTest {
protected:
    void SetUp() override {
        MoneyStatsTest::SetUp();
        cash = addCategory(QStringLiteral("現金"));
        odd = addCategory(oddName());
        const int cust = addPartner(oddName());
        march = slip(5, at(2008, 3, 5), cust, {{cash, 1500}, {odd, 2}}, QStringLiteral("08-00001"));
        slip(7, at(2008, 3, 6), cust, {{odd, 300}}, QStringLiteral("08-00002"));
        april = slip(5, at(2008, 4, 5), cust, {{cash, 9}}, QStringLiteral("08-00003"));
    }
    [[nodiscard]] static bool settle(WcalcIP* w) {
        return QTest::qWaitFor([w] { return !w->calculating() && !w->PW01->isVisible(); }, 10000);
    }
    static void type(EFnumINT* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    int cash = 0, odd = 0, march = 0, april = 0;
};

// Opening computes the working month: every category with its sums, the totals below.
TEST_P(MoneyWindow, OpensOnTheWorkingMonthWithTotals) {
    WcalcIP* w = WcalcIP::open();
    EXPECT_EQ(app_->WINcalcIP, w);
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2008"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("3"));
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->computedYM(), 200803);
    ASSERT_EQ(w->LBlist->ListCount(), 2);
    EXPECT_EQ(w->LBlist->Cell(1, 1), oddName());
    EXPECT_EQ(w->LBlist->Cell(0, 2), QStringLiteral("1,500"));
    EXPECT_EQ(w->LBlist->Cell(1, 3), QStringLiteral("300"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 1), QStringLiteral("合計"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 2), QStringLiteral("1,502"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 3), QStringLiteral("300"));
    EXPECT_EQ(WcalcIP::open(), w);  // the open window only comes forward

    // A step while a run goes only beeps; the fields keep their month.
    w->PBexecCalc->click();
    ASSERT_TRUE(w->calculating());
    w->PBnext->click();
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("3"));
    ASSERT_TRUE(settle(w));
}

// A month typed but not calculated: the lines of a selected category are still those of
// the computed month, while the print prints the typed month.
TEST_P(MoneyWindow, LinesFollowTheComputedMonthAndPrintTheTypedOne) {
    WcalcIP* w = WcalcIP::open();
    ASSERT_TRUE(settle(w));
    type(w->EFmonth, QStringLiteral("4"));
    EXPECT_EQ(app_->DruntimeDefUnique->useMonth, 4);
    w->LBlist->setListIndex(0);
    ASSERT_EQ(w->LBmeisaiI->ListCount(), 1);
    EXPECT_EQ(w->LBmeisaiI->Cell(0, 0), QString::number(march));
    EXPECT_EQ(w->LBmeisaiI->Cell(0, 1), QStringLiteral("03-05"));
    EXPECT_EQ(w->LBmeisaiI->Cell(0, 3), oddName());
    EXPECT_EQ(w->LBmeisaiP->ListCount(), 0);
    w->LBlist->setListIndex(1);
    ASSERT_EQ(w->LBmeisaiP->ListCount(), 1);
    EXPECT_EQ(w->LBmeisaiP->Cell(0, 4), QStringLiteral("300"));

    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(559, 842);
        return g;
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        ASSERT_TRUE(w->PBprint->isEnabled());
        w->PBprint->click();
    }
    QUBRAprintJob::setTarget({});
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->findText(1, QStringLiteral("2008 年 4 月分")));
    EXPECT_TRUE(g->findText(1, oddName()));
    EXPECT_TRUE(g->findText(1, QStringLiteral("9")));

    // Escape in the category list drops the selection and goes to the month.
    w->LBlist->setFocus();
    QTest::keyClick(w->LBlist, Qt::Key_Escape);
    EXPECT_EQ(w->LBlist->ListIndex(), -1);
    EXPECT_EQ(w->LBmeisaiP->ListCount(), 0);
    EXPECT_TRUE(w->EFmonth->hasFocus() || QApplication::focusWidget() == nullptr);
}

// A double-click on a line opens its receipt or payment slip; on no line, nothing.
TEST_P(MoneyWindow, ADoubleClickOpensTheSlip) {
    WcalcIP* w = WcalcIP::open();
    ASSERT_TRUE(settle(w));
    w->LBlist->setListIndex(0);
    emit w->LBmeisaiI->DoubleClick();
    EXPECT_TRUE(app_->opened.isEmpty());
    w->LBmeisaiI->setListIndex(0);
    emit w->LBmeisaiI->DoubleClick();
    w->LBlist->setListIndex(1);
    w->LBmeisaiP->setListIndex(0);
    emit w->LBmeisaiP->DoubleClick();
    ASSERT_EQ(app_->opened.size(), 2);
    EXPECT_EQ(app_->opened[0], std::make_pair(5, march));
    EXPECT_EQ(app_->opened[1].first, 7);
}

// Long names in many lines: the window widens so that every name shows whole and the
// amounts stay in view without scrolling, and it stays on the screen.
TEST_P(MoneyWindow, LongNamesShowWholeBesideTheirAmounts) {
    const QString longName = QStringLiteral("株式会社ロングネーム東日本物流サービスセンター営業本部");
    const int partner = addPartner(longName);
    for (int i = 0; i < 15; ++i) {
        slip(5, at(2008, 3, 10), partner, {{cash, 1234567 + i}},
             QStringLiteral("08-1%1").arg(i, 4, 10, QChar('0')));
        if (i < 3)
            slip(7, at(2008, 3, 11), partner, {{cash, 7654321}},
                 QStringLiteral("08-2%1").arg(i, 4, 10, QChar('0')));
    }
    const QRect screen(0, 0, 1366, 740);
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), screen}});
    const std::shared_ptr<void> realScreens(nullptr, [](void*) { setScreenAreasForTests(std::nullopt); });
    WcalcIP* w = WcalcIP::open();
    ASSERT_TRUE(settle(w));
    const int before = w->width();
    EXPECT_EQ(before, 700);
    w->LBlist->setListIndex(0);
    QApplication::processEvents();
    EXPECT_GT(w->width(), before);
    EXPECT_LE(w->frameGeometry().right(), screen.right());
    EXPECT_LE(w->LBmeisaiP->geometry().right(), w->width() - 20);
    for (LBcalcIPmeisai* lines : {w->LBmeisaiI, w->LBmeisaiP}) {
        SCOPED_TRACE(lines == w->LBmeisaiI ? "receipts" : "payments");
        ASSERT_EQ(lines->Cell(lines->ListCount() - 1, 3), longName);
        for (int r = 0; r < lines->ListCount(); ++r)
            for (int c = 1; c <= 4; ++c) {
                const QStyleOptionViewItem cell = lines->cellOption(r, c);
                EXPECT_TRUE(QUBRAlistDelegate::cutText(cell).isEmpty()) << r << "," << c;
                EXPECT_EQ(cell.font.pointSizeF(), lines->font().pointSizeF())
                    << r << "," << c;  // not made smaller
            }
        EXPECT_LE(lines->columnViewportPosition(4) + lines->columnWidth(4), lines->viewport()->width());
        EXPECT_EQ(lines->horizontalScrollBar()->maximum(), 0);
    }
    EXPECT_TRUE(w->LBmeisaiI->verticalScrollBar()->isVisible());
}

// A 13-digit total shows whole at the list's size: its column widens, in the list and
// in the totals row alike, into what the name column leaves, and stays in view.
TEST_P(MoneyWindow, ThirteenDigitTotalsShowWhole) {
    const int partner = addPartner(QStringLiteral("大口"));
    slip(5, at(2008, 3, 7), partner, {{cash, 520645795000}, {odd, 520645795590}}, QStringLiteral("08-9"));
    slip(7, at(2008, 3, 8), partner, {{cash, 9999999999699}}, QStringLiteral("08-8"));
    WcalcIP* w = WcalcIP::open();
    ASSERT_TRUE(settle(w));
    QApplication::processEvents();
    EXPECT_EQ(w->LBlistTotal->Cell(0, 2), QStringLiteral("1,041,291,592,092"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 3), QStringLiteral("9,999,999,999,999"));
    for (const int c : {2, 3}) {
        SCOPED_TRACE(c);
        const QStyleOptionViewItem cell = w->LBlistTotal->cellOption(0, c);
        EXPECT_TRUE(QUBRAlistDelegate::cutText(cell).isEmpty());
        EXPECT_EQ(cell.font.pointSizeF(), w->LBlistTotal->font().pointSizeF());
        EXPECT_EQ(w->LBlistTotal->columnWidth(c), w->LBlist->columnWidth(c));
        EXPECT_EQ(w->LBlistTotal->columnViewportPosition(c), w->LBlist->columnViewportPosition(c));
        EXPECT_LE(w->LBlistTotal->columnViewportPosition(c) + w->LBlistTotal->columnWidth(c),
                  w->LBlistTotal->viewport()->width());
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            EXPECT_TRUE(QUBRAlistDelegate::cutText(w->LBlist->cellOption(r, c)).isEmpty()) << r;
    }
    EXPECT_EQ(w->LBlist->horizontalScrollBar()->maximum(), 0);
    // The name column keeps most of its room.
    EXPECT_GT(w->LBlist->columnWidth(1), 200);
}

// Invalid fields turn the run, the steps and the print off.
TEST_P(MoneyWindow, AnInvalidMonthTurnsTheButtonsOff) {
    WcalcIP* w = WcalcIP::open();
    ASSERT_TRUE(settle(w));
    for (const auto& [year, month] : {std::pair{"1999", "12"}, {"2024", "13"}, {"2024", "0"}, {"", "3"}}) {
        type(w->EFyear, QString::fromLatin1(year));
        type(w->EFmonth, QString::fromLatin1(month));
        EXPECT_FALSE(w->PBexecCalc->isEnabled()) << year << "/" << month;
        EXPECT_FALSE(w->PBprint->isEnabled());
        EXPECT_FALSE(w->PBbefore->isEnabled());
        EXPECT_FALSE(w->PBnext->isEnabled());
    }
    type(w->EFyear, QStringLiteral("2008"));
    type(w->EFmonth, QStringLiteral("4"));
    EXPECT_TRUE(w->PBexecCalc->isEnabled());
    w->PBexecCalc->click();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->computedYM(), 200804);
    EXPECT_EQ(w->LBlistTotal->Cell(0, 2), QStringLiteral("9"));
}

TALVEX_BOTH_ENGINES(MoneyWindow);

}  // namespace
