// The daily product statistics through their window: a generated company's month
// against plain sums per day, cell for cell, in a month of 31 days and in February;
// and a small company at the edges (empty and netted days, the days past the month's
// end, the total rows, the filters, the three views kept in step, the search).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "controls/ListNameSearch.h"
#include "controls/PMcatProd2.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRArecorderGraphics.h"
#include "stats/DailySalesPrintLayout.h"
#include "stats/WcalcProdUdaily.h"
#include "testsupport/DialogScript.h"
#include "stats/tests/PrintedLines.h"
#include "stats/tests/StatsTest.h"
#include "testsupport/GeneratedCompanyTest.h"

namespace {

[[nodiscard]] bool settle(WcalcProdUdaily* w) {
    return QTest::qWaitFor([w] { return !w->calculating(); }, 30000);
}

void runMonth(WcalcProdUdaily* w, int year, int month) {
    w->EFyear->setText(QString::number(year));
    w->EFmonth->setText(QString::number(month));
    w->PBexecCalc->click();
    ASSERT_TRUE(settle(w));
}

QStringList rowOf(QUBRAlistBox* list, int r) {
    QStringList cells;
    for (int c = 0; c < list->ColumnCount(); ++c) cells << list->Cell(r, c);
    return cells;
}

QString figure(double v) {
    return QUBRAformat::number(QUBRAcurrency::fromDouble(v), QUBRAformat::kWhole);
}

QString day(int y, int m, int d, const char* time) {
    return QStringLiteral("%1-%2-%3 ")
               .arg(y)
               .arg(m, 2, 10, QLatin1Char('0'))
               .arg(d, 2, 10, QLatin1Char('0')) +
           QString::fromLatin1(time);
}

class DailyGenerated : public StatsGeneratedTest {
protected:
    // The month's three rows per product with a sale and the total rows, as plain
    // selects of each day give them.
    static QVector<QStringList> expected(int year, int month) {
        const int last = QDate(year, month, 1).daysInMonth();
        using Sums = std::array<double, 3>;
        QHash<qint64, QHash<int, Sums>> byProduct;
        for (int d = 1; d <= last; ++d) {
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
                QStringLiteral("select prodU_CODE,sum(prodPrice),sum(X_profit),sum(prodCount) from TBLmeisai "
                               "where X_Dcat=4 and X_Ddate>=? and X_Ddate<=? group by prodU_CODE"),
                {day(year, month, d, "00:00:00"), day(year, month, d, "23:59:59")});
            EXPECT_TRUE(rs.ok());
            for (int r = 0; r < rs.RecordCount(); ++r) {
                Sums s;
                for (int i = 0; i < 3; ++i) s[i] = QUBRAfield(rs.row(r)[i + 1], rs.localFile()).DoubleValue();
                byProduct[QUBRAfield(rs.row(r)[0], rs.localFile()).IntegerValue()][d] = s;
            }
        }
        const QUBRArecordSet products = QUBRA_SYS_DBsqlSelect(QStringLiteral(
            "select TBLprod.U_CODE,TBLcatProd.name,TBLprod.name from TBLprod left join TBLcatProd "
            "on TBLprod.PcatU_CODE=TBLcatProd.U_CODE order by TBLcatProd.no,TBLprod.NoInPcat,"
            "TBLprod.U_CODE"));
        QVector<QStringList> rows;
        const auto group = [&rows, last](const QHash<int, Sums>& days, bool total) {
            QVector<QStringList> g(3, QStringList(35));
            Sums month = {};
            for (int d = 1; d <= 31; ++d) {
                if (d > last) {
                    for (QStringList& r : g) r[d + 2] = QStringLiteral("-");
                    continue;
                }
                const Sums s = days.value(d, Sums{});
                if (!total && s[0] == 0 && s[1] == 0 && s[2] == 0) continue;
                g[0][d + 2] = QStringLiteral("¥") + figure(s[0]);
                g[1][d + 2] = figure(s[1]);
                g[2][d + 2] = QStringLiteral("（") + figure(s[2]) + QStringLiteral("）");
                for (int i = 0; i < 3; ++i) month[i] += s[i];
            }
            g[0][34] = total ? figure(month[0]) : QStringLiteral("¥") + figure(month[0]);
            g[1][34] = figure(month[1]);
            g[2][34] =
                total ? figure(month[2]) : QStringLiteral("（") + figure(month[2]) + QStringLiteral("）");
            return g;
        };
        QHash<int, Sums> totalDays;
        for (int r = 0; r < products.RecordCount(); ++r) {
            const qint64 code = QUBRAfield(products.row(r)[0], products.localFile()).IntegerValue();
            if (!byProduct.contains(code)) continue;
            QVector<QStringList> g = group(byProduct[code], false);
            if (g[0].mid(3, last).join(QString()).isEmpty()) continue;
            g[0][0] = QString::number(code);
            g[0][1] = QUBRAfield(products.row(r)[1], products.localFile()).UTF8value();
            g[0][2] = QUBRAfield(products.row(r)[2], products.localFile()).UTF8value();
            rows << g;
            for (auto it = byProduct[code].cbegin(); it != byProduct[code].cend(); ++it)
                for (int i = 0; i < 3; ++i) totalDays[it.key()][i] += it.value()[i];
        }
        QVector<QStringList> t = group(totalDays, true);
        t[0][2] = QStringLiteral("【 合計 】");
        rows << t;
        return rows;
    }
};

