// The sales trend: the months of a span, their figures, the graph's description, the
// window and its print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPageLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <tuple>

#include "lib/EFnumINT.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/ScreenArea.h"
#include "stats/SalesTrend.h"
#include "stats/TrendGraph.h"
#include "stats/WcalcSellProfitGraph.h"
#include "stats/tests/OrderStatsTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/PdfGraphics.h"

namespace {

using Item = TrendGraph::Item;

QVector<TrendGraph::Month> monthsFrom(int firstYM, const QVector<std::pair<qint64, qint64>>& figures) {
    QUBRAmonthColumns span(firstYM, int(figures.size()));
    QVector<TrendGraph::Month> months;
    for (int i = 0; i < figures.size(); ++i)
        months.append({span.keyAt(i), figures[i].first, figures[i].second});
    return months;
}

QVector<Item> itemsOf(const TrendGraph::Drawing& d, const std::function<bool(const Item&)>& which) {
    QVector<Item> found;
    for (const Item& i : d.items)
        if (which(i)) found << i;
    return found;
}

bool filledIn(const Item& i, const QColor& c) {
    return i.kind == Item::Fill && i.color == c;
}

const Item* textOf(const TrendGraph::Drawing& d, const QString& t) {
    for (const Item& i : d.items)
        if (i.kind == Item::Text && i.text == t) return &i;
    return nullptr;
}

// The months of each span: N years end with the end month; the oldest slip's month to
// the end month either way round; without a sales slip the end month alone.
TEST(TrendMonths, SpansOfYearsAndFromTheOldestSlip) {
    const struct {
        int endYM, span, oldest, firstYM, count;
    } cases[] = {
        {200805, 1, 0, 200806 - 100, 12}, {200805, 3, 0, 200506, 36},     {200812, 8, 0, 200101, 96},
        {200805, 0, 200803, 200803, 3},   {200805, 0, 200805, 200805, 1}, {200805, 0, 0, 200805, 1},
        {200805, 0, 200902, 200805, 10},
    };
    for (const auto& c : cases) {
        const QUBRAmonthColumns m = TrendGraph::months(c.endYM, c.span, c.oldest);
        EXPECT_EQ(m.keyAt(0), c.firstYM) << c.endYM << ' ' << c.span << ' ' << c.oldest;
        EXPECT_EQ(m.count(), c.count) << c.endYM << ' ' << c.span << ' ' << c.oldest;
    }
}

// One year: twelve columns, the only block end the last with its labels red and bold,
// its totals at the right of the last column, the value labels right of it, no shading
// and no markers; bars stand on the baseline, the profit inside the sales.
TEST(TrendGraphDescription, OneYear) {
    QVector<std::pair<qint64, qint64>> f(12, {0, 0});
    f[3] = {250000, 50000};
    f[11] = {120000, -3000};
    const TrendGraph::Drawing d = TrendGraph::describe(monthsFrom(200806, f), 5, 790, 500);
    // The columns leave the margin of the value labels free.
    const int colW = (790 - 20 - TrendGraph::kLabelMargin) / 12;
    EXPECT_EQ(d.colW, colW);
    EXPECT_EQ(d.axisTop, 300000);
    const Item* year = textOf(d, QStringLiteral("2009年"));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->color, QColor(0xFF, 0, 0));
    EXPECT_TRUE(year->bold);
    EXPECT_EQ(year->x, 12 * colW + 8);
    const Item* first = textOf(d, QStringLiteral("2008年"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->color, QColor(0, 0, 0));
    const Item* total = textOf(d, QStringLiteral("370,000"));
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->haloed && total->bold);
    EXPECT_EQ(total->x, 12 * colW + 5);
    // In the strip under the bars: its top 3 below their baseline at 500 - 70 - 44.
    EXPECT_EQ(total->y, 386 + 3);
    EXPECT_EQ(total->ascents, 1);
    EXPECT_TRUE(textOf(d, QStringLiteral("(47,000)")));
    EXPECT_TRUE(textOf(d, QStringLiteral("-3,000")));
    EXPECT_TRUE(itemsOf(d, [](const Item& i) { return filledIn(i, QColor(0xFF, 0xCC, 0xCC)); }).isEmpty());
    EXPECT_FALSE(textOf(d, QStringLiteral("●")));
    const QVector<Item> sales = itemsOf(d, [](const Item& i) { return filledIn(i, QColor(0, 0, 0xFF)); });
    ASSERT_EQ(sales.size(), 2);
    // 376 pixels for 300 thousands: 250,000 yen stand 313 high on the baseline at 386.
    EXPECT_EQ(sales[0].x, 3 * colW + 12);
    EXPECT_EQ(sales[0].h, 313);
    EXPECT_EQ(sales[0].y + sales[0].h, 386);
    const QVector<Item> profit = itemsOf(d, [](const Item& i) { return filledIn(i, QColor(0xFF, 0, 0xFF)); });
    ASSERT_EQ(profit.size(), 1);
    EXPECT_EQ(profit[0].h, 62 - 4);
    EXPECT_EQ(profit[0].x, 3 * colW + 14);
    // Value lines every 100,000 yen, each labelled once, in the margin.
    const QVector<Item> labels =
        itemsOf(d, [](const Item& i) { return i.kind == Item::Text && i.text.endsWith(u'万'); });
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0].text, QStringLiteral("10万"));
    EXPECT_EQ(labels[2].text, QStringLiteral("30万"));
    for (const Item& l : labels) EXPECT_EQ(l.x, 12 * colW + 10 + TrendGraph::kLabelMargin);
}

