// The sales statistics by product through their windows: the monthly list in both forms
// with its totals, re-selection and name search, and the multi-month table with its
// calculation, print and text export, on a generated company against plain sums and on
// a small company at the edges.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>

#include "controls/PMcatProd2.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAseam.h"
#include "stats/ProductSums.h"
#include "stats/ProductTableExport.h"
#include "stats/ProductTablePrintLayout.h"
#include "stats/WcalcProdU.h"
#include "stats/WcalcProdU2.h"
#include "stats/tests/StatsTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/GeneratedCompanyTest.h"

namespace {

// The shown cells of a row from the category on.
QStringList shownRow(QUBRAlistBox* list, int r) {
    QStringList cells;
    for (int c = 1; c < list->ColumnCount(); ++c) cells << list->Cell(r, c).trimmed();
    return cells;
}

// Per product, the plain sums (price, profit, count) of the month's sales lines.
QHash<qint64, QVector<QUBRAcurrency>> plainSums(const QString& from, const QString& until) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select m.prodU_CODE,sum(m.prodPrice),sum(m.X_profit),sum(m.prodCount) from TBLmeisai m "
            "join TBLprod p on p.U_CODE=m.prodU_CODE where m.X_Dcat=4 and m.X_Ddate>=? and "
            "m.X_Ddate<? group by m.prodU_CODE"),
        {from, until});
    EXPECT_TRUE(rs.ok());
    QHash<qint64, QVector<QUBRAcurrency>> sums;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QVector<QUBRAcurrency> v;
        for (int c = 1; c < 4; ++c)
            v << QUBRAcurrency::fromDouble(QUBRAfield(rs.row(r)[c], rs.localFile()).DoubleValue());
        sums[QUBRAfield(rs.row(r)[0], rs.localFile()).IntegerValue()] = v;
    }
    return sums;
}

QUBRAcurrency cut(QUBRAcurrency v) {
    return QUBRAcurrency::fromWhole(v.units() / QUBRAcurrency::kScale);
}

WcalcProdU* productsOn(int year, int month, bool all = false, int category = 0) {
    WcalcProdU* w = StatsApp::calculated(WcalcProdU::open());
    w->CBdispAllProd->setChecked(all);
    w->PMcatProdForChice->setValue(category);
    w->EFyear->setText(QString::number(year));
    w->EFmonth->setText(QString::number(month));
    w->PBexecCalc->click();
    return StatsApp::calculated(w);
}

// ---- On a generated company ----

class ProductGenerated : public StatsGeneratedTest {};

