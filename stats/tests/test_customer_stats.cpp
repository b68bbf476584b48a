// The statistics by counterpart and by day through their windows: the monthly customer
// sales and supplier purchases, the multi-month customer table with its print and text
// export, and the month day by day, on a generated company against plain sums and on a
// small company at the edges.
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QStringEncoder>

#include "lib/EFnumINT.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRApainterGraphics.h"
#include "lib/QUBRArecorderGraphics.h"
#include "stats/CategoryTablePrintLayout.h"
#include "stats/CustomerTable.h"
#include "stats/WcalcCatProdS.h"
#include "stats/WcalcCustS.h"
#include "stats/WcalcCustU.h"
#include "stats/WcalcCustU2.h"
#include "stats/WcalcDaily.h"
#include "stats/tests/PrintedLines.h"
#include "stats/tests/StatsTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/FiguresWhole.h"
#include "testsupport/GeneratedCompanyTest.h"

namespace {

QString day(QDate d) {
    return QUBRAformat::date(d, u"yyyy-MM-dd");
}

// ---- The twelve-month print ----

// Twelve months of thirty customers whose period total is ¥146,182,862, printed as the
// customer and as the category table (one layout): on the recorder no text of a line
// comes within a point of the next, each total row is at one size, the quantity and
// the rate stand apart; on paper (a PDF read back) every figure ends where the layout put it.
TEST(CustomerPrint, TwelveMonthFiguresStayInsideTheirColumns) {
    CategoryTable t;
    t.firstYM = 202504;
    t.months = 12;
    const auto yen = [](qint64 v) { return QUBRAcurrency::fromWhole(v); };
    // Month m of customer c; the last customer's first month makes the period's total the
    // one seen on paper.
    QVector<QVector<qint64>> sells(30, QVector<qint64>(12));
    qint64 all = 0;
    for (int c = 0; c < 30; ++c)
        for (int m = 0; m < 12; ++m) all += sells[c][m] = 390'000 + c * 500 + m * 37;
    sells[29][0] += 146'182'862 - all;
    t.total.sell = t.total.profit = t.total.count = QVector<QUBRAcurrency>(13);
    for (int c = 0; c < 30; ++c) {
        CategoryTable::Line l;
        l.name = QStringLiteral("株式会社取引先%1").arg(c + 1);
        qint64 period = 0;
        for (int m = 0; m <= 12; ++m) {
            const qint64 v = m < 12 ? sells[c][m] : period;
            period += v;
            l.sell << yen(v);
            l.profit << yen(v / 3);
            l.count << yen(v / 100);
            t.total.sell[m] = t.total.sell[m] + l.sell[m];
            t.total.profit[m] = t.total.profit[m] + l.profit[m];
            t.total.count[m] = t.total.count[m] + l.count[m];
        }
        t.lines << l;
    }
    ASSERT_EQ(t.total.sell[12], yen(146'182'862));

    const QDate printed(2026, 4, 1);
    const QVector<CategoryTablePrintLayout> layouts{CategoryTablePrintLayout::customers(t, printed),
                                                    CategoryTablePrintLayout(t, printed)};
    for (const CategoryTablePrintLayout& made : layouts) {
        CategoryTablePrintLayout layout(made);
        QUBRArecorderGraphics g(595, 842);
        ASSERT_TRUE(layout.print(g));
        const double headY = layout.geometry(QSizeF(595, 842)).headY;
        EXPECT_EQ(textsThatMeet(g, headY, 1).mid(0, 6), QStringList());
        const int last = g.pageCount();
        const auto* total = g.findText(last, QStringLiteral("¥146,182,862"));
        ASSERT_TRUE(total);
        QSet<double> sizes;
        for (const auto& i : g.texts(last)) {
            EXPECT_LE(i.x + i.w, 595 - 10) << i.text.toStdString();
            if (i.y == total->y && i.text.startsWith(u'¥')) sizes << i.size;
        }
        EXPECT_EQ(sizes.size(), 1);
    }
    QUBRArecorderGraphics g(595, 842);
    ASSERT_TRUE(CategoryTablePrintLayout(layouts[1]).print(g));
    EXPECT_TRUE(g.findText(1, QStringLiteral("(3,900) 33%")));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("customers.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QUBRApainterGraphics paper(&printer);
        CategoryTablePrintLayout layout(layouts[0]);
        ASSERT_TRUE(layout.print(paper));
    }
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    static const QRegularExpression word(QStringLiteral(R"re(xMax="([0-9.]+)".*>(¥[0-9,]+)<)re"));
    // The figure columns' edges on A4: x1 + k · cw.
    QUBRArecorderGraphics probe(595, 842);
    probe.setTextSize(9);
    const int cw = int(probe.StringWidth(QStringLiteral("¥999,999,999")));
    const int x1 = 10 + 575 - (575 - 2 * cw) / cw * cw;
    int figures = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch()) continue;
        ++figures;
        // At its column's right edge less the cells' padding, as the layout placed it.
        const double end = m.captured(1).toDouble();
        const double edge = x1 + std::round((end + 1.5 - x1) / cw) * cw;
        EXPECT_NEAR(end, edge - 1.5, 0.1) << m.captured(2).toStdString();
    }
    EXPECT_GE(figures, 31 * 13);
}

