// The order profitability list and an eight-year sales trend on the generated company,
// each against one bare GROUP BY of the same sums read plainly.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"
#include "stats/OrderProfit.h"
#include "stats/SalesTrend.h"
#include "stats/TrendGraph.h"

namespace {

// A failed select ends the run as skipped, since timing an empty result would look like a very
// fast list. The flag is declared anew in each pass, so a success in one pass cannot hide a
// failure in the next.
void BM_OrderProfitList(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    int rows = 0;
    for (auto _ : state) {
        bool ok = false;
        rows = OrderProfit::run(QUBRAnow(), &ok).rowCount();
        if (!ok) return state.SkipWithError("the select failed");
    }
    state.counters["rows"] = rows;
}

// Grouping by both preStageU_CODE and X_Dcat gives up to two rows per order, one for its sale
// lines and one for its purchase lines, so this row count need not equal the one of the list.
// Lines with no positive preStageU_CODE are left out.
void BM_BareOrderLineSums(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAstatement s{
        QStringLiteral("select preStageU_CODE,X_Dcat,sum(prodPrice) from TBLmeisai where X_Dcat in (?,?) and "
                       "preStageU_CODE>0 group by preStageU_CODE,X_Dcat"),
        {storedValue(SlipKind::Sale), storedValue(SlipKind::Purchase)}};
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

// Both trend benchmarks take their span from here, so they cover the same months and their times
// can be compared.
QUBRAmonthColumns eightYears() {
    return TrendGraph::months(benchLastSalesMonths(1).ymAt(0), 8, 0);
}

void BM_SalesTrend8Years(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAmonthColumns span = eightYears();
    std::size_t items = 0;
    for (auto _ : state) {
        bool ok = false;
        const QVector<TrendGraph::Month> months = SalesTrend::figures(span, &ok);
        if (!ok) return state.SkipWithError("the select failed");
        // Describing the graph is part of the measured time. The second argument is the calendar
        // month of the last column: 202503 % 100 gives 3.
        items = TrendGraph::describe(months, span.ymAt(span.count() - 1) % 100, 1200, 800).items.size();
    }
    state.counters["items"] = double(items);
}

void BM_BareTrendGroupBy(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAmonthColumns span = eightYears();
    // The same expression text goes into the select list and the group by, which keeps one row per
    // month.
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("date1"));
    // The values follow the order of the question marks. The upper date is exclusive, so a slip
    // dated on until() itself is not counted.
    const QUBRAstatement s{QStringLiteral("select ") + ym +
                               QStringLiteral(",sum(price1),sum(X_profit) from TBLhead where Dcat=? and "
                                              "date1>=? and date1<? group by ") +
                               ym,
                           {storedValue(SlipKind::Sale), QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
                            QUBRAformat::date(span.until(), u"yyyy-MM-dd")}};
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_OrderProfitList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOrderLineSums)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesTrend8Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTrendGroupBy)->Unit(benchmark::kMillisecond);