// Both list forms and twelve months across a year end equal plain sums per product;
// all products adds exactly the products without sales; a category keeps its own.
TEST_P(ProductGenerated, ListsAndTwelveMonthsEqualPlainSums) {
    const auto month = plainSums(at(QDate(2025, 12, 1), "00:00:00"), at(QDate(2026, 1, 1), "00:00:00"));
    ASSERT_GT(month.size(), 1);
    const qsizetype products = codesOf(QStringLiteral("TBLprod")).size();

    WcalcProdU* w = productsOn(2025, 12);
    const QUBRAresultTable sold = w->table();
    ASSERT_EQ(sold.rowCount(), month.size());
    for (int r = 0; r < sold.rowCount(); ++r) {
        const qint64 code = sold.row(r)[0].toLongLong();
        ASSERT_TRUE(month.contains(code)) << code;
        EXPECT_EQ(sold.amount(sold.row(r), 4), cut(month[code][0])) << code;
        EXPECT_EQ(sold.amount(sold.row(r), 5), cut(month[code][1])) << code;
        EXPECT_EQ(sold.amount(sold.row(r), 3), month[code][2]) << code;
    }
    w = productsOn(2025, 12, true);
    const QUBRAresultTable all = w->table();
    ASSERT_EQ(all.rowCount(), products);
    int zeros = 0;
    for (int r = 0; r < all.rowCount(); ++r) {
        const qint64 code = all.row(r)[0].toLongLong();
        if (!month.contains(code)) {
            ++zeros;
            EXPECT_EQ(all.amount(all.row(r), 4), QUBRAcurrency()) << code;
            EXPECT_EQ(w->LBlist->Cell(r, 6).trimmed(), QStringLiteral("-----")) << code;
        } else {
            EXPECT_EQ(all.amount(all.row(r), 4), cut(month[code][0])) << code;
        }
    }
    EXPECT_EQ(zeros, products - month.size());

    // One category: only its products, in both forms.
    const qint64 cat = QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(PcatU_CODE) from TBLprod"))
                           .IdxField(1)
                           .IntegerValue();
    const qint64 ofCat =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from TBLprod where PcatU_CODE=?"), {cat})
            .IdxField(1)
            .IntegerValue();
    w = productsOn(2025, 12, true, int(cat));
    EXPECT_EQ(w->table().rowCount(), ofCat);

    // Twelve months from July 2025, each month against its own plain select.
    w = productsOn(2025, 7, false, 0);
    ASSERT_TRUE(runMultiMonth(w, 12, CategoryTable::ByCategory, true));
    const ProductTable& m = w->multiMonth()->table();
    ASSERT_EQ(m.months, 12);
    QVector<QHash<qint64, QVector<QUBRAcurrency>>> byMonth;
    QSet<qint64> sales;
    for (int j = 0; j < 12; ++j) {
        const QDate from = QDate(2025, 7, 1).addMonths(j);
        byMonth << plainSums(at(from, "00:00:00"), at(from.addMonths(1), "00:00:00"));
        for (auto it = byMonth.back().cbegin(); it != byMonth.back().cend(); ++it)
            if (it.value() != QVector<QUBRAcurrency>(3)) sales << it.key();
    }
    const QUBRArecordSet order = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select p.U_CODE from TBLprod p left join TBLcatProd c on c.U_CODE=p.PcatU_CODE order by "
        "c.no,p.NoInPCAT,p.U_CODE"));
    QList<qint64> listed;
    for (int r = 0; r < order.RecordCount(); ++r) {
        const qint64 code = QUBRAfield(order.row(r)[0], order.localFile()).IntegerValue();
        if (sales.contains(code)) listed << code;
    }
    ASSERT_EQ(m.lines.size(), listed.size());
    for (int i = 0; i < listed.size(); ++i) {
        QUBRAcurrency period;
        for (int j = 0; j < 12; ++j) {
            const QVector<QUBRAcurrency> want = byMonth[j].value(listed[i], QVector<QUBRAcurrency>(3));
            EXPECT_EQ(m.lines[i].sell[j], cut(want[0])) << listed[i] << " " << j;
            EXPECT_EQ(m.lines[i].profit[j], cut(want[1])) << listed[i] << " " << j;
            EXPECT_EQ(m.lines[i].count[j], cut(want[2])) << listed[i] << " " << j;
            period += want[0];
        }
        EXPECT_EQ(m.lines[i].sell[12], cut(period)) << listed[i];
    }
}

TALVEX_BOTH_ENGINES(ProductGenerated);

// ---- On a small company, at the edges ----

class ProductStats : public StatsCompanyTest {
protected:
    ProductStats() : StatsCompanyTest(QDateTime(QDate(2028, 5, 10), QTime(9, 0))) {}
    void SetUp() override {
        StatsCompanyTest::SetUp();
        workingMonth(2028, 2);
        food = addCat(2, QStringLiteral("食品"));
        drink = addCat(3, QStringLiteral("飲料"));
        rice = addProd(QStringLiteral("米"), food);
        tea = addProd(QStringLiteral("アイス茶"), drink);
        lost = addProd(QStringLiteral("行方不明"), 999999);
        obrien = addProd(kOBrien, food);
    }
    int food = 0, drink = 0, rice = 0, tea = 0, lost = 0, obrien = 0;
};