// ---- On a generated company ----

class CustomerGenerated : public StatsGeneratedTest {};

// Every list and twelve months across a year end equal plain sums over the headers per
// customer, supplier or day.
TEST_P(CustomerGenerated, ListsAndTwelveMonthsEqualPlainSums) {
    const QVariantList month = {QStringLiteral("2025-12-01"), QStringLiteral("2026-01-01")};
    const auto sums = [&](int dcat, const QVariantList& period) {
        return plain(
            QStringLiteral("select cust1U_CODE,sum(price1),sum(X_profit) from TBLhead where Dcat=%1 and "
                           "date1>=? and date1<? group by cust1U_CODE")
                .arg(dcat),
            period);
    };
    const auto sales = sums(4, month), bought = sums(6, month);
    ASSERT_GT(sales.size(), 1);
    ASSERT_GT(bought.size(), 1);

    workingMonth(2025, 12);
    WcalcCustU* w = calculated(WcalcCustU::open());
    w->CBdispAllCust->click();
    w->PBexecCalc->click();
    calculated(w);
    const QUBRAresultTable& t = w->table();
    const int customers =
        int(QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLcust where URflag is true"))
                .IdxField(1)
                .IntegerValue());
    ASSERT_EQ(t.rowCount(), customers);
    QUBRAcurrency total;
    for (int r = 0; r < t.rowCount(); ++r) {
        const qint64 code = t.row(r)[0].toLongLong();
        const auto want = sales.value(code, {QUBRAcurrency(), QUBRAcurrency()});
        EXPECT_EQ(t.amount(t.row(r), 2), want[0]) << code;
        EXPECT_EQ(t.amount(t.row(r), 3), want[1]) << code;
        total += want[0];
    }
    EXPECT_EQ(w->LBlistTotal->Cell(0, 2), QUBRAformat::number(total, QUBRAformat::kWhole));

    WcalcCustS* s = calculated(WcalcCustS::open());
    EXPECT_EQ(s->EFmonth->text(), QStringLiteral("12"));
    for (int r = 0; r < s->table().rowCount(); ++r) {
        const qint64 code = s->table().row(r)[0].toLongLong();
        EXPECT_EQ(s->table().amount(s->table().row(r), 2), bought.value(code, {QUBRAcurrency()})[0]) << code;
    }

    WcalcDaily* d = calculated(WcalcDaily::open());
    const auto byDay =
        plain(QStringLiteral("select cast(substr(date1,9,2) as signed),sum(price1),sum(X_profit) from "
                             "TBLhead where Dcat=4 and date1>=? and date1<? group by substr(date1,9,2)"),
              month);
    QUBRAcurrency month31;
    for (int i = 0; i < 31; ++i) {
        QUBRAlistBox* list = i < 17 ? d->LBlist1 : d->LBlist2;
        const int row = i < 17 ? i : i - 17;
        const auto want = byDay.value(i + 1, {QUBRAcurrency(), QUBRAcurrency()});
        EXPECT_EQ(list->Cell(row, 3), QUBRAformat::number(want[0], QUBRAformat::kWhole)) << i + 1;
        EXPECT_EQ(list->Cell(row, 4), QUBRAformat::number(want[1], QUBRAformat::kWhole)) << i + 1;
        month31 += want[0];
    }
    EXPECT_EQ(d->STsell->text(), QUBRAformat::number(month31, QUBRAformat::kWhole));

    // Twelve months from July 2025, every customer row, each month against its own select.
    w->EFmonth->setText(QStringLiteral("7"));
    ASSERT_TRUE(runMultiMonth(w, 12, CustomerTable::ByReading, true));
    const CategoryTable& m = w->multiMonth()->table();
    const QUBRArecordSet all = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select TBLcust.U_CODE from TBLcust left join TBLshiten on TBLshiten.U_CODE=TBLcust.shitenU_CODE "
        "order by TBLcust.yomikana,TBLcust.name,TBLshiten.no,TBLcust.NoInShiten,TBLcust.U_CODE"));
    ASSERT_EQ(m.lines.size(), all.RecordCount());
    for (int j = 0; j < 12; ++j) {
        const QDate from = QDate(2025, 7, 1).addMonths(j);
        const auto each = sums(4, {day(from), day(from.addMonths(1))});
        for (int i = 0; i < m.lines.size(); ++i) {
            const qint64 code = QUBRAfield(all.row(i)[0], all.localFile()).IntegerValue();
            const auto want = each.value(code, {QUBRAcurrency(), QUBRAcurrency()});
            EXPECT_EQ(m.lines[i].sell[j], want[0]) << code << " " << j;
            EXPECT_EQ(m.lines[i].profit[j], want[1]) << code << " " << j;
        }
    }
}

