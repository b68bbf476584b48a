// The statistics by product category through their windows: the monthly sales and
// purchases lists and the multi-month table with its print and text export, on a
// generated company against plain sums, and on a small company at the edges.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QStringDecoder>
#include <QTimer>

#include "controls/ReportWindowFrame.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAnoLockWait.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAseam.h"
#include "stats/CategorySums.h"
#include "stats/CategoryTableExport.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/WcalcCatProdS.h"
#include "stats/WcalcProdU.h"
#include "stats/tests/StatsTest.h"
#include "testsupport/FileFaults.h"
#include "testsupport/GeneratedCompanyTest.h"
#include "testsupport/QueryPlan.h"

namespace {

// A monthly window whose reads wait at a gate (ten seconds at most), as a slow server would.
template <class W>
class Gated : public W {
public:
    explicit Gated(QSemaphore* gate) : gate_(gate) {}

protected:
    typename W::Reader reader() const override {
        return [read = W::reader(), gate = gate_](int targetYM, bool* ok) {
            gate->tryAcquire(1, 10000);
            return read(targetYM, ok);
        };
    }

private:
    QSemaphore* gate_;
};

// ---- On a generated company ----

class CategoryGenerated : public StatsGeneratedTest {};

// Both monthly lists, and twelve months across a year end, equal plain sums of the
// lines per main category, every category listed, those without figures as 0.
TEST_P(CategoryGenerated, ListsAndTwelveMonthsEqualPlainSums) {
    const QDate first(2025, 12, 1), last(2025, 12, 31);
    const QVariantList month = {at(first, "00:00:00"), at(last, "23:59:59")};
    const auto sales =
        plain(QStringLiteral("select p.PcatU_CODE,sum(m.prodPrice),sum(m.X_profit) from TBLmeisai m "
                             "join TBLprod p on p.U_CODE=m.prodU_CODE where m.X_Dcat=4 and "
                             "m.X_Ddate>=? and m.X_Ddate<=? group by p.PcatU_CODE"),
              month);
    const auto bought =
        plain(QStringLiteral("select p.PcatU_CODE,sum(m.prodPrice) from TBLmeisai m join TBLhead h on "
                             "h.U_CODE=m.U_U_CODE join TBLprod p on p.U_CODE=m.prodU_CODE where "
                             "h.Dcat=6 and h.date1>=? and h.date1<=? group by p.PcatU_CODE"),
              month);
    const QList<qint32> categories = codesOf(QStringLiteral("TBLcatProd"));
    ASSERT_GT(sales.size(), 1);
    ASSERT_GT(bought.size(), 1);

    WcalcCatProdU* w = salesOn(2025, 12);
    const QUBRAresultTable& t = w->table();
    ASSERT_EQ(t.rowCount(), categories.size());
    QUBRAcurrency total;
    for (int r = 0; r < t.rowCount(); ++r) {
        const qint64 cat = t.row(r)[0].toLongLong();
        const QVector<QUBRAcurrency> want = sales.value(cat, {QUBRAcurrency(), QUBRAcurrency()});
        EXPECT_EQ(t.amount(t.row(r), 2), want[0]) << cat;
        EXPECT_EQ(t.amount(t.row(r), 3), want[1]) << cat;
        EXPECT_EQ(w->LBlist->Cell(r, 2), QUBRAformat::number(want[0], QUBRAformat::kWhole)) << cat;
        if (categories.contains(qint32(cat))) total += want[0];
    }
    EXPECT_EQ(w->LBlistTotal->Cell(0, 2), QUBRAformat::number(total, QUBRAformat::kWhole));

    WcalcCatProdS* s = calculated(WcalcCatProdS::open());
    // Both windows share the working month.
    EXPECT_EQ(s->EFmonth->text(), QStringLiteral("12"));
    ASSERT_EQ(s->table().rowCount(), categories.size());
    for (int r = 0; r < s->table().rowCount(); ++r) {
        const qint64 cat = s->table().row(r)[0].toLongLong();
        EXPECT_EQ(s->table().amount(s->table().row(r), 2), bought.value(cat, {QUBRAcurrency()})[0]) << cat;
    }

    // Twelve months from July 2025, each month against its own plain select.
    w->EFmonth->setText(QStringLiteral("7"));
    ASSERT_TRUE(runMultiMonth(w, 12, CategoryTable::ByCategory, true));
    const CategoryTable& m = w->multiMonth()->table();
    ASSERT_EQ(m.months, 12);
    ASSERT_EQ(m.lines.size(), categories.size());
    QVector<QUBRAcurrency> period(m.lines.size());
    for (int j = 0; j < 12; ++j) {
        const QDate from = QDate(2025, 7, 1).addMonths(j);
        const auto sums =
            plain(QStringLiteral("select p.PcatU_CODE,sum(m.prodPrice),sum(m.X_profit),sum(m.prodCount) "
                                 "from TBLmeisai m join TBLprod p on p.U_CODE=m.prodU_CODE where "
                                 "m.X_Dcat=4 and m.X_Ddate>=? and m.X_Ddate<? group by p.PcatU_CODE"),
                  {at(from, "00:00:00"), at(from.addMonths(1), "00:00:00")});
        const QUBRArecordSet cats =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLcatProd order by no,U_CODE"));
        for (int i = 0; i < m.lines.size(); ++i) {
            const qint64 cat = QUBRAfield(cats.row(i)[0], cats.localFile()).IntegerValue();
            const QVector<QUBRAcurrency> want =
                sums.value(cat, {QUBRAcurrency(), QUBRAcurrency(), QUBRAcurrency()});
            EXPECT_EQ(m.lines[i].sell[j], want[0]) << cat << " " << j;
            EXPECT_EQ(m.lines[i].profit[j], want[1]) << cat << " " << j;
            EXPECT_EQ(m.lines[i].count[j], want[2]) << cat << " " << j;
            period[i] += want[0];
        }
    }
    for (int i = 0; i < m.lines.size(); ++i) EXPECT_EQ(m.lines[i].sell[12], period[i]) << i;
}

// The month's lines are found through an index, not by reading every line.
TEST_P(CategoryGenerated, TheMonthlyListsReadThroughIndexes) {
    QUBRArefreshStatistics(
        {QStringLiteral("TBLmeisai"), QStringLiteral("TBLhead"), QStringLiteral("TBLprod")});
    EXPECT_TRUE(readsThrough(queryPlan(CategorySums::monthlySales(202512).statement(), server()),
                             QStringLiteral("TBLmeisai"), QStringLiteral("IDX_MEISAI_DCAT_DATE"), server()))
        << queryPlan(CategorySums::monthlySales(202512).statement(), server()).join(u'\n').toStdString();
    EXPECT_TRUE(readsThrough(queryPlan(CategorySums::monthlyPurchases(202512).statement(), server()),
                             QStringLiteral("TBLhead"), QStringLiteral("IDX_HEAD_DCAT_DATE1"), server()))
        << queryPlan(CategorySums::monthlyPurchases(202512).statement(), server()).join(u'\n').toStdString();
}

TALVEX_BOTH_ENGINES(CategoryGenerated);

// ---- On a small company, at the edges ----

class CategoryStats : public StatsCompanyTest {
protected:
    CategoryStats() : StatsCompanyTest(QDateTime(QDate(2028, 5, 10), QTime(9, 0))) {}
    void SetUp() override {
        StatsCompanyTest::SetUp();
        workingMonth(2028, 2);
        // The two categories every company starts with come first and last (no 1 and 99).
        food = addCat(2, QStringLiteral("食品"));
        obrien = addCat(3, kOBrien);
        empty = addCat(4, QStringLiteral("空き"));
        pFood = addProd(QStringLiteral("米"), food);
        pOBrien = addProd(QStringLiteral("茶"), obrien);
        const int dangling = addProd(QStringLiteral("行方不明"), 999999);
        const int none = addProd(QStringLiteral("分類なし"), 0);
        // February of a leap year: its first and last second count, the seconds around it do not.
        addSlip(4, QStringLiteral("2028-02-01 00:00:00"), pFood, 100, 29, 1);
        addSlip(4, QStringLiteral("2028-02-29 23:59:59"), pOBrien, 3, -1, 2);
        addSlip(4, QStringLiteral("2028-01-31 23:59:59"), pFood, 7, 7, 1);
        addSlip(4, QStringLiteral("2028-03-01 00:00:00"), pFood, 1000, 100, 5);
        // Other kinds, an orphan line, a dangling category and none count nowhere.
        addSlip(1, QStringLiteral("2028-02-10 10:00:00"), pFood, 5000, 50, 1);
        addSlip(4, QStringLiteral("2028-02-10 10:00:00"), 424242, 8000, 80, 1);
        addSlip(4, QStringLiteral("2028-02-10 10:00:00"), dangling, 9000, 90, 1);
        addSlip(4, QStringLiteral("2028-02-10 10:00:00"), none, 9500, 95, 1);
        // Purchases by their header: the last day counts, the next month's first day does
        // not; a line under a temporary (negative) code or a missing header counts nowhere,
        // and a purchase order is no purchase.
        addSlip(6, QStringLiteral("2028-02-29 00:00:00"), pFood, 500);
        addSlip(6, QStringLiteral("2028-03-01 00:00:00"), pOBrien, 50);
        addLine(-5, 6, QStringLiteral("2028-02-10 00:00:00"), pFood, 700);
        addLine(987654, 6, QStringLiteral("2028-02-10 00:00:00"), pFood, 900);
        addSlip(3, QStringLiteral("2028-02-10 00:00:00"), pFood, 60);
        addSlip(6, QStringLiteral("2028-02-10 00:00:00"), dangling, 70);
    }
    QString exportPath(const QString& date) const {
        return QUBRAexportWriter::desktopPath(QStringLiteral("商品分類別売上データ") + date +
                                              QStringLiteral(".txt"));
    }
    int food = 0, obrien = 0, empty = 0, pFood = 0, pOBrien = 0;
};

// The monthly category, purchase and product windows read on the job runner: while a
// slow read goes, the window handles events and shows its busy sign, a month step or a
// filter change beeps and changes nothing, and the rows come when the read ends.
TEST_P(CategoryStats, MonthlyWindowsStayResponsiveDuringASlowRead) {
    const auto check = [](auto* w, QSemaphore& gate, QCheckBox* filter) {
        w->show();
        w->months()->showWorkingMonth();
        if (!w->calculating()) w->PBexecCalc->click();
        ASSERT_TRUE(w->calculating());
        bool ticked = false;
        QTimer::singleShot(0, [&ticked] { ticked = true; });
        EXPECT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, 2000));
        EXPECT_TRUE(w->PW01->isVisible());
        EXPECT_FALSE(w->LBlist->isVisible());
        const QString month = w->EFmonth->text();
        const int beeps = QUBRAseam::beepCount();
        w->PBnext->click();
        EXPECT_EQ(w->EFmonth->text(), month);
        if (filter) {
            filter->click();
            EXPECT_FALSE(filter->isChecked());
        }
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + (filter ? 2 : 1));
        gate.release(4);
        ASSERT_TRUE(QTest::qWaitFor([w] { return !w->calculating(); }, 20000));
        EXPECT_FALSE(w->PW01->isVisible());
        EXPECT_GT(w->LBlist->ListCount(), 0);
        EXPECT_EQ(w->LBlist->ListCount(), w->table().rowCount());
        w->close();
    };
    QSemaphore sales, purchases, products;
    check(new Gated<WcalcCatProdU>(&sales), sales, nullptr);
    check(new Gated<WcalcCatProdS>(&purchases), purchases, nullptr);
    auto* p = new Gated<WcalcProdU>(&products);
    check(p, products, p->CBdispAllProd);
}