// December (31 days) and February (28) equal the plain sums of each day, cell for cell.
TEST_P(DailyGenerated, AMonthEqualsPlainSumsOfEachDay) {
    workingMonth(2025, 12);
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    for (const auto& [year, month] : {std::pair{2025, 12}, std::pair{2026, 2}}) {
        if (month == 2) runMonth(w, year, month);
        const QVector<QStringList> want = expected(year, month);
        ASSERT_GT(want.size(), 6);
        ASSERT_EQ(w->LBlistBODY->ListCount(), want.size()) << month;
        for (int r = 0; r < want.size(); ++r)
            EXPECT_EQ(rowOf(w->LBlistBODY, r), want[r]) << month << " row " << r;
    }
    // February 2026 begins on a Sunday and has no 29th.
    EXPECT_EQ(w->LBlistBODY->Heading(3), QStringLiteral("1日 (日)"));
    EXPECT_EQ(w->LBlistBODY->Heading(30), QStringLiteral("28日 (土)"));
    EXPECT_EQ(w->LBlistBODY->Heading(31), QStringLiteral("-"));
}

// The three views move and select as one: the wheel over any of them steps the common
// top row and is held to 0 and to the last page; a click in the head selects the row
// in all three; Escape clears it.
TEST_P(DailyGenerated, TheThreeViewsScrollAndSelectTogether) {
    EXPECT_EQ(WcalcProdUdaily::calcSBmax(33, 455, 20), 13);
    EXPECT_EQ(WcalcProdUdaily::calcSBmax(3, 455, 20), -17);
    EXPECT_EQ(WcalcProdUdaily::clampTop(7, -17), 0);
    workingMonth(2025, 12);
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    w->resize(w->width(), 600);
    const int max = w->SB01->maximum();
    ASSERT_EQ(max, WcalcProdUdaily::calcSBmax(w->LBlistBODY->ListCount(), 455, 20));
    ASSERT_GT(max, 10);
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(5);
    const auto turn = [](QUBRAlistBox* l, int notches) {
        const QPointF at(10, 40);
        QWheelEvent e(at, l->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(l->viewport(), &e);
    };
    const auto tops = [w] {
        return std::array<int, 4>{w->SB01->value(), w->LBlistHEAD->ScrollPosition(),
                                  w->LBlistBODY->ScrollPosition(), w->LBlistFOOT->ScrollPosition()};
    };
    turn(w->LBlistFOOT, -1);
    EXPECT_EQ(tops(), (std::array<int, 4>{5, 5, 5, 5}));
    turn(w->LBlistHEAD, 2);
    EXPECT_EQ(tops(), (std::array<int, 4>{0, 0, 0, 0}));
    w->SB01->setValue(max - 2);
    turn(w->LBlistBODY, -1);
    EXPECT_EQ(tops(), (std::array<int, 4>{max, max, max, max}));
    QApplication::setWheelScrollLines(lines);

    w->SB01->setValue(0);
    const QRect cell = w->LBlistHEAD->visualRect(w->LBlistHEAD->model()->index(7, 2));
    QTest::mouseClick(w->LBlistHEAD->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->LBlistHEAD->ListIndex(), 7);
    EXPECT_EQ(w->LBlistBODY->ListIndex(), 7);
    EXPECT_EQ(w->LBlistFOOT->ListIndex(), 7);
    QTest::keyClick(w->LBlistBODY, Qt::Key_Escape);
    EXPECT_EQ(w->LBlistFOOT->ListIndex(), -1);
    EXPECT_EQ(w->LBlistHEAD->ListIndex(), -1);
}

// Whatever moves one view moves the others to the same top row, so a product's days
// and total stand beside its name: the keys in the body (Ctrl+End, Ctrl+Home, Page Down,
// arrows), the wheel, the bar, a found row, a row made current and scrolled to in a view.
TEST_P(DailyGenerated, EveryMoveKeepsTheViewsOnTheSameRows) {
    workingMonth(2025, 12);
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    w->resize(w->width(), 600);
    QCoreApplication::processEvents();
    QUBRAlistBox* body = w->LBlistBODY;
    const int rows = body->ListCount();
    ASSERT_GT(w->SB01->maximum(), 10);
    // The top row of each view, and the bar's, which never stands past the views' last page.
    const auto inStep = [w](const char* after) {
        SCOPED_TRACE(after);
        const int top = w->LBlistBODY->ScrollPosition();
        EXPECT_EQ(w->LBlistHEAD->ScrollPosition(), top);
        EXPECT_EQ(w->LBlistFOOT->ScrollPosition(), top);
        EXPECT_EQ(w->SB01->value(), std::min(top, w->SB01->maximum()));
        return top;
    };
    body->setFocus();
    body->setCurrentIndex(body->model()->index(0, DailySales::kFirstDay));
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(inStep("Ctrl+End"), 10);
    EXPECT_EQ(body->currentIndex().row(), rows - 1);
    QTest::keyClick(body, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(inStep("Ctrl+Home"), 0);
    QTest::keyClick(body, Qt::Key_PageDown);
    const int page = inStep("Page Down");
    EXPECT_GT(page, 0);
    QTest::keyClick(body, Qt::Key_PageDown);
    EXPECT_GT(inStep("Page Down twice"), page);
    QTest::keyClick(body, Qt::Key_PageUp);
    QTest::keyClick(body, Qt::Key_PageUp);
    EXPECT_EQ(inStep("Page Up twice"), 0);
    for (int i = 0; i < 40; ++i) QTest::keyClick(body, Qt::Key_Down);
    EXPECT_GT(inStep("Down"), 0);

    // The wheel over the body and the foot, the bar dragged, as a user does them.
    const auto turn = [](QUBRAlistBox* l, int notches) {
        const QPointF at(10, 40);
        QWheelEvent e(at, l->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(l->viewport(), &e);
    };
    w->SB01->setValue(0);
    turn(body, -2);
    EXPECT_GT(inStep("wheel over the body"), 0);
    turn(w->LBlistFOOT, 1);
    inStep("wheel over the foot");
    w->SB01->setSliderDown(true);
    w->SB01->setSliderPosition(7);
    w->SB01->setSliderDown(false);
    EXPECT_EQ(inStep("bar dragged"), 7);

    // A row made current and scrolled to in one view: the others follow.
    w->LBlistFOOT->scrollTo(w->LBlistFOOT->model()->index(rows - 1, DailySales::kTotal));
    EXPECT_GT(inStep("scrolled to in the foot"), 7);
    w->LBlistHEAD->setCurrentIndex(w->LBlistHEAD->model()->index(2, 2));
    EXPECT_EQ(inStep("made current in the head"), 2);
    // A found row stands at the top, in every view.
    // The last product's name, on the first of its three rows above the totals.
    const QString name = body->Cell(rows - 6, 2);
    ASSERT_FALSE(name.isEmpty());
    w->EFsearchWord->setText(name);
    w->PBsearch->click();
    ASSERT_GE(body->ListIndex(), 0);
    EXPECT_EQ(inStep("found"), std::min(body->ListIndex(), body->verticalScrollBar()->maximum()));
}

TALVEX_BOTH_ENGINES(DailyGenerated);

// ---- On a small company, at the edges ----

class DailyStats : public StatsCompanyTest {
protected:
    DailyStats() : StatsCompanyTest(QDateTime(QDate(2024, 6, 10), QTime(9, 0))) {}
    void SetUp() override {
        StatsCompanyTest::SetUp();
        workingMonth(2024, 5);
        food = addCat(2, QStringLiteral("食品"));
        rice = addProd(QStringLiteral("米"), food);
        obrien = addProd(kOBrien, food);
        netted = addProd(QStringLiteral("相殺"), food);
        idle = addProd(QStringLiteral("休眠"), 0);
        addSlip(4, QStringLiteral("2024-05-01 00:00:00"), rice, 100, 30, 1);
        addSlip(4, QStringLiteral("2024-05-31 23:59:59"), rice, 200, 50, 2);
        addSlip(4, QStringLiteral("2024-06-01 00:00:00"), rice, 999, 9, 9);
        addSlip(1, QStringLiteral("2024-05-05 10:00:00"), rice, 7777, 7, 7);
        addSlip(4, QStringLiteral("2024-05-12 10:00:00"), obrien, -1500, -300, -2);
        // A sale and its return on one day net to nothing.
        addSlip(4, QStringLiteral("2024-05-03 10:00:00"), netted, 500, 50, 1);
        addSlip(4, QStringLiteral("2024-05-03 11:00:00"), netted, -500, -50, -1);
    }
    int food = 0, rice = 0, obrien = 0, netted = 0, idle = 0;
};

QStringList days(QStringList row, std::initializer_list<std::pair<int, QString>> filled, int last = 31) {
    for (int d = 1; d <= 31; ++d) row << (d > last ? QStringLiteral("-") : QString());
    for (const auto& [d, text] : filled) row[d + 2] = text;
    return row;
}

// The month's cells: a day without a figure or netting to nothing is empty, the totals
// show every day and carry no sign or brackets in the month column; the filters.
TEST_P(DailyStats, CellsOfTheMonthAndTheFilters) {
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("5"));
    QUBRAlistBox* b = w->LBlistBODY;
    ASSERT_EQ(b->ListCount(), 9);
    const QString r = QString::number(rice), o = QString::number(obrien);
    EXPECT_EQ(rowOf(b, 0),
              days({r, QStringLiteral("食品"), QStringLiteral("米")}, {{1, "¥100"}, {31, "¥200"}}) << "¥300");
    EXPECT_EQ(rowOf(b, 1), days({"", "", ""}, {{1, "30"}, {31, "50"}}) << "80");
    EXPECT_EQ(rowOf(b, 2), days({"", "", ""}, {{1, "（1）"}, {31, "（2）"}}) << "（3）");
    EXPECT_EQ(rowOf(b, 3), days({o, QStringLiteral("食品"), kOBrien}, {{12, "¥-1,500"}}) << "¥-1,500");
    EXPECT_EQ(b->Cell(6, 2), QStringLiteral("【 合計 】"));
    EXPECT_EQ(b->Cell(6, 4), QStringLiteral("¥0"));
    EXPECT_EQ(b->Cell(8, 14), QStringLiteral("（-2）"));
    EXPECT_EQ(b->Cell(6, 34), QStringLiteral("-1,200"));
    EXPECT_EQ(b->Cell(8, 34), QStringLiteral("1"));
    // The head and the foot show the same rows.
    EXPECT_EQ(w->LBlistHEAD->Cell(3, 2), kOBrien);
    EXPECT_EQ(w->LBlistFOOT->Cell(8, 34), QStringLiteral("1"));
    EXPECT_EQ(b->Heading(3), QStringLiteral("1日 (水)"));
    // Figures, the key and the totals' caption right, the names left; empty cells follow
    // the centred column, in the head and foot as in the body.
    struct Aligned {
        int row, column, alignment;
    };
    for (const Aligned& a : {Aligned{0, 0, 3}, Aligned{0, 1, 1}, Aligned{0, 2, 1}, Aligned{0, 3, 3},
                             Aligned{2, 33, 3}, Aligned{0, 4, 2}, Aligned{1, 0, 2}, Aligned{6, 0, 2},
                             Aligned{6, 2, 3}, Aligned{7, 4, 3}, Aligned{8, 34, 3}}) {
        EXPECT_EQ(b->CellAlignment(a.row, a.column), a.alignment) << a.row << "," << a.column;
        EXPECT_EQ(w->LBlistHEAD->CellAlignment(a.row, a.column), a.alignment) << a.row << "," << a.column;
    }

    // Every product, then one category.
    w->CBdispAllProd->setChecked(true);
    w->PBexecCalc->click();
    ASSERT_TRUE(settle(w));
    // A product without a category comes first.
    ASSERT_EQ(b->ListCount(), 15);
    EXPECT_EQ(rowOf(b, 0), days({QString::number(idle), "", QStringLiteral("休眠")}, {}) << "¥0");
    EXPECT_EQ(rowOf(b, 9), days({QString::number(netted), QStringLiteral("食品"), QStringLiteral("相殺")}, {})
                               << "¥0");
    w->PMcatProdForChice->setValue(food);
    w->PBexecCalc->click();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(b->ListCount(), 12);

    // February of a common year: the 29th to the 31st are "-" in every row.
    w->CBdispAllProd->setChecked(false);
    runMonth(w, 2023, 2);
    ASSERT_EQ(b->ListCount(), 3);
    QStringList zero = days({"", "", QStringLiteral("【 合計 】")}, {}, 28) << "0";
    for (int d = 1; d <= 28; ++d) zero[d + 2] = QStringLiteral("¥0");
    EXPECT_EQ(rowOf(b, 0), zero);
    EXPECT_EQ(b->Cell(2, 31), QStringLiteral("-"));
    EXPECT_EQ(b->Heading(31), QStringLiteral("-"));
    EXPECT_EQ(b->CellAlignment(2, 31), 2);
    EXPECT_EQ(app_->DruntimeDefUnique->useYear, 2023);
}

// A month step starts one run: until it ends the steps are off, so a quick second press
// starts nothing; the month shown becomes the working month.
TEST_P(DailyStats, AQuickSecondStepStartsNothing) {
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    w->PBnext->click();
    EXPECT_TRUE(w->calculating());
    EXPECT_FALSE(w->PBnext->isEnabled());
    w->PBnext->click();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("6"));
    EXPECT_EQ(w->table().targetYM, 202406);
    EXPECT_EQ(app_->DruntimeDefUnique->useMonth, 6);
    EXPECT_TRUE(w->PBnext->isEnabled());
}

// The search finds a name folded as the slips' search strings are, goes on from its
// last hit, and at the end beeps and marks the field red; the views follow a hit.
TEST_P(DailyStats, SearchFindsNamesInTurn) {
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    w->EFsearchWord->setText(QStringLiteral("ｏ’ｂｒｉｅｎ"));
    ASSERT_TRUE(w->PBsearch->isEnabled());
    w->PBsearch->click();
    EXPECT_EQ(w->LBlistBODY->ListIndex(), 3);
    EXPECT_EQ(w->LBlistHEAD->ListIndex(), 3);
    EXPECT_EQ(w->search->startIndex(), 3);
    const int beeps = QUBRAseam::beepCount();
    w->PBsearch->click();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(w->EFsearchWord->styleSheet().contains(QStringLiteral("#FF0000")));
    EXPECT_EQ(w->search->startIndex(), -1);
    w->EFsearchWord->setText(QStringLiteral("米"));
    EXPECT_TRUE(w->EFsearchWord->styleSheet().isEmpty());
    w->PBsearch->click();
    EXPECT_EQ(w->LBlistBODY->ListIndex(), 0);
}

// The print of the last run: its title names the month and category read, whatever the
// fields say by then; the name and the figures are printed as listed.
TEST_P(DailyStats, PrintKeepsTheTableItWasGiven) {
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    w->EFmonth->setText(QStringLiteral("6"));
    w->PMcatProdForChice->setValue(food);
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(842, 595);
        return g;
    });
    DialogScript dialogs;
    dialogs.print(DailySalesPrintLayout::kSetupKey, true).print(QStringLiteral("印刷"), true);
    ASSERT_TRUE(w->PBprint->isEnabled());
    w->PBprint->click();
    EXPECT_EQ(dialogs.pending(), 0);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->findText(1, QStringLiteral("商品別売上集計表（日次）【 全分類 】2024 年 05 月")));
    EXPECT_TRUE(g->findText(1, kOBrien));
    EXPECT_TRUE(g->findText(1, QStringLiteral("【食品】")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("¥100")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("Page:1/") + QString::number(g->pageCount())));
}

