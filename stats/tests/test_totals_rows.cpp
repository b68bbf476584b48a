// Totals of thirteen and fourteen digits in the statistics windows: the totals row
// shows each whole at the list's size, in line with the column above it, in view.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "stats/CategoryTableExport.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/DailySales.h"
#include "stats/ProductTableExport.h"
#include "stats/ProductTablePrintLayout.h"
#include "stats/WcalcCatProdS.h"
#include "stats/WcalcCatProdU.h"
#include "stats/WcalcCatProdU2.h"
#include "stats/WcalcCustS.h"
#include "stats/WcalcCustU.h"
#include "stats/WcalcCustU2.h"
#include "stats/WcalcDaily.h"
#include "stats/WcalcProdU.h"
#include "stats/WcalcProdU2.h"
#include "stats/WcalcProdUdaily.h"
#include "stats/tests/StatsTest.h"
#include "testsupport/TotalsRowChecks.h"

namespace {

constexpr qint64 kBig = 7356807600000;  // 7,356,807,600,000
constexpr qint64 kMore = 4000000000000;

class TotalsRows : public StatsCompanyTest {
protected:
    TotalsRows() : StatsCompanyTest(QDateTime(QDate(2028, 5, 10), QTime(9, 0))) {}
    void SetUp() override {
        StatsCompanyTest::SetUp();
        workingMonth(2028, 4);
        const int food = addCat(1, QStringLiteral("食品"));
        const int drink = addCat(2, QStringLiteral("飲料"));
        rice = addProd(QStringLiteral("米"), food);
        tea = addProd(QStringLiteral("茶"), drink);
        east = addCust(QStringLiteral("東商"));
        west = addCust(QStringLiteral("西商"));
        // Each row thirteen digits at most; each total fourteen, the rate 33%.
        for (const int kind : {4, 6}) {
            add(kind, east, rice, kBig, kBig / 3);
            add(kind, west, tea, kMore, kMore / 3);
        }
    }
    static int addCust(const QString& name) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLcust(yomikana,name,URflag,SHflag) values(?,?,?,?)"),
            {name, name, true, true}));
        return key(QStringLiteral("TBLcust"));
    }
    // A slip of one line of `kind` in the month, its header and line both carrying the figures.
    static void add(int kind, int cust, int prod, qint64 price, qint64 profit,
                    const QString& date = QStringLiteral("2028-04-12 00:00:00")) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLhead(Dcat,date1,cust1U_CODE,price1,X_profit) values(?,?,?,?,?)"),
            {kind, date, cust, price, profit}));
        addLine(key(QStringLiteral("TBLhead")), kind, date, prod, double(price), double(profit));
    }
    // The stored sum of a kind's figure, as the program formats it.
    static QString stored(const char* sum, const QVariantList& values = {}) {
        return QUBRAformat::number(
            QUBRAcurrency::fromDouble(
                QUBRA_SYS_DBsqlSelectP(QString::fromLatin1(sum), values).IdxField(1).DoubleValue()),
            QUBRAformat::kWhole);
    }

    int rice = 0, tea = 0, east = 0, west = 0;
};

struct MonthWindow {
    const char* name;
    std::function<CategoryMonthWindow*()> open;
    // The totals' columns with the texts they show.
    QVector<std::pair<int, QString>> totals;
};