// Three years: a block total at each end-month column, the second block shaded, the
// best month of a calendar month marked on its earlier year when two tie.
TEST(TrendGraphDescription, ThreeYearsWithTies) {
    QVector<std::pair<qint64, qint64>> f(36, {10000, 1000});
    f[0] = {90000, 9000};   // 2005-06
    f[12] = {90000, 9500};  // 2006-06: same sales, more profit
    const TrendGraph::Drawing d = TrendGraph::describe(monthsFrom(200506, f), 5, 790, 500);
    const int colW = (770 - TrendGraph::kLabelMargin) / 36;
    const QVector<Item> shading =
        itemsOf(d, [](const Item& i) { return filledIn(i, QColor(0xFF, 0xCC, 0xCC)); });
    ASSERT_EQ(shading.size(), 1);
    EXPECT_EQ(shading[0].x, 12 * colW + 11);
    EXPECT_EQ(shading[0].w, 12 * colW - 1);
    const QVector<Item> totals =
        itemsOf(d, [](const Item& i) { return i.kind == Item::Text && i.bold && i.haloed; });
    ASSERT_EQ(totals.size(), 6);
    EXPECT_EQ(totals[0].text, QStringLiteral("200,000"));
    EXPECT_EQ(totals[0].x, 12 * colW + 5);
    EXPECT_EQ(totals[1].text, QStringLiteral("(20,000)"));
    EXPECT_EQ(totals[3].text, QStringLiteral("(20,500)"));
    EXPECT_EQ(totals[4].x, 36 * colW + 5);
    const QVector<Item> marks = itemsOf(d, [](const Item& i) { return i.text == QStringLiteral("●"); });
    ASSERT_EQ(marks.size(), 24);
    // June: sales tie, the earlier year marked; its profit best in the later year.
    const auto marked = [&](int column, int row) {
        return std::any_of(marks.begin(), marks.end(),
                           [&](const Item& m) { return m.x == column * colW + 10 && m.heights == row; });
    };
    EXPECT_TRUE(marked(0, 1));
    EXPECT_FALSE(marked(12, 1));
    EXPECT_TRUE(marked(12, 2));
    EXPECT_FALSE(marked(0, 2));
}

// Every text but the best-month marks stands clear of every bar, and no two block totals
// or monthly figures overlap.
void expectTextsClearOfTheBars(const QUBRArecorderGraphics& g) {
    QVector<QRectF> bars;
    struct Box {
        QString text;
        QRectF box;
        bool total;  // in bold black: the block totals
    };
    QVector<Box> texts;
    QUBRArecorderGraphics probe(g.Width(), g.Height());
    for (const auto& i : g.items()) {
        if (i.kind == QUBRArecorderGraphics::Item::FillRect &&
            (i.color == QColor(0, 0, 0xFF) || i.color == QColor(0xFF, 0, 0xFF)))
            bars.append(QRectF(i.x, i.y, i.w, i.h));
        if (i.kind != QUBRArecorderGraphics::Item::Text || i.text == QStringLiteral("●")) continue;
        probe.setBold(i.bold);
        probe.setTextSize(i.size);
        texts.append({i.text,
                      QRectF(i.x, i.y - probe.TextAscent(), probe.StringWidth(i.text), probe.TextHeight()),
                      i.bold && i.color == QColor(Qt::black)});
    }
    int totals = 0;
    for (const Box& t : texts) {
        for (const QRectF& bar : bars) EXPECT_FALSE(t.box.intersects(bar)) << t.text.toStdString();
        if (!t.total) continue;
        ++totals;
        for (const Box& other : texts) {
            if (&other == &t) continue;
            EXPECT_FALSE(t.box.intersects(other.box))
                << t.text.toStdString() << " / " << other.text.toStdString();
        }
    }
    EXPECT_GT(totals, 0);
}

