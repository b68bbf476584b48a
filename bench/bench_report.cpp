// The report layer on the generated company: twelve months of sales by product
// category as month columns (one grouped select turned into a column per month and a
// total) against the bare grouped select of the same sums read plainly; and a list of
// twenty pages through the table printer against drawing the same texts and rules
// straight onto the recorder; and every declared list sheet of 600 lines drawn, against the same
// with its check before printing, which tries every page, and with 60-character names.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistPrintLayout.h"
#include "lib/QUBRAlistSheet.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAtablePrinter.h"

namespace {

using C = QUBRAcolumn;

// The twelve months that end with the latest sales slip's month.
QUBRAmonthColumns lastYear() {
    // max() without a group gives one row even when there is no sales slip. Its value is then
    // null, no valid date comes of it, and the span falls back to the year from January 2025.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select max(date1) from TBLhead where Dcat=?"), {storedValue(SlipKind::Sale)});
    const QDate last = QDate::fromString(rs.IdxField(1).DateXvalue().left(10), QStringLiteral("yyyy-MM-dd"));
    // Eleven months back, not twelve, because the latest month counts itself. A last sale on
    // 2026-03-20 gives 2025-04-20, so the span starts at 202504 and its twelfth month is 2026-03.
    const QDate first = last.isValid() ? last.addMonths(-11) : QDate(2025, 1, 1);
    return QUBRAmonthColumns(first.year() * 100 + first.month(), 12);
}

// The order of these columns is relied on: BM_MonthColumns12ByCategory takes price and count as
// columns 2 and 3, and names `cat` and `ym` when it pivots.
const QUBRAquery& byCategoryAndMonth() {
    static const QUBRAquery q(
        {C::shown(u"cat", u"商品分類").from(u"c.name"),
         C::shown(u"ym", u"月").from(QUBRAmonthColumns::monthOf(QStringLiteral("h.date1"))).whole(),
         C::shown(u"price", u"売上").from(u"sum(m.prodPrice)").amount(QUBRAformat::kWhole).counted(),
         C::shown(u"count", u"数量").from(u"sum(m.prodCount)").amount(QUBRAformat::kWhole)});
    return q;
}

// One statement serves both benchmarks, so they read the same sums. The left join keeps products
// without a category, which form a group of their own. The end date is compared with <, so until()
// itself is outside the span.
QUBRAstatement monthStatement(const QUBRAmonthColumns& span) {
    // The same expression that the select list uses for `ym`, so the rows are grouped by exactly
    // the month they show.
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("h.date1"));
    return {QStringLiteral("select ") + byCategoryAndMonth().selectList() +
                QStringLiteral(" from TBLmeisai m join TBLhead h on m.U_U_CODE=h.U_CODE join TBLprod p on "
                               "m.prodU_CODE=p.U_CODE left join TBLcatProd c on p.PcatU_CODE=c.U_CODE where "
                               "h.Dcat=? and h.date1>=? and h.date1<? group by c.no,c.name,") +
                ym + QStringLiteral(" order by c.no,c.name"),
            {storedValue(SlipKind::Sale), QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
             QUBRAformat::date(span.until(), u"yyyy-MM-dd")}};
}

void BM_MonthColumns12ByCategory(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAmonthColumns span = lastYear();
    const QUBRAstatement statement = monthStatement(span);
    const QUBRAquery& q = byCategoryAndMonth();
    int rows = 0;
    for (auto _ : state) {
        // The select and the pivot are both inside the timing, while finding the span and building
        // the statement are not.
        const QUBRAresultTable t =
            span.pivot(q.run(statement), {QStringLiteral("cat")}, u"ym", {q.columns()[2], q.columns()[3]});
        rows = t.rowCount();
        // Twelve month columns come first, so number 13 is the total. Handing its sum to
        // DoNotOptimize keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(t.sum(t.columnIndex(u"price13")));
    }
    state.counters["rows"] = rows;
}

// Reads the grouped rows without turning them. Its row counter is one per category and month, so a
// category that sold in all twelve months counts 12 here and 1 in the pivoted run.
void BM_BareGroupBy12ByCategory(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAstatement statement = benchAsTheEngineRunsIt(monthStatement(lastYear()));
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(statement);
    state.counters["rows"] = double(rows);
}

// A list of products with a price, a quantity and an amount: twenty A4 pages.
const QUBRAresultTable& twentyPages() {
    static const QUBRAresultTable t = [] {
        QUBRAresultTable table(
            {C::shown(u"code", u"コード").whole().wide(u"60"), C::shown(u"name", u"商品名"),
             C::shown(u"price", u"単価").amount(QUBRAformat::kWhole).wide(u"80"),
             C::shown(u"count", u"数量").whole(QUBRAformat::kWhole).wide(u"60").counted(),
             C::shown(u"amount", u"金額").amount(QUBRAformat::kWhole).wide(u"90").counted()});
        // 20 x 54 = 1,080 rows. The quantity runs from 0 to 16 and the amount follows from it: row
        // 18 has price 118, quantity 1 and amount 118, and row 17 has quantity 0 and amount 0.
        for (int i = 1; i <= 20 * 54; ++i)
            table.appendRow({qint64(i), QStringLiteral("商品 %1 ハーブティー 50g").arg(i),
                             QVariant::fromValue(QUBRAcurrency::fromWhole(100 + i)), qint64(i % 17),
                             QVariant::fromValue(QUBRAcurrency::fromWhole((100 + i) * (i % 17)))});
        return table;
    }();
    return t;
}