// Every monthly window with a totals row: the sales and purchases by category, by
// customer and supplier, by product with its counts and rate.
TEST_P(TotalsRows, FourteenDigitTotalsShowWholeInEveryMonthlyWindow) {
    const QString sales = stored("select sum(prodPrice) from TBLmeisai where X_Dcat=4");
    const QString profit = stored("select sum(X_profit) from TBLmeisai where X_Dcat=4");
    const QString purchases = stored("select sum(prodPrice) from TBLmeisai where X_Dcat=6");
    const QString salesHeads = stored("select sum(price1) from TBLhead where Dcat=4");
    const QString profitHeads = stored("select sum(X_profit) from TBLhead where Dcat=4");
    const QString purchaseHeads = stored("select sum(price1) from TBLhead where Dcat=6");
    EXPECT_EQ(sales, QStringLiteral("11,356,807,600,000"));
    const QString rate = QStringLiteral("33%");
    const std::vector<MonthWindow> windows = {
        {"商品分類別集計", [] { return WcalcCatProdU::open(); }, {{2, sales}, {3, profit}, {4, rate}}},
        {"仕入 商品分類別集計", [] { return WcalcCatProdS::open(); }, {{2, purchases}}},
        {"得意先別集計", [] { return WcalcCustU::open(); }, {{2, salesHeads}, {3, profitHeads}, {4, rate}}},
        {"仕入先別集計", [] { return WcalcCustS::open(); }, {{2, purchaseHeads}}},
        {"商品別集計(月次)",
         [] { return WcalcProdU::open(); },
         {{2, QStringLiteral("2 件")}, {3, QStringLiteral("2 個")}, {4, sales}, {5, profit}, {6, rate}}},
    };
    for (const MonthWindow& m : windows) {
        SCOPED_TRACE(m.name);
        CategoryMonthWindow* w = calculated(m.open());
        QApplication::processEvents();
        QUBRAlistBox* body = w->LBlist;
        QUBRAlistBox* foot = w->LBlistTotal;
        ASSERT_GE(body->ListCount(), 2);
        for (const auto& [c, text] : m.totals) {
            SCOPED_TRACE(c);
            EXPECT_EQ(foot->Cell(0, c), text);
            expectTotalsWhole(body, foot, {c});
            EXPECT_LE(foot->columnViewportPosition(c) + foot->columnWidth(c), foot->viewport()->width());
        }
        EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0);
        w->close();
    }
}

// The daily window's month column holds the month's totals whole beside the days.
TEST_P(TotalsRows, TheDailyMonthColumnHoldsItsTotalsWhole) {
    WcalcProdUdaily* w = WcalcProdUdaily::open();
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->calculating(); }, 30000));
    QApplication::processEvents();
    QUBRAlistBox* month = w->LBlistFOOT;
    ASSERT_EQ(month->ListCount(), 3 * DailySales::kRowsPerProduct);
    EXPECT_EQ(month->Cell(6, DailySales::kTotal),
              stored("select sum(prodPrice) from TBLmeisai where X_Dcat=4"));
    expectColumnWhole(month, DailySales::kTotal);
    EXPECT_LE(month->columnViewportPosition(DailySales::kTotal) + month->columnWidth(DailySales::kTotal),
              month->viewport()->width());
    // Beside the days, which end where it begins, and the scroll bar.
    EXPECT_EQ(w->LBlistBODY->geometry().right(), month->geometry().left());
    EXPECT_EQ(month->geometry().right() + 1, w->SB01->geometry().left());
}

// The row of `list` whose column `c` reads `name`, -1 when none does.
int rowNamed(QUBRAlistBox* list, int c, const QString& name) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, c) == name) return r;
    return -1;
}