// Each edge line counts in its month and category or nowhere, in the lists, their
// totals and the multi-month table; every category has its row.
TEST_P(CategoryStats, EdgesCountWhereTheyBelong) {
    WcalcCatProdU* w = calculated(WcalcCatProdU::open());
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2028"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("2"));
    using Row = QStringList;
    EXPECT_EQ(shown(w->LBlist), (QVector<Row>{{QStringLiteral("通常商品"), "0", "0", "-----"},
                                              {QStringLiteral("食品"), "100", "29", "29%"},
                                              {kOBrien, "3", "-1", "-33%"},
                                              {QStringLiteral("空き"), "0", "0", "-----"},
                                              {QStringLiteral("その他"), "0", "0", "-----"}}));
    EXPECT_EQ(footOf(w->LBlistTotal), (Row{QStringLiteral("合計"), "103", "28", "27%"}));
    w->PBnext->click();
    calculated(w);
    EXPECT_EQ(shown(w->LBlist)[1], (Row{QStringLiteral("食品"), "1,000", "100", "10%"}));
    EXPECT_EQ(app_->DruntimeDefUnique->useMonth, 3);
    w->PBbefore->click();
    calculated(w);
    w->PBbefore->click();
    calculated(w);
    EXPECT_EQ(shown(w->LBlist)[1], (Row{QStringLiteral("食品"), "7", "7", "100%"}));

    workingMonth(2028, 2);
    WcalcCatProdS* s = calculated(WcalcCatProdS::open());
    EXPECT_EQ(s->STtitleText->text(), QStringLiteral("商品分類別集計（仕入）"));
    EXPECT_EQ(shown(s->LBlist), (QVector<Row>{{QStringLiteral("通常商品"), "0"},
                                              {QStringLiteral("食品"), "500"},
                                              {kOBrien, "0"},
                                              {QStringLiteral("空き"), "0"},
                                              {QStringLiteral("その他"), "0"}}));
    EXPECT_EQ(footOf(s->LBlistTotal), (Row{QStringLiteral("合計"), "500"}));
    s->PBnext->click();
    calculated(s);
    EXPECT_EQ(shown(s->LBlist)[2], (Row{kOBrien, "50"}));

    // Three months from January: each line in its month, the period beside them.
    w->EFmonth->setText(QStringLiteral("1"));
    ASSERT_TRUE(runMultiMonth(w, 3, CategoryTable::ByCategory, true));
    const CategoryTable& m = w->multiMonth()->table();
    ASSERT_EQ(m.lines.size(), 5);
    EXPECT_EQ(m.lines[1].name, QStringLiteral("食品"));
    EXPECT_EQ(m.lines[1].sell, (QVector<QUBRAcurrency>{whole(7), whole(100), whole(1000), whole(1107)}));
    EXPECT_EQ(m.lines[1].count, (QVector<QUBRAcurrency>{whole(1), whole(1), whole(5), whole(7)}));
    EXPECT_EQ(m.lines[2].profit, (QVector<QUBRAcurrency>{whole(0), whole(-1), whole(0), whole(-1)}));
    EXPECT_EQ(m.total.sell, (QVector<QUBRAcurrency>{whole(7), whole(103), whole(1000), whole(1110)}));
    // The other orders: the period's figure highest first.
    ASSERT_TRUE(runMultiMonth(w, 3, CategoryTable::ByCount, true));
    EXPECT_EQ(w->multiMonth()->table().lines[0].name, QStringLiteral("食品"));
    EXPECT_EQ(w->multiMonth()->table().lines[1].name, kOBrien);
}