// The head list heads its categories "分類" and holds long category and product names
// whole, the body standing right of it.
TEST_P(DailyStats, TheHeadHoldsLongNames) {
    const int tools = addCat(3, QStringLiteral("文具・事務用品とオフィス家具"));
    addSlip(4, QStringLiteral("2024-05-10 10:00:00"),
            addProd(QStringLiteral("インパクトドライバー 18V 本体のみ 替刃付き"), tools), 100, 10, 1);
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->LBlistHEAD->Heading(1), QStringLiteral("分類"));
    for (int column : {1, 2}) {
        int found = 0;
        for (int r = 0; r < w->LBlistHEAD->ListCount(); ++r) {
            if (w->LBlistHEAD->Cell(r, column).isEmpty()) continue;
            ++found;
            EXPECT_TRUE(QUBRAlistDelegate::cutText(w->LBlistHEAD->cellOption(r, column)).isEmpty())
                << w->LBlistHEAD->Cell(r, column).toStdString();
        }
        EXPECT_GE(found, 2) << column;
    }
    EXPECT_GE(w->LBlistBODY->x(), w->LBlistHEAD->geometry().right());
}

// Figures of twelve digits and more, a day's and the month's, are whole in the body and
// the foot (drawn smaller in their columns where they must be, never cut).
TEST_P(DailyStats, LargeFiguresAreWhole) {
    const int tools = addCat(3, QStringLiteral("工具"));
    for (const char* name : {"ドリル", "スパナ"})
        addSlip(4, QStringLiteral("2024-05-10 10:00:00"), addProd(QString::fromUtf8(name), tools),
                98765432109.0, 12345678901.0, 12345678);
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(settle(w));
    runMonth(w, 2024, 5);
    const int day10 = DailySales::kFirstDay + 9;
    int figures = 0;
    const std::pair<QUBRAlistBox*, int> places[] = {{w->LBlistBODY, day10},
                                                    {w->LBlistFOOT, DailySales::kTotal}};
    for (const auto& [list, column] : places)
        for (int r = 0; r < list->ListCount(); ++r) {
            if (list->Cell(r, column).isEmpty()) continue;
            ++figures;
            EXPECT_TRUE(QUBRAlistDelegate::cutText(list->cellOption(r, column)).isEmpty())
                << list->Cell(r, column).toStdString();
        }
    EXPECT_GE(figures, 2 * 9);
}