// A month whose sales pass the currency's range, its profit within it: every rate made of
// such a sum is 桁あふれ on the screens, on paper and in the files, never the profit over
// the clamped sum (35 % where the sales make it 32 %); a row within the range keeps its
// rate, and the profit equals SQL's.
TEST_P(TotalsRows, RatesOfSumsPastTheRangeArePastItToo) {
    constexpr qint64 kTop = 99999999999900;
    for (int i = 0; i < 10; ++i)
        add(4, east, rice, kTop, kTop / 100 * 32, QStringLiteral("2028-07-12 09:00:00"));
    add(4, west, tea, 1000000, 250000, QStringLiteral("2028-07-20 09:00:00"));
    workingMonth(2028, 7);
    const QString profit = stored(
        "select sum(X_profit) from TBLmeisai where X_Dcat=4 and X_Ddate>='2028-07-01' and prodU_CODE=?",
        {rice});
    ASSERT_EQ(profit, QStringLiteral("319,999,999,999,680"));
    const QString past = QStringLiteral("桁あふれ");

    struct Window {
        const char* name;
        std::function<CategoryMonthWindow*()> open;
        int nameColumn, profitColumn, rateColumn;
        QString big, small;  // the names of the row past the range and of the one within it
        // The multi-month table's file, written by its run, and its printed grid.
        std::function<std::pair<QString, QUBRAresultTable>(CategoryMonthWindow*)> multi;
        QString bigRate, smallRate, totalRate;  // the rate cells of the printed grid
    };
    const auto run = [](auto* w, const auto& file, const auto& grid) {
        EXPECT_TRUE(runMultiMonth(w, 1, 0, true));
        return std::pair{file(w->multiMonth()->table()), grid(w->multiMonth()->table())};
    };
    const std::vector<Window> windows = {
        {"商品分類別集計", [] { return WcalcCatProdU::open(); }, 1, 3, 4, QStringLiteral("食品"),
         QStringLiteral("飲料"),
         [&](CategoryMonthWindow* w) {
             return run(
                 static_cast<WcalcCatProdU*>(w), [](auto& t) { return CategoryTableExport::fileName(t); },
                 [](auto& t) { return CategoryTablePrintLayout::grid(t); });
         },
         QStringLiteral("(10) ") + past, QStringLiteral("(1) 25%"), QStringLiteral("(11) ") + past},
        {"得意先別集計", [] { return WcalcCustU::open(); }, 1, 3, 4, QStringLiteral("東商"),
         QStringLiteral("西商"),
         [&](CategoryMonthWindow* w) {
             return run(
                 static_cast<WcalcCustU*>(w), [](auto& t) { return WcalcCustU2::fileName(t); },
                 [](auto& t) { return CategoryTablePrintLayout::grid(t, false); });
         },
         past, QStringLiteral("25%"), past},
        {"商品別集計(月次)", [] { return WcalcProdU::open(); }, 2, 5, 6, QStringLiteral("米"),
         QStringLiteral("茶"),
         [&](CategoryMonthWindow* w) {
             return run(
                 static_cast<WcalcProdU*>(w), [](auto& t) { return ProductTableExport::fileName(t); },
                 [](auto& t) { return ProductTablePrintLayout::grid(t); });
         },
         QStringLiteral("(10) ") + past, QStringLiteral("(1) 25%"), QStringLiteral("(11) ") + past},
    };
    for (const Window& m : windows) {
        SCOPED_TRACE(m.name);
        CategoryMonthWindow* w = calculated(m.open());
        QUBRAlistBox* list = w->LBlist;
        const int big = rowNamed(list, m.nameColumn, m.big), small = rowNamed(list, m.nameColumn, m.small);
        ASSERT_GE(big, 0);
        ASSERT_GE(small, 0);
        EXPECT_EQ(list->Cell(big, m.profitColumn), profit);
        EXPECT_EQ(list->Cell(big, m.rateColumn), past);
        EXPECT_EQ(list->Cell(small, m.rateColumn), QStringLiteral("25%"));
        EXPECT_EQ(w->LBlistTotal->Cell(0, m.rateColumn), past);

        const auto [file, grid] = m.multi(w);
        const QStringList lines = desktopLines(file);
        const QStringList files = {QStringLiteral("\t\t(桁あふれ)\t(桁あふれ)"),
                                   QStringLiteral("\t\t'(25%)\t'(25%)"),
                                   QStringLiteral("\t（粗利率）\t(桁あふれ)\t(桁あふれ)")};
        for (const QString& line : files) EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        QStringList rates;
        for (int r = 2; r < grid.rowCount(); r += 3) rates << grid.text(r, 1) << grid.text(r, 2);
        EXPECT_TRUE(rates.contains(m.bigRate)) << rates.join(u'|').toStdString();
        EXPECT_TRUE(rates.contains(m.smallRate)) << rates.join(u'|').toStdString();
        EXPECT_EQ(rates.mid(rates.size() - 2), (QStringList{m.totalRate, m.totalRate}));
        w->close();
    }

    // The days: the twelfth past the range, the twentieth within it, the month's rate past it.
    WcalcDaily* d = calculated(WcalcDaily::open());
    ASSERT_EQ(d->EFmonth->text(), QStringLiteral("7"));
    EXPECT_EQ(d->LBlist1->Cell(11, 4), profit);
    EXPECT_EQ(d->LBlist1->Cell(11, 5), past);
    EXPECT_EQ(d->LBlist2->Cell(2, 5), QStringLiteral("25%"));
    EXPECT_EQ(d->STrate->text(), past);
}

TALVEX_BOTH_ENGINES(TotalsRows);

}  // namespace