// Rates and totals in every form: the lists and the print round (−1 on 3 is −33), the
// export floors exactly (29 on 100 is 29, −1 on 3 is −34); no sales have no rate; a sum
// of 1,234,567,890 is whole everywhere.
TEST_P(CategoryStats, RatesAndTotals) {
    addSlip(4, QStringLiteral("2028-04-15 12:00:00"), pFood, 1234567890, 1234567890, 3);
    WcalcCatProdU* w = salesOn(2028, 4);
    EXPECT_EQ(shown(w->LBlist)[1],
              (QStringList{QStringLiteral("食品"), "1,234,567,890", "1,234,567,890", "100%"}));
    EXPECT_EQ(footOf(w->LBlistTotal),
              (QStringList{QStringLiteral("合計"), "1,234,567,890", "1,234,567,890", "100%"}));

    CategoryTable t;
    t.firstYM = 202402;
    t.months = 3;
    const auto line = [](const QString& name, QVector<qint64> sell, QVector<qint64> profit) {
        CategoryTable::Line l;
        l.name = name;
        for (int j = 0; j < sell.size(); ++j) {
            l.sell << whole(sell[j]);
            l.profit << whole(profit[j]);
            l.count << whole(j);
        }
        return l;
    };
    t.lines = {line(QStringLiteral("甲"), {100, 3, 0, 1234567890}, {29, -1, 5, 1234567890}),
               line(QStringLiteral("乙\t丙\r\n丁"), {0, 0, 0, 0}, {0, 0, 0, 0})};
    t.total = t.lines[0];
    const QStringList lines = CategoryTableExport::lines(t);
    EXPECT_EQ(lines.value(0), QStringLiteral("商品名\t\t2024年2月\t2024年3月\t2024年4月\t合計"));
    EXPECT_EQ(lines.value(1), QStringLiteral("甲\t売上\t100\t3\t0\t1234567890"));
    EXPECT_EQ(lines.value(4), QStringLiteral("\t\t'(29%)\t'(-34%)\t(---)\t'(100%)"));
    // A name's own TAB or line break is one blank: every category stays four lines.
    EXPECT_EQ(lines.value(5), QStringLiteral("乙 丙 丁\t売上\t0\t0\t0\t0"));
    EXPECT_EQ(lines.size(), 1 + 4 * 2 + 4);
    EXPECT_EQ(lines.value(12), QStringLiteral("\t（粗利率）\t'(29%)\t'(-34%)\t(---)\t'(100%)"));
    const QUBRAresultTable grid = CategoryTablePrintLayout::grid(t);
    EXPECT_EQ(grid.text(0, 4), QStringLiteral("¥1,234,567,890"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("(0) 29%"));
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("(1) -33%"));
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("(2) -"));
    EXPECT_EQ(grid.text(6, 0), QStringLiteral("【 合計 】"));
    // Printed, the widest cells stand whole in their columns, smaller where they must.
    t.lines[0].count[3] = whole(-1234567890);
    t.lines[0].profit[3] = whole(-1);
    t.total = t.lines[0];
    QUBRArecorderGraphics g(595, 842);
    ASSERT_TRUE(CategoryTablePrintLayout(t, QDate(2028, 5, 10)).print(g));
    EXPECT_TRUE(g.findText(1, QStringLiteral("¥1,234,567,890")));
    const auto* wide = g.findText(1, QStringLiteral("(-1,234,567,890) 0%"));
    ASSERT_TRUE(wide);
    EXPECT_LE(wide->x + wide->w, 595 - 10);
}