TALVEX_BOTH_ENGINES(DailyStats);

// A page 559 wide and 806 high holds eleven days beside the names and 54 rows: a hundred
// products and the totals take six pages a band, three bands of days, eighteen pages,
// every page of the first days before the next days; so many pages are asked about.
TEST(DailyPrint, TheBandsOfAWorkedExample) {
    DailySales::Table t;
    t.targetYM = 202405;
    t.lastDay = 31;
    for (int i = 0; i < 100; ++i) {
        DailySales::Product p;
        p.code = i + 1;
        p.name = QStringLiteral("商品%1").arg(i);
        p.figures.add(1 + i % 31, QUBRAcurrency::fromWhole(1000), {}, QUBRAcurrency::fromWhole(1));
        p.sold = true;
        t.products << p;
    }
    EXPECT_EQ(DailySalesPrintLayout::title(t),
              QStringLiteral("商品別売上集計表（日次）【 全分類 】2024 年 05 月"));
    DailySales::Table one = t;
    one.category = 5;
    one.categoryName = QStringLiteral("食品");
    EXPECT_EQ(DailySalesPrintLayout::title(one),
              QStringLiteral("商品別売上集計表（日次）【 食品 】2024 年 05 月"));
    const DailySalesPrintLayout layout(t, QDate(2024, 6, 10));
    const QVector<QUBRAgridPages::Page> pages = layout.pagesOn({559, 806});
    ASSERT_EQ(pages.size(), 18);
    EXPECT_EQ(pages[0].columns, 11);
    EXPECT_EQ(pages[0].rows, 54);
    EXPECT_EQ(pages[5].firstRow, 270);
    EXPECT_EQ(pages[5].firstColumn, 0);
    EXPECT_EQ(pages[6].firstColumn, 11);
    EXPECT_EQ(pages[6].firstRow, 0);
    EXPECT_EQ(pages[17].columns, 10);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("18 ページ必要です。続行しますか？"), 1);
        EXPECT_FALSE(layout.confirmPages({559, 806}));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // A page too narrow for one day beside the names, or too short for one product.
    EXPECT_TRUE(layout.pagesOn({100, 806}).isEmpty());
    EXPECT_TRUE(layout.pagesOn({559, 90}).isEmpty());
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    EXPECT_FALSE(layout.fits({100, 806}));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown().front().text.startsWith(QStringLiteral("用紙が小さすぎる")));
}