TALVEX_BOTH_ENGINES(CustomerGenerated);

// ---- On a small company, at the edges ----

class CustomerStats : public StatsCompanyTest {
protected:
    CustomerStats() : StatsCompanyTest(QDateTime(QDate(2028, 5, 10), QTime(9, 0))) {}
    void SetUp() override {
        StatsCompanyTest::SetUp();
        workingMonth(2028, 2);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLcust")));
        a = addCust(QStringLiteral("あ"), QStringLiteral("甲商店"), true, false);
        obrien = addCust(QStringLiteral("い"), kOBrien, true, false);
        profitOnly = addCust(QStringLiteral("う"), QStringLiteral("丙"), true, false);
        idle = addCust(QStringLiteral("え"), QStringLiteral("丁"), true, false);
        both = addCust(QStringLiteral("お"), QStringLiteral("戊"), true, true);
        supplier = addCust(QStringLiteral("か"), QStringLiteral("仕入専門"), false, true);
        // February of a leap year: its first and last second count, the seconds around it
        // do not; other kinds count nowhere.
        addHead(4, "2028-02-01 00:00:00", a, 100, 29);
        addHead(4, "2028-02-29 23:59:59", obrien, 3, -1);
        addHead(4, "2028-01-31 23:59:59", a, 7, 7);
        addHead(4, "2028-03-01 00:00:00", a, 1000, 100);
        addHead(4, "2028-02-10 00:00:00", profitOnly, 0, 50);
        addHead(4, "2028-02-10 00:00:00", supplier, 9000, 90);
        for (int kind : {1, 2, 3, 5, 6, 7}) addHead(kind, "2028-02-10 00:00:00", a, 5000, 500);
        addHead(6, "2028-02-29 00:00:00", both, 500, 0);
        addHead(6, "2028-02-01 00:00:00", supplier, 70, 0);
        addHead(6, "2028-03-01 00:00:00", supplier, 50, 0);
        addHead(7, "2028-02-10 00:00:00", supplier, 40, 0);
    }
    static int addCust(const QString& reading, const QString& name, bool sales, bool purchases) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLcust(yomikana,name,URflag,SHflag) values(?,?,?,?)"),
            {reading, name, sales, purchases}));
        return key(QStringLiteral("TBLcust"));
    }
    static void addHead(int dcat, const char* date, int cust, qint64 price, qint64 profit) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLhead(Dcat,date1,cust1U_CODE,price1,X_profit) values(?,?,?,?,?)"),
            {dcat, QString::fromLatin1(date), cust, price, profit}));
    }
    static WcalcCustU* customersOn(int year, int month, bool all = false) {
        WcalcCustU* w = calculated(WcalcCustU::open());
        if (w->CBdispAllCust->isChecked() != all) w->CBdispAllCust->click();
        w->EFyear->setText(QString::number(year));
        w->EFmonth->setText(QString::number(month));
        w->PBexecCalc->click();
        calculated(w);
        return w;
    }
    int a = 0, obrien = 0, profitOnly = 0, idle = 0, both = 0, supplier = 0;
};