// A row's figures from its lines, and the totals row, month by month.
TEST_P(ProductStats, RowArithmetic) {
    struct Line {
        int month;
        int* prod;
        double price, profit, count;
    };
    const Line lines[] = {
        {3, &rice, 1000, 300, 2}, {3, &rice, 500, 80, 1}, {3, &tea, 0.4, 1, 1},
        {4, &rice, 10, 1, 1.5},   {4, &tea, 10, 1, 1.5},  {6, &tea, -1000, -100, -1},
    };
    for (const Line& l : lines)
        addSlip(4, QStringLiteral("2028-%1-15 10:00:00").arg(l.month, 2, 10, QChar(u'0')), *l.prod, l.price,
                l.profit, l.count);
    struct Case {
        int month;
        QVector<QStringList> rows;
        QStringList foot;
    };
    const Case cases[] = {
        {3,
         {{QStringLiteral("食品"), QStringLiteral("米"), "3", "1,500", "380", "25%"},
          {QStringLiteral("飲料"), QStringLiteral("アイス茶"), "1", "0", "1", "-----"}},
         {QStringLiteral("合計"), "2 件", "4 個", "1,500", "381", "25%"}},
        {4, {}, {QStringLiteral("合計"), "2 件", "2 個", "20", "2", "10%"}},
        {5, {}, {QStringLiteral("合計"), "0 件", "0 個", "0", "0", "-----"}},
        {6,
         {{QStringLiteral("飲料"), QStringLiteral("アイス茶"), "-1", "-1,000", "-100", "10%"}},
         {QStringLiteral("合計"), "1 件", "-1 個", "-1,000", "-100", "10%"}},
    };
    for (const Case& c : cases) {
        WcalcProdU* w = productsOn(2028, c.month);
        for (int r = 0; r < c.rows.size(); ++r) EXPECT_EQ(shownRow(w->LBlist, r), c.rows[r]) << c.month;
        EXPECT_EQ(footOf(w->LBlistTotal), c.foot) << c.month;
    }
}

// Sums past the currency's range are told in the row and in the totals, never shown as the
// largest figure they were cut to: ten slips of the largest figures in one month.
TEST_P(ProductStats, SumsPastTheRangeAreShownAsSuch) {
    constexpr double kTop = 99'999'999'999'999;
    for (int i = 0; i < 10; ++i) addSlip(4, QStringLiteral("2028-07-15 10:00:00"), rice, kTop, 1, kTop);
    WcalcProdU* w = productsOn(2028, 7);
    const QStringList row = shownRow(w->LBlist, 0);
    ASSERT_GE(row.size(), 5);
    EXPECT_EQ(row.mid(2, 3), (QStringList{"桁あふれ", "桁あふれ", "10"}));
    const QStringList foot = footOf(w->LBlistTotal);
    ASSERT_GE(foot.size(), 5);
    EXPECT_EQ(foot.mid(2, 3), (QStringList{"桁あふれ 個", "桁あふれ", "10"}));
}

// All products lists a product whose category row is missing first, and every product
// without sales as 0; a category keeps its own; a heading sorts figures by value.
TEST_P(ProductStats, AllProductsAndCategories) {
    addSlip(4, QStringLiteral("2028-02-01 00:00:00"), rice, 100, 10, 1);
    addSlip(4, QStringLiteral("2028-02-29 23:59:59"), obrien, 9, 1, 1);
    addSlip(4, QStringLiteral("2028-03-01 00:00:00"), tea, 5000, 1, 1);
    addSlip(1, QStringLiteral("2028-02-10 00:00:00"), tea, 7000, 1, 1);
    WcalcProdU* w = productsOn(2028, 2, true);
    QStringList names;
    for (int r = 0; r < w->LBlist->ListCount(); ++r) names << w->LBlist->Cell(r, 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("行方不明"), QStringLiteral("米"), kOBrien,
                                  QStringLiteral("アイス茶")}));
    EXPECT_EQ(shownRow(w->LBlist, 0),
              (QStringList{QString(), QStringLiteral("行方不明"), "0", "0", "0", "-----"}));
    EXPECT_EQ(footOf(w->LBlistTotal)[1], QStringLiteral("4 件"));
    w = productsOn(2028, 2, false);
    EXPECT_EQ(w->LBlist->ListCount(), 2);
    // The sales heading sorts by value: 9 before 100, a return of -1,234 first.
    addSlip(4, QStringLiteral("2028-02-10 00:00:00"), tea, -1234, 0, -1);
    w->PBexecCalc->click();
    calculated(w);
    emit w->LBlist->horizontalHeader()->sectionClicked(4);
    QStringList sales;
    for (int r = 0; r < w->LBlist->ListCount(); ++r) sales << w->LBlist->Cell(r, 4).trimmed();
    EXPECT_EQ(sales, (QStringList{"-1,234", "9", "100"}));
    w = productsOn(2028, 2, true, drink);
    ASSERT_EQ(w->LBlist->ListCount(), 1);
    EXPECT_EQ(w->LBlist->Cell(0, 2), QStringLiteral("アイス茶"));
    w = productsOn(2028, 2, false, food);
    EXPECT_EQ(w->LBlist->ListCount(), 2);
}

