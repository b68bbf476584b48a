// Totals of thirteen and fourteen digits in the statistics windows: the totals row
// shows each whole at the list's size, in line with the column above it, in view.
#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "stats/DailySales.h"
#include "stats/WcalcCatProdS.h"
#include "stats/WcalcCatProdU.h"
#include "stats/WcalcCustS.h"
#include "stats/WcalcCustU.h"
#include "stats/WcalcProdU.h"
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
        const int rice = addProd(QStringLiteral("米"), food);
        const int tea = addProd(QStringLiteral("茶"), drink);
        const int east = addCust(QStringLiteral("東商"));
        const int west = addCust(QStringLiteral("西商"));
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
    static void add(int kind, int cust, int prod, qint64 price, qint64 profit) {
        const QString date = QStringLiteral("2028-04-12 00:00:00");
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLhead(Dcat,date1,cust1U_CODE,price1,X_profit) values(?,?,?,?,?)"),
            {kind, date, cust, price, profit}));
        addLine(key(QStringLiteral("TBLhead")), kind, date, prod, double(price), double(profit));
    }
    // The stored sum of a kind's figure, as the program formats it.
    static QString stored(const char* sum) {
        return QUBRAformat::number(
            QUBRAcurrency::fromDouble(
                QUBRA_SYS_DBsqlSelect(QString::fromLatin1(sum)).IdxField(1).DoubleValue()),
            QUBRAformat::kWhole);
    }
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

TALVEX_BOTH_ENGINES(TotalsRows);

}  // namespace