// The page of a 28-day month on the recorder: the rule 2 points under the headings, the
// first block's lines 18, 31 and 44 points under them, its grey rule 2 points under its
// last line; "-" past the month's end at its column's left edge under a heading at the
// right edge, the figures at their right edge.
TEST(DailyPrint, TheGeometryOfAPage) {
    DailySales::Table t;
    t.targetYM = 202302;
    t.lastDay = 28;
    DailySales::Product p;
    p.code = 1;
    p.category = QStringLiteral("食品");
    p.name = QStringLiteral("米");
    p.figures.add(3, QUBRAcurrency::fromWhole(1000), QUBRAcurrency::fromWhole(200),
                  QUBRAcurrency::fromWhole(2));
    p.sold = true;
    t.products << p;
    t.total = p.figures;

    QUBRArecorderGraphics probe(842, 595);
    probe.setBold(false);
    probe.setTextSize(12);
    const double h12 = probe.TextHeight();
    probe.setTextSize(9);
    const int headY = int(10 + 2 * h12 + probe.TextHeight());
    const int cw = int(probe.StringWidth(QStringLiteral("9,999,999")));
    // Room for all 32 value columns on one band: X(1) = 10 + 2·cw, day d from X(1) + (d − 1)·cw.
    const double W = 20 + 35 * cw;
    const double X1 = 10 + 2 * cw;
    DailySalesPrintLayout layout(t, QDate(2023, 3, 1));
    QUBRArecorderGraphics g(W, 595);
    ASSERT_TRUE(layout.print(g));
    ASSERT_EQ(g.pageCount(), 1);

    const auto widthOf = [&](const QUBRArecorderGraphics::Item& i) {
        probe.setBold(i.bold);
        probe.setTextSize(i.size);
        return probe.StringWidth(i.text);
    };
    QVector<double> black, grey;
    for (const auto& i : g.items())
        if (i.kind == QUBRArecorderGraphics::Item::Line)
            (i.color == QColor(0xAA, 0xAA, 0xAA) ? grey : black) << i.y;
    EXPECT_TRUE(black.contains(headY + 2)) << headY;
    ASSERT_FALSE(grey.isEmpty());
    EXPECT_EQ(grey.first(), headY + 18 + 26 + 2);

    const QUBRArecorderGraphics::Item* category = g.findText(1, QStringLiteral("【食品】"));
    const QUBRArecorderGraphics::Item* name = g.findText(1, QStringLiteral("米"));
    ASSERT_TRUE(category && name);
    EXPECT_EQ(category->y, headY + 18);
    EXPECT_EQ(category->x, 10);
    EXPECT_EQ(name->y, headY + 31);

    QVector<QUBRArecorderGraphics::Item> dashes, heads, figures;
    for (const auto& i : g.texts(1)) {
        if (i.text == QStringLiteral("-")) (i.y == headY ? heads : dashes) << i;
        if (i.text == QStringLiteral("¥1,000") && i.y == headY + 18) figures << i;
    }
    // Days 29 to 31: three heads, and three dashes on each of the block's and the totals' lines.
    ASSERT_EQ(heads.size(), 3);
    ASSERT_EQ(dashes.size(), 3 * 6);
    for (int d = 29; d <= 31; ++d) {
        const double left = X1 + (d - 1) * cw;
        EXPECT_EQ(std::count_if(dashes.begin(), dashes.end(), [&](const auto& i) { return i.x == left; }), 6)
            << d;
        EXPECT_TRUE(std::any_of(heads.begin(), heads.end(), [&](const auto& i) {
            return std::abs(i.x + widthOf(i) - (left + cw)) < 1;
        })) << d;
    }
    // Day 3 and the month's total, right-aligned.
    ASSERT_EQ(figures.size(), 2);
    EXPECT_LT(std::abs(figures[0].x + widthOf(figures[0]) - (X1 + 3 * cw)), 1);
    EXPECT_LT(std::abs(figures[1].x + widthOf(figures[1]) - (X1 + 32 * cw)), 1);
}