// The chosen product is chosen again after a step away and back; the search steps
// through three hits, beeps and turns red at the fourth press, and folds kana.
TEST_P(ProductStats, ReselectionAndSearch) {
    const int ice2 = addProd(QStringLiteral("ｱｲｽｸﾘｰﾑ"), drink);
    const int ice3 = addProd(QStringLiteral("あいすもなか"), drink);
    for (int p : {rice, tea, ice2, ice3, obrien}) addSlip(4, QStringLiteral("2028-02-10 10:00:00"), p, 100);
    addSlip(4, QStringLiteral("2028-03-10 10:00:00"), rice, 100);
    WcalcProdU* w = productsOn(2028, 2);
    const auto rowOf = [&](int code) {
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->Cell(r, 0).trimmed().toInt() == code) return r;
        return -1;
    };
    w->LBlist->setListIndex(rowOf(tea));
    EXPECT_EQ(w->targetProdU_CODE(), tea);
    w->PBnext->click();
    calculated(w);
    EXPECT_EQ(w->LBlist->ListIndex(), -1);
    w->PBbefore->click();
    calculated(w);
    EXPECT_EQ(w->LBlist->ListIndex(), rowOf(tea));
    QTest::keyClick(w->LBlist, Qt::Key_Escape);
    EXPECT_EQ(w->LBlist->ListIndex(), -1);
    w->PBexecCalc->click();
    calculated(w);
    EXPECT_EQ(w->LBlist->ListIndex(), rowOf(tea));

    w->EFsearchWord->setText(QStringLiteral("あいす"));
    const int beeps = QUBRAseam::beepCount();
    for (int code : {tea, ice2, ice3}) {
        w->PBsearch->click();
        EXPECT_EQ(w->LBlist->ListIndex(), rowOf(code));
        EXPECT_EQ(w->targetProdU_CODE(), code);
    }
    EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    w->PBsearch->click();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_TRUE(w->EFsearchWord->styleSheet().contains(QStringLiteral("FF0000")));
    EXPECT_EQ(w->searchStartIndex(), -1);

    w->EFsearchWord->setText(QStringLiteral("o'brien"));
    EXPECT_TRUE(w->EFsearchWord->styleSheet().isEmpty());
    w->PBsearch->click();
    EXPECT_EQ(w->LBlist->ListIndex(), rowOf(obrien));
    EXPECT_EQ(w->LBlist->Cell(rowOf(obrien), 2), kOBrien);
}