// The multi-month window shows the month it was opened from; a category named with
// quotes, a backslash and a character Shift_JIS lacks stands whole in the list, the
// print and the export (there with the substitute).
TEST_P(CategoryStats, StartMonthAndAWrittenName) {
    WcalcCatProdU* w = salesOn(2024, 4);
    w->PBprint->click();
    ASSERT_TRUE(w->multiMonth());
    EXPECT_EQ(w->multiMonth()->STdate->text(), QStringLiteral("2024 年 04 月から "));
    EXPECT_EQ(w->multiMonth()->PMmonthCount->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w->multiMonth()->PMsortType->currentIndex(), 0);
    // Brought forward again after the month changed, it names the new start month.
    w->EFmonth->setText(QStringLiteral("11"));
    w->PBprint->click();
    EXPECT_EQ(w->multiMonth()->STdate->text(), QStringLiteral("2024 年 11 月から "));
    w->multiMonth()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->multiMonth());

    w = salesOn(2028, 2);
    EXPECT_EQ(w->LBlist->Cell(2, 1), kOBrien);
    ASSERT_TRUE(runMultiMonth(w, 1, CategoryTable::ByCategory, true));
    const QStringList lines = desktopLines(QStringLiteral("商品分類別売上データ2028-02-01.txt"));
    EXPECT_EQ(lines.value(9), QStringLiteral("O'Brien 'x \\ 〓\t売上\t3\t3"));

    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(595, 842);
        return g;
    });
    DialogScript dialogs;
    dialogs.print(CategoryTablePrintLayout::kSetupKey, true).print(QStringLiteral("印刷"), true);
    ASSERT_TRUE(runMultiMonth(w, 1, CategoryTable::ByCategory, false));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->findText(1, kOBrien));
    EXPECT_TRUE(g->findText(1, QStringLiteral("¥103")));
    EXPECT_TRUE(w->multiMonth()->isVisible());
}