// Months of large figures (beyond eight digits, the month's grand total bare beside the
// last day; in February the 28th beside the "-" of the 29th) on A4 both ways: every text
// of a line keeps a clear gap to the next, every text stays inside the rules, and each of
// the three total rows has its figures at one size on all its pages, none below the
// prints' smallest.
TEST(DailyPrint, LargeFiguresKeepClearOfTheirNeighbours) {
    const auto yen = [](qint64 v) { return QUBRAcurrency::fromWhole(v); };
    const auto month = [&](int ym, int lastDay) {
        DailySales::Table t;
        t.targetYM = ym;
        t.lastDay = lastDay;
        for (int code = 1; code <= 4; ++code) {
            DailySales::Product p;
            p.code = code;
            p.category = QStringLiteral("文具・事務用品");
            p.name = QStringLiteral("商品%1").arg(code);
            for (int d = 1; d <= lastDay; ++d) {
                // A day of nothing ("¥0") beside days of eight digits.
                if (d % 3 == 0) continue;
                const qint64 v = d == lastDay ? 4'813'545 : 12'345'678 + d * 1'111 * code;
                p.figures.add(d, yen(v), yen(-v / 7), yen(v / 10));
            }
            p.sold = true;
            t.products << p;
            for (int d = 1; d <= lastDay; ++d)
                t.total.add(d, p.figures.price[d], p.figures.profit[d], p.figures.count[d]);
        }
        return t;
    };
    for (const DailySales::Table& t : {month(202603, 31), month(202602, 28)}) {
        ASSERT_GT(t.total.price[0], yen(99'999'999));
        for (const QSizeF paper : {QSizeF(842, 595), QSizeF(595, 842)}) {
            SCOPED_TRACE(QStringLiteral("%1 on %2").arg(t.targetYM).arg(paper.width()).toStdString());
            DailySalesPrintLayout layout(t, QDate(2026, 4, 1));
            QUBRArecorderGraphics g(paper.width(), paper.height());
            ASSERT_TRUE(layout.print(g));
            const double headY = layout.geometry(paper).headY;
            EXPECT_EQ(textsThatMeet(g, headY, 1).mid(0, 6), QStringList());

            // The total block: "【 合計 】" stands on its second line.
            QMap<double, QSet<double>> sizes;  // total line's place → sizes of its figures
            for (int page = 1; page <= g.pageCount(); ++page) {
                const auto* caption = g.findText(page, QStringLiteral("【 合計 】"));
                for (const auto& i : g.texts(page)) {
                    EXPECT_GE(i.x, 10) << i.text.toStdString();
                    EXPECT_LE(i.x + i.w, paper.width() - 10) << i.text.toStdString();
                    if (!caption || i.y < caption->y - 13 || i.y > caption->y + 13 ||
                        i.x < caption->x + caption->w || i.text == QStringLiteral("-"))
                        continue;
                    EXPECT_GE(i.size, QUBRAprintLayout::kSmallestTextSize) << i.text.toStdString();
                    sizes[i.y - caption->y] << i.size;
                }
            }
            ASSERT_EQ(sizes.size(), 3);
            for (auto it = sizes.begin(); it != sizes.end(); ++it)
                EXPECT_EQ(it.value().size(), 1) << it.key();
        }
    }
}

}  // namespace