// Drawn on a page: every text at a readable size or left out, each drawn once (no copy
// in yellow), the value labels clear of every bar; two years on the screen's canvas of a
// 1366 pixel wide screen show every month's figures.
TEST(TrendGraphDrawing, TextsReadableOnceAndClearOfTheBars) {
    QVector<std::pair<qint64, qint64>> f;
    for (int i = 0; i < 96; ++i) f.append({1234567 + i * 10000, 234567});
    for (const auto& [months, w, h] : {std::tuple{24, 1286, 630}, std::tuple{24, 750, 421},
                                       std::tuple{96, 1286, 630}, std::tuple{12, 790, 500}}) {
        SCOPED_TRACE(std::to_string(months) + " months on " + std::to_string(w));
        const TrendGraph::Drawing d = TrendGraph::describe(monthsFrom(201901, f.mid(0, months)), 12, w, h);
        QUBRArecorderGraphics g(w, h);
        TrendGraph::draw(g, d);
        QMap<std::tuple<QString, double, double>, int> drawn;
        double barsRight = 0;
        for (const auto& i : g.items()) {
            if (i.kind == QUBRArecorderGraphics::Item::FillRect && i.color == QColor(0, 0, 0xFF))
                barsRight = std::max(barsRight, i.x + i.w);
            if (i.kind != QUBRArecorderGraphics::Item::Text) continue;
            EXPECT_GE(i.size, TrendGraph::kSmallestSize) << i.text.toStdString();
            EXPECT_NE(i.color, QColor(Qt::yellow)) << i.text.toStdString();
            ++drawn[{i.text, i.x, i.y}];
        }
        for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << std::get<0>(it.key()).toStdString();
        expectTextsClearOfTheBars(g);
        int labels = 0;
        for (const auto& i : g.texts(1))
            if (i.text.endsWith(u'万')) {
                ++labels;
                EXPECT_GT(i.x, barsRight) << i.text.toStdString();
            }
        EXPECT_GT(labels, 0);
        if (months == 24 && w == 1286) {
            EXPECT_TRUE(g.findText(1, QStringLiteral("1,464,567")));
            EXPECT_TRUE(g.findText(1, QStringLiteral("11月")));
        }
    }
    // On a landscape A4 page the prints' smallest size still shows two years' figures.
    QUBRArecorderGraphics paper(802, 555);
    TrendGraph::draw(paper, TrendGraph::describe(monthsFrom(201901, f.mid(0, 24)), 12, 802, 555),
                     QUBRAprintLayout::kSmallestTextSize);
    EXPECT_TRUE(paper.findText(1, QStringLiteral("1,464,567")));
    for (const auto& i : paper.texts(1)) EXPECT_GE(i.size, QUBRAprintLayout::kSmallestTextSize);
    expectTextsClearOfTheBars(paper);
}

// Nothing sold: the year labels but no bar, value line, value label or marker.
TEST(TrendGraphDescription, AllZerosDrawNoBars) {
    const TrendGraph::Drawing d =
        TrendGraph::describe(monthsFrom(200101, QVector<std::pair<qint64, qint64>>(96)), 12, 790, 500);
    EXPECT_EQ(d.axisTop, 0);
    EXPECT_TRUE(itemsOf(d, [](const Item& i) { return filledIn(i, QColor(0, 0, 0xFF)); }).isEmpty());
    EXPECT_TRUE(itemsOf(d, [](const Item& i) { return i.color == QColor(0xDD, 0xDD, 0xDD); }).isEmpty());
    EXPECT_FALSE(textOf(d, QStringLiteral("●")));
    EXPECT_TRUE(textOf(d, QStringLiteral("2008年")));
    // Columns of 7 points hold no month label at a readable size: they are left out.
    QUBRArecorderGraphics g(790, 500);
    TrendGraph::draw(g, d);
    EXPECT_TRUE(g.findText(1, QStringLiteral("2008年")));
    EXPECT_FALSE(g.findText(1, QStringLiteral("12月")));
}

class TrendTest : public OrderStatsTest {
protected:
    void sale(const QDateTime& at, qint64 price, qint64 profit) {
        DMSThead h;
        h.Dcat = 4;
        h.date1 = at;
        h.price1 = QUBRAcurrency::fromWhole(price);
        h.X_profit = QUBRAcurrency::fromWhole(profit);
        requireDone(app_->MSThead->insertRecord(h));
    }
};