// Twelve months from November 2010 as the text file, byte for byte.
TEST_P(CategoryStats, GoldenExport) {
    addSlip(4, QStringLiteral("2010-11-05 10:00:00"), pFood, 12000, 3000, 4);
    addSlip(4, QStringLiteral("2010-12-31 23:59:59"), pOBrien, -1500, -300, -1);
    addSlip(4, QStringLiteral("2011-01-01 00:00:00"), pOBrien, 300, 100, 3);
    addSlip(4, QStringLiteral("2011-10-31 18:00:00"), pFood, 7, 7, 1);
    addSlip(4, QStringLiteral("2011-11-01 00:00:00"), pFood, 99999, 9, 9);
    WcalcCatProdU* w = salesOn(2010, 11);
    ASSERT_TRUE(runMultiMonth(w, 12, CategoryTable::ByCategory, true));
    QFile written(exportPath(QStringLiteral("2010-11-01")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(TALVEX_TESTS_DIR "/golden/商品分類別売上データ2010-11-01.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
}

// A file that cannot be written is told once and the file of an earlier export stays
// as it was; the print button works again afterwards.
TEST_P(CategoryStats, AnUnwritableFileIsToldAndKeepsTheOldOne) {
    WcalcCatProdU* w = salesOn(2028, 2);
    expectFullDiskTold(exportPath(QStringLiteral("2028-02-01")),
                       QStringLiteral("ファイル保存に失敗しました\nディスクの空き容量が不足しています。"),
                       {0, 100}, [&] { ASSERT_TRUE(runMultiMonth(w, 1, CategoryTable::ByCategory, true)); });
    EXPECT_TRUE(w->multiMonth()->PBprint->isEnabled());
}

// A failed statement ends the run with one message: nothing printed, no file.
TEST_P(CategoryStats, AFailedRunIsToldOnceAndWritesNothing) {
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLprintTEMP"));
    WcalcCatProdU* w = salesOn(2028, 2);
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    ASSERT_TRUE(runMultiMonth(w, 1, CategoryTable::ByCategory, true));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().front().text.startsWith(QStringLiteral("集計できませんでした。")));
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("2028-02-01"))));
    EXPECT_TRUE(w->multiMonth()->PBprint->isEnabled());
}