// Without all products a product goes only when it has no figure in any month: one
// with a quantity alone stays. The file of twelve months from October 2011, byte for byte.
TEST_P(ProductStats, ZeroRowsAndGoldenExport) {
    addSlip(4, QStringLiteral("2011-10-01 00:00:00"), rice, 12000, 3000, 4);
    addSlip(4, QStringLiteral("2011-12-31 23:59:59"), obrien, -1500, -300, -1);
    addSlip(4, QStringLiteral("2012-01-01 00:00:00"), obrien, 300, 100, 3);
    addSlip(4, QStringLiteral("2012-09-30 18:00:00"), lost, 0, 0, 2);
    addSlip(4, QStringLiteral("2012-10-01 00:00:00"), tea, 99999, 9, 9);
    WcalcProdU* w = productsOn(2011, 10);
    ASSERT_TRUE(runMultiMonth(w, 12, CategoryTable::ByCategory, true));
    const ProductTable& t = w->multiMonth()->table();
    ASSERT_EQ(t.lines.size(), 3);
    EXPECT_EQ(t.lines[0].name, QStringLiteral("行方不明"));
    EXPECT_EQ(t.lines[0].count[12], whole(2));
    QFile written(QUBRAexportWriter::desktopPath(QStringLiteral("売上データ2011-10-01.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(TALVEX_TESTS_DIR "/golden/売上データ2011-10-01.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());

    // One category: its name heads the file; all products adds the one without sales.
    // The fields changed while the run goes leave the file on the run's month and category.
    w->PMcatProdForChice->setValue(drink);
    w->CBdispAllProd->setChecked(true);
    WcalcProdU2* m = w->multiMonth();
    m->PMmonthCount->setCurrentIndex(0);
    m->PBprint->click();
    w->EFmonth->setText(QStringLiteral("11"));
    w->PMcatProdForChice->setValue(food);
    ASSERT_TRUE(QTest::qWaitFor([m] { return !m->calculating(); }, 20000));
    EXPECT_EQ(m->table().lines.size(), 1);
    EXPECT_EQ(desktopLines(QStringLiteral("売上データ2011-10-01.txt")).value(0),
              QStringLiteral("商品名\t（飲料）\t2011年10月\t合計"));
    EXPECT_FALSE(QFile::exists(QUBRAexportWriter::desktopPath(QStringLiteral("売上データ2011-11-01.txt"))));
}

// Fractional sums are cut toward zero in every cell, the period cell from the exact sum
// of its months, and the totals add the cut cells: the table, its export and its print
// show what the monthly list of the same month shows.
TEST_P(ProductStats, FractionsAreCutTowardZero) {
    struct Line {
        int month;
        int* prod;
        double price, profit, count;
    };
    struct Cut {
        int* prod;
        QVector<qint64> sell, profit, count;  // month 1, month 2, period
    };
    struct Case {
        const char* name;
        QVector<Line> lines;
        QVector<Cut> rows;
        QVector<qint64> sell, profit, count;  // totals
        QStringList rates;                    // the totals' rate cells in the file
    };
    const Case cases[] = {
        {"opposite halves",
         {{3, &rice, 100.5, 100.5, 2.5}, {3, &tea, -100, -100, -2.5}},
         {{&rice, {100, 0, 100}, {100, 0, 100}, {2, 0, 2}},
          {&tea, {-100, 0, -100}, {-100, 0, -100}, {-2, 0, -2}}},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         {"(---)", "(---)", "(---)"}},
        {"halves in two months make a whole period",
         {{3, &rice, 0.5, 0.25, 0.5}, {4, &rice, 0.5, 0.75, 0.5}, {4, &tea, -7.9, -0.9, -1.9}},
         {{&rice, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {&tea, {0, -7, -7}, {0, 0, 0}, {0, -1, -1}}},
         {0, -7, -6},
         {0, 0, 1},
         {0, -1, 0},
         {"(---)", "'(0%)", "'(-17%)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmeisai")));
        for (const Line& l : c.lines)
            addSlip(4, QStringLiteral("2028-%1-15 10:00:00").arg(l.month, 2, 10, QChar(u'0')), *l.prod,
                    l.price, l.profit, l.count);
        WcalcProdU* w = productsOn(2028, 3);
        ASSERT_TRUE(runMultiMonth(w, 2, CategoryTable::ByCategory, true));
        const ProductTable& t = w->multiMonth()->table();
        ASSERT_EQ(t.lines.size(), c.rows.size());
        const auto cells = [](const QVector<qint64>& v) {
            QVector<QUBRAcurrency> out;
            for (qint64 x : v) out << whole(x);
            return out;
        };
        for (int i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.lines[i].sell, cells(c.rows[i].sell)) << i;
            EXPECT_EQ(t.lines[i].profit, cells(c.rows[i].profit)) << i;
            EXPECT_EQ(t.lines[i].count, cells(c.rows[i].count)) << i;
        }
        EXPECT_EQ(t.total.sell, cells(c.sell));
        EXPECT_EQ(t.total.profit, cells(c.profit));
        EXPECT_EQ(t.total.count, cells(c.count));

        // The file's total lines; the monthly list of the first month agrees.
        const QStringList file = desktopLines(QStringLiteral("売上データ2028-03-01.txt"));
        ASSERT_EQ(file.size(), 1 + 4 * c.rows.size() + 4);
        const auto figures = [](const QVector<qint64>& v) {
            QStringList out;
            for (qint64 x : v) out << QString::number(x);
            return out.join(u'\t');
        };
        EXPECT_EQ(file[file.size() - 4], QStringLiteral("\t（売上合計）\t") + figures(c.sell));
        EXPECT_EQ(file[file.size() - 3], QStringLiteral("\t（粗利合計）\t") + figures(c.profit));
        EXPECT_EQ(file[file.size() - 2], QStringLiteral("\t（数量合計）\t") + figures(c.count));
        EXPECT_EQ(file[file.size() - 1], QStringLiteral("\t（粗利率）\t") + c.rates.join(u'\t'));
        for (int i = 0; i < c.rows.size(); ++i) {
            if (c.rows[i].sell[0] == 0 && c.rows[i].profit[0] == 0 && c.rows[i].count[0] == 0) continue;
            int r = 0;
            while (r < w->LBlist->ListCount() && w->LBlist->Cell(r, 0).trimmed().toInt() != *c.rows[i].prod)
                ++r;
            ASSERT_LT(r, w->LBlist->ListCount()) << i;
            EXPECT_EQ(w->LBlist->Cell(r, 4).trimmed(),
                      QUBRAformat::number(whole(c.rows[i].sell[0]), ProductSums::kAmountPattern))
                << i;
        }
    }
}

// The recorded print of the worked page: a page of eight cells across (six month cells
// beside a name column of two) and of 18 blocks down, so twelve months of forty products
// take nine pages, asked about first; the title names the run's choices even when the
// fields changed meanwhile.
TEST_P(ProductStats, PrintOfTheWorkedPage) {
    for (int i = 0; i < 36; ++i) addProd(QStringLiteral("商品%1").arg(i), food);
    WcalcProdU* w = productsOn(2009, 4, true);
    // The page of the worked example in this printer's measures (there: cells of 60, a
    // heading line at 51: 540 × 770).
    QUBRArecorderGraphics probe(595, 842);
    probe.setBold(false);
    probe.setTextSize(12);
    const double h12 = probe.TextHeight();
    probe.setTextSize(9);
    const int headY = int(10 + 2 * h12 + probe.TextHeight());
    const int cw = int(probe.StringWidth(QStringLiteral("¥999,999,999")));
    const double W = 20 + 8 * cw + cw / 2, H = 10 + headY + 5 + 18 * 39 + 6;
    EXPECT_EQ(ProductTablePrintLayout(ProductTable(), QDate()).pageCount({W, H}), 1);
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(W, H);
        return g;
    });
    DialogScript dialogs;
    dialogs.print(ProductTablePrintLayout::kSetupKey, true)
        .print(QStringLiteral("印刷"), true)
        .button(QStringLiteral("9 ページ必要です。続行しますか？"), 2);
    w->PBprint->click();
    WcalcProdU2* m = w->multiMonth();
    ASSERT_TRUE(m);
    m->PMmonthCount->setCurrentIndex(11);
    m->PMsortType->setCurrentIndex(CategoryTable::BySales);
    m->PBprint->click();
    // Changed while the run goes: the print still names April 2009.
    w->EFmonth->setText(QStringLiteral("7"));
    ASSERT_TRUE(QTest::qWaitFor([m] { return !m->calculating(); }, 20000));
    EXPECT_EQ(dialogs.pending(), 0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pageCount(), 9);
    EXPECT_TRUE(
        g->findText(1, QStringLiteral("商品別売上集計表（月次）【売上順／全分類】（2009 年 04 月→12ヶ月）")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("【食品】")));
    EXPECT_TRUE(g->findText(1, kOBrien));
    EXPECT_TRUE(g->findText(9, QStringLiteral("【 合計 】")));
    // The third band of columns holds the period alone; the third band of rows the last
    // four products and the totals.
    EXPECT_TRUE(g->findText(3, QStringLiteral("【 合計 】")));
    EXPECT_FALSE(g->findText(3, QStringLiteral("01 月")));
    EXPECT_TRUE(g->findText(7, QStringLiteral("商品35")));
    EXPECT_EQ(m->table().firstYM, 200904);
}