// The figures of eight years on a generated company equal a plain sum per month.
TEST_P(TrendTest, EightYearsEqualPlainSums) {
    ASSERT_TRUE(generate());
    const QUBRAmonthColumns span = TrendGraph::months(202611, 8, 0);
    bool ok = false;
    const QVector<TrendGraph::Month> months = SalesTrend::figures(span, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(months.size(), 96);
    qint64 all = 0;
    for (int i = 0; i < span.count(); ++i) {
        const QDate from = span.from().addMonths(i);
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select sum(price1),sum(X_profit) from TBLhead where date1>=? and date1<? and Dcat=4"),
            {from.toString(u"yyyy-MM-dd"), from.addMonths(1).toString(u"yyyy-MM-dd")});
        EXPECT_EQ(months[i].ym, from.year() * 100 + from.month());
        EXPECT_EQ(months[i].sales, qint64(rs.IdxField(1).DoubleValue())) << months[i].ym;
        EXPECT_EQ(months[i].profit, qint64(rs.IdxField(2).DoubleValue())) << months[i].ym;
        all += months[i].sales;
    }
    EXPECT_GT(all, 0);
}

// The window: the span popup, the run button by the fields, a run painting the canvas;
// the print on a PDF page shows the graph's texts. Without any sales slip the span from
// the oldest slip is the end month alone.
TEST_P(TrendTest, WindowDrawsAndPrints) {
    // As wide as the screen less 40, the canvas and buttons following; the span popup holds its rows.
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 740)}});
    WcalcSellProfitGraph* w = WcalcSellProfitGraph::open();
    setScreenAreasForTests(std::nullopt);
    EXPECT_EQ(w->width(), 1326);
    EXPECT_EQ(w->x(), 20);
    EXPECT_EQ(w->CVmain->width(), 1286);
    EXPECT_EQ(w->PBreturn->geometry().right() + 1, 1326 - 20);
    EXPECT_EQ(w->PBprint->x(), 1326 - 172);
    for (int r = 0; r < w->PMsight->count(); ++r)
        EXPECT_LE(w->PMsight->fontMetrics().horizontalAdvance(w->PMsight->itemText(r)) + 24,
                  w->PMsight->width());
    EXPECT_LT(w->PMsight->geometry().right(), w->PBexecCalc->x());
    ASSERT_EQ(w->PMsight->count(), 9);
    EXPECT_EQ(w->PMsight->currentIndex(), 1);
    EXPECT_EQ(w->PMsight->itemText(8), QStringLiteral("過去 8 年分"));
    EXPECT_EQ(WcalcSellProfitGraph::open(), w);
    w->EFyear->setText(QStringLiteral("1999"));
    EXPECT_FALSE(w->PBexecCalc->isEnabled());
    w->EFyear->setText(QStringLiteral("2008"));
    w->EFmonth->setText(QStringLiteral("3"));
    EXPECT_TRUE(w->PBexecCalc->isEnabled());
    EXPECT_EQ(app_->DruntimeDefUnique->useYear, 2008);

    QUBRArecorderGraphics none(790, 500);
    WcalcSellProfitGraph::drawGraph(none, 200803, 0);
    EXPECT_TRUE(none.findText(1, QStringLiteral("2008年")));
    EXPECT_FALSE(none.findText(1, QStringLiteral("2月")));

    sale(at(2008, 2, 10), 1234567, 234567);
    w->PBexecCalc->click();
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->calculating(); }, 20000));
    const QImage& picture = w->PICTmain();
    ASSERT_FALSE(picture.isNull());
    bool blue = false;
    for (int y = 0; y < picture.height() && !blue; y += 2)
        for (int x = 0; x < picture.width() && !blue; x += 2)
            blue = picture.pixelColor(x, y) == QColor(0, 0, 0xFF);
    EXPECT_TRUE(blue);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.pdf"));
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        return std::make_shared<PdfGraphics>(
            path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20)));
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        w->PBprint->click();
    }
    QUBRAprintJob::setTarget({});
    const QString text = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (text.isNull()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(folded(text).contains(QStringLiteral("1,234,567"))) << text.toStdString();
    EXPECT_TRUE(folded(text).contains(QStringLiteral("2008年"))) << text.toStdString();
    // Each value label once in the text layer: no more than the eleven lines a plot holds.
    EXPECT_GT(text.count(u'万'), 0);
    EXPECT_LE(text.count(u'万'), 11) << text.toStdString();
}

TALVEX_BOTH_ENGINES(TrendTest);

}  // namespace