// The recorded print: its title, and a question above six pages only, whose default
// answer prints nothing.
TEST_P(CategoryStats, PrintAtSixAndSevenPages) {
    WcalcCatProdU* w = salesOn(2024, 11);
    CategoryTable probe;
    probe.firstYM = 202411;
    probe.months = 3;
    probe.lines.fill(CategoryTable::Line{QStringLiteral("x"), QVector<QUBRAcurrency>(4),
                                         QVector<QUBRAcurrency>(4), QVector<QUBRAcurrency>(4)},
                     5);
    probe.total = probe.lines[0];
    // A page that holds one category: five categories and the totals take six pages.
    double H = 842;
    const auto pages = [&](double h) { return CategoryTablePrintLayout(probe, QDate()).pageCount({595, h}); };
    while (pages(H) < 6) H -= 1;
    ASSERT_EQ(pages(H), 6);
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(595, H);
        return g;
    });
    {
        DialogScript dialogs;
        dialogs.print(CategoryTablePrintLayout::kSetupKey, true).print(QStringLiteral("印刷"), true);
        ASSERT_TRUE(runMultiMonth(w, 3, CategoryTable::BySales, false));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pageCount(), 6);
    EXPECT_TRUE(
        g->findText(1, QStringLiteral("商品分類別売上集計表（月次）【売上順】（2024 年 11 月→03ヶ月）")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("印刷日：2028 年 05 月 10 日")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("Page:1/6")));
    for (const char* head : {"11 月", "12 月", "01 月", "【 合計 】"})
        EXPECT_TRUE(g->findText(1, QString::fromUtf8(head)));
    EXPECT_TRUE(g->findText(6, QStringLiteral("【 合計 】")));

    addCat(5, QStringLiteral("追加"));
    for (const int answer : {1, 2}) {
        g.reset();
        DialogScript dialogs;
        dialogs.print(CategoryTablePrintLayout::kSetupKey, true)
            .print(QStringLiteral("印刷"), true)
            .button(QStringLiteral("7 ページ必要です。続行しますか？"), answer);
        ASSERT_TRUE(runMultiMonth(w, 3, CategoryTable::BySales, false));
        EXPECT_EQ(dialogs.pending(), 0);
        if (answer == 1) {
            EXPECT_TRUE(!g || g->texts(1).isEmpty());
        } else {
            ASSERT_TRUE(g);
            EXPECT_EQ(g->pageCount(), 7);
        }
    }
}

// Closing the monthly window mid-run closes the multi-month one and drops the run: no
// file, and the scratch table is free for the next writer.
TEST_P(CategoryStats, ARunClosedMidwayLeavesTheScratchTableWritable) {
    WcalcCatProdU* w = salesOn(2028, 2);
    w->PBprint->click();
    QPointer<WcalcCatProdU2> m = w->multiMonth();
    ASSERT_TRUE(m);
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    m->PMmonthCount->setCurrentIndex(11);
    m->PBprint->click();
    ASSERT_TRUE(m->calculating());
    EXPECT_FALSE(m->PBprint->isEnabled());
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QUBRAjobRunner::anyRunning(); }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m.isNull());
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("2028-02-01"))));
    QUBRAnoLockWait noWait;
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLprintTEMP")));
}

TALVEX_BOTH_ENGINES(CategoryStats);

}  // namespace