// Each edge slip counts in its month and counterpart or nowhere; the customers without
// figures show only when all are asked for, the profit-only one always.
TEST_P(CustomerStats, EdgesAndShowAll) {
    using Rows = QVector<QStringList>;
    WcalcCustU* w = calculated(WcalcCustU::open());
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("2"));
    EXPECT_EQ(shown(w->LBlist), (Rows{{QStringLiteral("甲商店"), "100", "29", "29%"},
                                      {kOBrien, "3", "-1", "-33%"},
                                      {QStringLiteral("丙"), "0", "50", "-----"}}));
    EXPECT_EQ(footOf(w->LBlistTotal), (QStringList{QStringLiteral("合計"), "103", "78", "76%"}));
    // Ticking the box changes nothing until the next run, which lists every customer.
    w->CBdispAllCust->click();
    EXPECT_EQ(w->LBlist->ListCount(), 3);
    calculated(w)->PBexecCalc->click();
    calculated(w)->PBexecCalc->click();  // a reload does not add up
    calculated(w);
    EXPECT_EQ(shown(w->LBlist).value(3), (QStringList{QStringLiteral("丁"), "0", "0", "-----"}));
    EXPECT_EQ(w->LBlist->ListCount(), 5);
    EXPECT_EQ(footOf(w->LBlistTotal), (QStringList{QStringLiteral("合計"), "103", "78", "76%"}));
    w->PBnext->click();
    calculated(w);
    EXPECT_EQ(shown(w->LBlist).value(0), (QStringList{QStringLiteral("甲商店"), "1,000", "100", "10%"}));
    EXPECT_EQ(app_->DruntimeDefUnique->useMonth, 3);

    workingMonth(2028, 2);
    WcalcCustS* s = calculated(WcalcCustS::open());
    EXPECT_EQ(s->windowTitle(), QStringLiteral("仕入先別集計"));
    EXPECT_EQ(shown(s->LBlist), (Rows{{QStringLiteral("戊"), "500"}, {QStringLiteral("仕入専門"), "70"}}));
    EXPECT_EQ(footOf(s->LBlistTotal), (QStringList{QStringLiteral("合計"), "570"}));
    s->PBbefore->click();
    calculated(s);
    EXPECT_EQ(shown(s->LBlist), (Rows{{QStringLiteral("戊"), "0"}, {QStringLiteral("仕入専門"), "0"}}));

    // Three months from January: all customer rows of TBLcust with figures, suppliers too.
    w->EFmonth->setText(QStringLiteral("1"));
    w->CBdispAllCust->click();
    ASSERT_TRUE(runMultiMonth(w, 3, CustomerTable::ByReading, true));
    const CategoryTable& m = w->multiMonth()->table();
    QStringList names;
    for (const auto& l : m.lines) names << l.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("甲商店"), kOBrien, QStringLiteral("丙"),
                                  QStringLiteral("仕入専門")}));
    EXPECT_EQ(m.lines[0].sell, (QVector<QUBRAcurrency>{whole(7), whole(100), whole(1000), whole(1107)}));
    EXPECT_EQ(m.total.profit, (QVector<QUBRAcurrency>{whole(7), whole(168), whole(100), whole(275)}));
    ASSERT_TRUE(runMultiMonth(w, 3, CustomerTable::BySales, true));
    EXPECT_EQ(w->multiMonth()->table().lines[0].name, QStringLiteral("仕入専門"));
    // With the box ticked every row of the customer table is there.
    w->CBdispAllCust->click();
    ASSERT_TRUE(runMultiMonth(w, 3, CustomerTable::ByReading, true));
    EXPECT_EQ(w->multiMonth()->table().lines.size(), 6);
}

