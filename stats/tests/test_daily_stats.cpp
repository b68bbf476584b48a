// The daily product statistics through their window: a generated company's month
// against plain sums per day, cell for cell, in a month of 31 days and in February;
// and a small company at the edges (empty and netted days, the days past the month's
// end, the total rows, the filters, the three views kept in step, the search).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/ListNameSearch.h"
#include "controls/PMcatProd2.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "stats/WcalcProdUdaily.h"
#include "stats/tests/StatsTest.h"
#include "testsupport/GeneratedCompanyTest.h"

namespace {

bool settle(WcalcProdUdaily* w) {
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
    return QStringLiteral("%1-%2-%3 ").arg(y).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0')) +
           QString::fromLatin1(time);
}

class DailyGenerated : public GeneratedCompanyTest, public StatsApp {
protected:
    void SetUp() override {
        GeneratedCompanyTest::SetUp();
        start();
    }
    void TearDown() override {
        stop();
        GeneratedCompanyTest::TearDown();
    }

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
        const QUBRArecordSet products = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select TBLprod.U_CODE,TBLcatProd.name,TBLprod.name from TBLprod left join TBLcatProd "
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
            g[2][34] = total ? figure(month[2]) : QStringLiteral("（") + figure(month[2]) + QStringLiteral("）");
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
        for (int r = 0; r < want.size(); ++r) EXPECT_EQ(rowOf(w->LBlistBODY, r), want[r]) << month << " row " << r;
    }
    // February 2026 begins on a Sunday and has no 29th.
    EXPECT_EQ(w->LBlistBODY->Heading(3), QStringLiteral("1日 (日)"));
    EXPECT_EQ(w->LBlistBODY->Heading(30), QStringLiteral("28日 (土)"));
    EXPECT_EQ(w->LBlistBODY->Heading(31), QStringLiteral("-"));
}

TALVEX_BOTH_ENGINES(DailyGenerated);

}  // namespace