// A title that names a long category keeps clear of the page number: moved left of it,
// and smaller where the line beside it cannot hold the title whole.
TEST_P(ProductStats, ATitleKeepsClearOfThePageNumber) {
    for (const QString& name :
         {QStringLiteral("文具・事務用品"),
          QStringLiteral("文具・事務用品とオフィス家具・収納用品・梱包資材・清掃用品")}) {
        SCOPED_TRACE(name.toStdString());
        ProductTable t;
        static_cast<CategoryTable&>(t) = CategoryTable::fromScratch({}, 200904, 12, CategoryTable::BySales);
        t.category = drink;
        t.categoryName = name;
        std::shared_ptr<QUBRArecorderGraphics> g;
        QUBRAprintJob::setTarget([&](const PageSetup&) {
            g = std::make_shared<QUBRArecorderGraphics>(575, 822);
            return g;
        });
        DialogScript dialogs;
        dialogs.print(ProductTablePrintLayout::kSetupKey, true).print(QStringLiteral("印刷"), true);
        ASSERT_TRUE(ProductTablePrintLayout(t, QDate(2009, 5, 1)).exec());
        QUBRAprintJob::setTarget({});
        ASSERT_TRUE(g);
        const QUBRArecorderGraphics::Item* title = g->findText(1, name);
        const QUBRArecorderGraphics::Item* page = g->findText(1, QStringLiteral("Page:"));
        ASSERT_TRUE(title && page);
        EXPECT_TRUE(title->text.startsWith(QStringLiteral("商品別売上集計表（月次）【売上順／")));
        QUBRArecorderGraphics probe(575, 822);
        probe.setBold(title->bold);
        probe.setTextSize(title->size);
        EXPECT_GE(title->x, 10);
        EXPECT_LT(title->x + probe.StringWidth(title->text), page->x) << title->size;
        EXPECT_GE(title->size, QUBRAprintLayout::kSmallestTextSize);
    }
}