// Rates and sums: 750,000 on 3,000,000 is 25%, a sum of 1,234,567,890 stands whole.
TEST_P(CustomerStats, RatesAndLargeSums) {
    addHead(4, "2028-04-15 12:00:00", a, 3000000, 750000);
    addHead(4, "2028-04-16 12:00:00", obrien, 1234567890, -1234567890);
    WcalcCustU* w = customersOn(2028, 4);
    EXPECT_EQ(shown(w->LBlist).value(0),
              (QStringList{QStringLiteral("甲商店"), "3,000,000", "750,000", "25%"}));
    EXPECT_EQ(shown(w->LBlist).value(1), (QStringList{kOBrien, "1,234,567,890", "-1,234,567,890", "-100%"}));
    EXPECT_EQ(footOf(w->LBlistTotal),
              (QStringList{QStringLiteral("合計"), "1,237,567,890", "-1,233,817,890", "-100%"}));
    w = customersOn(2028, 6);
    EXPECT_EQ(footOf(w->LBlistTotal), (QStringList{QStringLiteral("合計"), "0", "0", "-----"}));
}

// The seven-line export byte for byte under its own name, the exact floor giving 29%
// where 29000 on 100000 is 29.
TEST_P(CustomerStats, TheExportByteForByte) {
    const int sample = addCust(QStringLiteral("み"), QStringLiteral("見本商店"), true, false);
    addHead(4, "2024-04-10 00:00:00", sample, 100000, 29000);
    addHead(4, "2024-05-10 00:00:00", sample, 0, 500);
    WcalcCustU* w = customersOn(2024, 4);
    ASSERT_TRUE(runMultiMonth(w, 2, CustomerTable::ByReading, true));
    QFile f(QUBRAexportWriter::desktopPath(QStringLiteral("得意先別売上データ2024-04-01.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString want = QStringLiteral(
        "商品名\t\t2024年4月\t2024年5月\t合計\r\n"
        "見本商店\t売上\t100000\t0\t100000\r\n"
        "\t粗利\t29000\t500\t29500\r\n"
        "\t\t'(29%)\t(---)\t'(29%)\r\n"
        "\t（売上合計）\t100000\t0\t100000\r\n"
        "\t（粗利合計）\t29000\t500\t29500\r\n"
        "\t（粗利率）\t'(29%)\t(---)\t'(29%)\r\n");
    QStringEncoder sjis("Shift_JIS");
    EXPECT_EQ(f.readAll(), QByteArray(sjis(want)));
}

// A name with quotes, a backslash and a character Shift_JIS lacks stands whole in the
// list and the print, with the substitute in the file; the print's title.
TEST_P(CustomerStats, AWrittenNameAndThePrintTitle) {
    WcalcCustU* w = customersOn(2028, 2);
    EXPECT_EQ(w->LBlist->Cell(1, 1), kOBrien);
    ASSERT_TRUE(runMultiMonth(w, 1, CustomerTable::ByReading, true));
    const QStringList lines = WcalcCustU2::fileLines(w->multiMonth()->table());
    EXPECT_EQ(lines.value(4), kOBrien + QStringLiteral("\t売上\t3\t3"));
    QFile f(QUBRAexportWriter::desktopPath(QStringLiteral("得意先別売上データ2028-02-01.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(QByteArray("O'Brien 'x \\ \x81\xac\t", 15)));

    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(595, 842);
        return g;
    });
    DialogScript dialogs;
    dialogs.print(QStringLiteral("CALCCUSTUM"), true).print(QStringLiteral("印刷"), true);
    addHead(4, "2011-05-01 00:00:00", obrien, 12, 3);
    w->EFyear->setText(QStringLiteral("2011"));
    w->EFmonth->setText(QStringLiteral("4"));
    ASSERT_TRUE(runMultiMonth(w, 6, CustomerTable::BySales, false));
    ASSERT_TRUE(g);
    EXPECT_TRUE(
        g->findText(1, QStringLiteral("得意先別売上集計表（月次）【売上順】（2011 年 04 月→06ヶ月）")));
    EXPECT_TRUE(g->findText(1, kOBrien));
    EXPECT_TRUE(g->findText(1, QStringLiteral("25%")));
    EXPECT_TRUE(w->multiMonth()->isVisible());
}

// The daily fields as typed and stepped; the second list holds the month's last days.
TEST_P(CustomerStats, DailyFieldsAndHalves) {
    addHead(4, "2028-02-29 00:00:00", a, 3000, 1000);
    WcalcDaily* d = calculated(WcalcDaily::open());
    EXPECT_EQ(d->LBlist1->ListCount(), 17);
    EXPECT_EQ(d->LBlist2->ListCount(), 12);
    EXPECT_EQ(shown(d->LBlist1, 1).value(0), (QStringList{"1", QStringLiteral("火"), "100", "29", "29%"}));
    EXPECT_EQ(shown(d->LBlist2, 1).value(11),
              (QStringList{"29", QStringLiteral("火"), "3,003", "999", "33%"}));
    EXPECT_EQ(shown(d->LBlist2, 3).value(0), (QStringList{"0", "0", "-----"}));
    // Every sales slip counts by its day, whoever the customer.
    EXPECT_EQ(d->STsell->text(), QStringLiteral("12,103"));
    EXPECT_EQ(d->STprofit->text(), QStringLiteral("1,168"));
    EXPECT_EQ(d->STrate->text(), QStringLiteral("10%"));

    struct Case {
        const char* year;
        const char* month;
        const char* keys;  // typed into the month field, Return after
        QPushButton* WcalcDaily::*button;
        int wantYear, wantMonth, secondRows;
    };
    const Case cases[] = {
        {"2027", "", "5", nullptr, 2027, 5, 14},
        {"2027", "", "13", nullptr, 2027, 12, 14},
        {"2027", "", "0", nullptr, 2027, 1, 14},
        {"2027", "3", "", nullptr, 2027, 3, 14},
        {"2027", "10", "", &WcalcDaily::PBbefore, 2027, 9, 13},
        {"1999", "5", "", &WcalcDaily::PBnext, 2000, 1, 14},
        {"2100", "1", "", &WcalcDaily::PBbefore, 2099, 12, 14},
        {"2027", "1", "", &WcalcDaily::PBnext, 2027, 2, 11},
    };
    for (const Case& c : cases) {
        d->EFyear->setText(QString::fromLatin1(c.year));
        d->EFmonth->setText(QString::fromLatin1(c.month));
        if (c.button) {
            (d->*c.button)->click();
        } else {
            d->EFmonth->setFocus();
            QTest::keyClicks(d->EFmonth, QString::fromLatin1(c.keys));
            QTest::keyClick(d->EFmonth, Qt::Key_Return);
        }
        calculated(d);
        const QString at = QStringLiteral("%1/%2 %3").arg(c.year, c.month, c.keys);
        EXPECT_EQ(d->EFyear->text(), QString::number(c.wantYear)) << at.toStdString();
        EXPECT_EQ(d->EFmonth->text(), QString::number(c.wantMonth)) << at.toStdString();
        EXPECT_EQ(app_->DruntimeDefUnique->useYear, c.wantYear) << at.toStdString();
        EXPECT_EQ(app_->DruntimeDefUnique->useMonth, c.wantMonth) << at.toStdString();
        EXPECT_EQ(d->LBlist2->ListCount(), c.secondRows) << at.toStdString();
        EXPECT_EQ(d->LBlist2->Cell(d->LBlist2->ListCount() - 1, 1),
                  QString::number(QDate(c.wantYear, c.wantMonth, 1).daysInMonth()))
            << at.toStdString();
    }
}

// A month's totals of twelve digits are drawn whole inside their places under the list,
// the sales total clear of the gross profit's.
TEST_P(CustomerStats, DailyTotalsOfTwelveDigitsStayApart) {
    addHead(4, "2028-03-10 00:00:00", a, 652009743000, 211569010000);
    WcalcDaily* d = calculated(WcalcDaily::open());
    d->EFyear->setText(QStringLiteral("2028"));
    d->EFmonth->setText(QStringLiteral("3"));
    d->EFmonth->setFocus();
    QTest::keyClick(d->EFmonth, Qt::Key_Return);
    calculated(d);
    ASSERT_TRUE(d->STsell->text().startsWith(QStringLiteral("652,009,7")));
    ASSERT_TRUE(d->STprofit->text().startsWith(QStringLiteral("211,569,0")));
    int sellEnds = 0;
    for (QLabel* l : {d->STsell, d->STprofit}) {
        auto* fit = qobject_cast<QUBRAfitLabel*>(l);
        ASSERT_TRUE(fit);
        const int wide = QFontMetrics(fit->shownFont()).horizontalAdvance(l->text());
        const QRect room = l->contentsRect().translated(l->pos());
        EXPECT_LE(wide, room.width()) << l->text().toStdString();
        // Right-aligned: the text begins where its width leaves off.
        EXPECT_GT(room.right() - wide, sellEnds) << l->text().toStdString();
        sellEnds = room.right();
    }
}

// A month whose sales and profit are one figure of every width and sign the currency
// holds, and past it: the daily window's totals show it true to its last digit and sign
// (past the range, the mark that says so), and every figure of the window fits its box.
TEST_P(CustomerStats, DailyTotalsOfEveryWidthShowWholeWithTheirSign) {
    WcalcDaily* d = calculated(WcalcDaily::open());
    for (const FigureWidth& f : figureWidths()) {
        SCOPED_TRACE(f.stored.toStdString());
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLhead")));
        addHead(4, "2028-03-10 00:00:00", a, f.stored.toLongLong(), f.stored.toLongLong());
        d->EFyear->setText(QStringLiteral("2028"));
        d->EFmonth->setText(QStringLiteral("3"));
        d->EFmonth->setFocus();
        QTest::keyClick(d->EFmonth, Qt::Key_Return);
        calculated(d);
        EXPECT_EQ(d->STsell->text(), f.shown);
        EXPECT_EQ(d->STprofit->text(), f.shown);
        EXPECT_EQ(figuresCut(d), QStringList());
    }
}

// Escape in the list of each monthly window clears the chosen row and puts the cursor
// into the month field: a real click on a row, then the real key.
TEST_P(CustomerStats, EscapeInTheListsGoesToTheMonth) {
    const auto check = [](ReportWindowFrame* w, QUBRAlistBox* list, QWidget* month) {
        ASSERT_TRUE(QTest::qWaitFor([w] { return !w->calculating(); }, 20000));
        ASSERT_GT(list->ListCount(), 1) << w->windowTitle().toStdString();
        QApplication::setActiveWindow(w);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 1)).center());
        EXPECT_EQ(list->ListIndex(), 1);
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_EQ(list->ListIndex(), -1) << w->windowTitle().toStdString();
        EXPECT_EQ(w->focusWidget(), month) << w->windowTitle().toStdString();
        w->close();
    };
    WcalcCatProdU* sales = WcalcCatProdU::open();
    check(sales, sales->LBlist, sales->EFmonth);
    WcalcCatProdS* purchases = WcalcCatProdS::open();
    check(purchases, purchases->LBlist, purchases->EFmonth);
    WcalcCustU* customers = customersOn(2028, 2, true);
    check(customers, customers->LBlist, customers->EFmonth);
    WcalcCustS* suppliers = WcalcCustS::open();
    check(suppliers, suppliers->LBlist, suppliers->EFmonth);
}