// The last value is 40 + 784 = 824, which stays below the page height of 842. Both list benchmarks
// use this area, so their pages break at the same rows.
const QUBRAtablePrinter::Area kArea{40, 40, 515, 40 + 14 * 56};

void BM_ListPrint20Pages(benchmark::State& state) {
    const QUBRAtablePrinter printer(twentyPages(), kArea);
    int pages = 0;
    for (auto _ : state) {
        // A fresh recorder for each pass, so the page count is that of one pass and recorded items
        // do not pile up.
        QUBRArecorderGraphics g(595, 842);
        if (!printer.drawAll(g)) return state.SkipWithError("the area holds no row");
        pages = g.pageCount();
    }
    state.counters["pages"] = pages;
}

// Lets the table printer draw the list once, untimed, and then replays the recorded items. The
// timed loop thus makes the drawing calls alone, without the printer's work of laying out the
// table.
void BM_DrawTexts20Pages(benchmark::State& state) {
    QUBRArecorderGraphics printed(595, 842);
    if (!QUBRAtablePrinter(twentyPages(), kArea).drawAll(printed)) return state.SkipWithError("no row");
    const QVector<QUBRArecorderGraphics::Item> items = printed.items();
    int pages = 0;
    for (auto _ : state) {
        QUBRArecorderGraphics g(595, 842);
        int page = 1;
        for (const auto& i : items) {
            // A new page starts when an item's page number differs from the running one. This
            // relies on the items being in page order with no empty page between them.
            if (i.page != page) {
                g.NextPage();
                page = i.page;
            }
            // A rule needs no text size or weight, so it is drawn and the text calls are skipped.
            // Each text sets both anew, because the item before it may have had others.
            if (i.kind == QUBRArecorderGraphics::Item::Line) {
                g.DrawLine(i.x, i.y, i.w, i.h);
                continue;
            }
            g.setTextSize(i.size);
            g.setBold(i.bold);
            g.DrawString(i.text, i.x, i.y);
        }
        pages = g.pageCount();
    }
    state.counters["pages"] = pages;
}

// Every declared list sheet, 600 lines of ordinary texts (or of a 60-character name) on A4, drawn;
// checked first where asked.
void listSheets(benchmark::State& state, bool checked,
                const QString& name = QStringLiteral("商品 ハーブティー 50g")) {
    const QSizeF page(595, 842);
    std::vector<std::unique_ptr<QUBRAlistPrintLayout>> layouts;
    // The specimens are laid out before the loop, so the timing holds only the check, where asked
    // for, and the drawing.
    for (const QUBRAlistSheet* sheet : QUBRAlistSheet::all())
        layouts.push_back(sheet->specimen({.name = name,
                                           .memo = QStringLiteral("至急 担当者へ連絡"),
                                           .figure = QUBRAcurrency::fromWhole(1234567),
                                           .lines = 600}));
    int pages = 0;
    for (auto _ : state) {
        // Starts again from zero on each pass, so the counter shows the pages of all sheets
        // together for one pass, not for the whole run.
        pages = 0;
        for (const auto& layout : layouts) {
            // `checked` is tested first, so a run without the check never calls unfitted(). With
            // it, a single text that does not fit ends the benchmark with an error.
            if (checked && !layout->unfitted(page).isEmpty()) return state.SkipWithError("a text is cut");
            QUBRArecorderGraphics g(page.width(), page.height());
            if (!layout->print(g)) return state.SkipWithError("not printed");
            pages += g.pageCount();
        }
    }
    state.counters["sheets"] = double(layouts.size());
    state.counters["pages"] = pages;
}

void BM_ListSheetsDrawn600(benchmark::State& state) {
    listSheets(state, false);
}

// Same sheets and texts as BM_ListSheetsDrawn600, so the difference between the two times is what
// the check costs.
void BM_ListSheetsCheckedAndDrawn600(benchmark::State& state) {
    listSheets(state, true);
}

// Runs without the check, so a name too long for its column does not end the benchmark.
void BM_ListSheetsLongNamesDrawn600(benchmark::State& state) {
    listSheets(
        state, false,
        QStringLiteral(
            "ステンレス六角穴付きボルト（全ねじ）Ｍ１２×１５０ 徳用箱入り五十本組 防錆処理済み・屋外設備用 "
            "２０２７年度標準仕様品"));
}

}  // namespace

BENCHMARK(BM_ListSheetsDrawn600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSheetsCheckedAndDrawn600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSheetsLongNamesDrawn600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthColumns12ByCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGroupBy12ByCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPrint20Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTexts20Pages)->Unit(benchmark::kMillisecond);