// A product run and a category run started together each read back their own rows.
TEST_P(ProductStats, RunsStartedTogetherKeepTheirOwnRows) {
    addSlip(4, QStringLiteral("2028-02-10 10:00:00"), rice, 100, 10, 1);
    addSlip(4, QStringLiteral("2028-02-10 10:00:00"), tea, 50, 5, 1);
    WcalcProdU* p = productsOn(2028, 2);
    WcalcCatProdU* c = salesOn(2028, 2);
    // Shift held: both write their files, no dialog.
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    p->PBprint->click();
    c->PBprint->click();
    p->multiMonth()->PBprint->click();
    c->multiMonth()->PBprint->click();
    ASSERT_TRUE(p->multiMonth()->calculating() || c->multiMonth()->calculating());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !p->multiMonth()->calculating() && !c->multiMonth()->calculating(); }, 20000));
    const ProductTable& products = p->multiMonth()->table();
    ASSERT_EQ(products.lines.size(), 2);
    EXPECT_EQ(products.lines[0].name, QStringLiteral("米"));
    EXPECT_EQ(products.lines[1].name, QStringLiteral("アイス茶"));
    const CategoryTable& categories = c->multiMonth()->table();
    QStringList names;
    for (const CategoryTable::Line& l : categories.lines) names << l.name;
    EXPECT_TRUE(names.contains(QStringLiteral("飲料")));
    EXPECT_FALSE(names.contains(QStringLiteral("米")));
    EXPECT_EQ(categories.total.sell[0], whole(150));
}

TALVEX_BOTH_ENGINES(ProductStats);

}  // namespace