// A customer run and a category run at once pass through the one scratch table, one
// after the other: each reads back only its own rows.
TEST_P(CustomerStats, TwoRunsAtOnceReadTheirOwnRows) {
    addSlip(4, QStringLiteral("2028-02-03 00:00:00"),
            addProd(QStringLiteral("米"), addCat(2, QStringLiteral("食品"))), 40);
    WcalcCatProdU* categories = salesOn(2028, 2);
    WcalcCustU* customers = customersOn(2028, 2);
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    categories->PBprint->click();
    customers->PBprint->click();
    for (MultiMonthStatsWindow* m :
         std::initializer_list<MultiMonthStatsWindow*>{categories->multiMonth(), customers->multiMonth()}) {
        ASSERT_TRUE(m);
        m->PMmonthCount->setCurrentIndex(11);
    }
    categories->multiMonth()->PBprint->click();
    customers->multiMonth()->PBprint->click();
    for (MultiMonthStatsWindow* m :
         std::initializer_list<MultiMonthStatsWindow*>{categories->multiMonth(), customers->multiMonth()})
        ASSERT_TRUE(QTest::qWaitFor([m] { return !m->calculating(); }, 20000));
    QStringList mine, theirs;
    for (const auto& l : customers->multiMonth()->table().lines) mine << l.name;
    for (const auto& l : categories->multiMonth()->table().lines) theirs << l.name;
    EXPECT_EQ(mine, (QStringList{QStringLiteral("甲商店"), kOBrien, QStringLiteral("丙"),
                                 QStringLiteral("仕入専門")}));
    EXPECT_TRUE(theirs.contains(QStringLiteral("食品")));
    EXPECT_FALSE(theirs.contains(QStringLiteral("甲商店")));
    EXPECT_EQ(categories->multiMonth()->table().total.sell.last(), whole(40));
}

TALVEX_BOTH_ENGINES(CustomerStats);

}  // namespace
