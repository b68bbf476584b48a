// The statistics by product on the generated company: a month's sales per product, the
// sold products and every product, each against one bare GROUP BY of the same sums read
// plainly; and twelve months of sales per product through the scratch table, against
// that GROUP BY by month plus a bare multi-row insert of the same rows.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/MSTprintTEMP.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"
#include "stats/ProductSums.h"
#include "stats/ProductTable.h"

namespace {

QVariantList monthValues(const QUBRAmonthColumns& span) {
    return {storedValue(SlipKind::Sale), QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
            QUBRAformat::date(span.until(), u"yyyy-MM-dd")};
}

void productMonth(benchmark::State& state, bool allProducts) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = benchLastSalesMonths(1).ymAt(0);
    int rows = 0;
    for (auto _ : state) {
        bool ok = false;
        rows = ProductSums::sales(ym, allProducts, 0, &ok).rowCount();
        if (!ok) return state.SkipWithError("the select failed");
    }
    state.counters["rows"] = rows;
}

void BM_ProductSoldMonth(benchmark::State& state) {
    productMonth(state, false);
}

void BM_ProductAllMonth(benchmark::State& state) {
    productMonth(state, true);
}

void BM_BareProductSalesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAstatement s{
        QStringLiteral("select m.prodU_CODE,sum(m.prodCount),sum(m.prodPrice),sum(m.X_profit) from TBLmeisai m "
                       "where m.X_Dcat=? and m.X_Ddate>=? and m.X_Ddate<? group by m.prodU_CODE"),
        monthValues(benchLastSalesMonths(1))};
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_ProductRun12(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP().checkTable();
    ProductTable choice, table;
    choice.firstYM = benchLastSalesMonths(12).ymAt(0);
    choice.months = 12;
    choice.sort = CategoryTable::BySales;
    for (auto _ : state) {
        benchRequire(ProductTable::calculate(choice, table));
        benchmark::DoNotOptimize(table.lines.data());
    }
    state.counters["rows"] = double(table.lines.size());
}

void BM_BareGroupByAndInsert12ByProduct(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP().checkTable();
    const QUBRAmonthColumns span = benchLastSalesMonths(12);
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("m.X_Ddate"));
    const QUBRAstatement grouped{
        QStringLiteral("select m.prodU_CODE,") + ym +
            QStringLiteral(",sum(m.prodPrice),sum(m.X_profit),sum(m.prodCount) from TBLmeisai m where "
                           "m.X_Dcat=? and m.X_Ddate>=? and m.X_Ddate<? group by m.prodU_CODE,") +
            ym,
        monthValues(span)};
    BenchScratchRows(
        SlipSums::productMonths([](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; }, span)
            .monthTable())
        .measure(state, grouped);
}

}  // namespace

BENCHMARK(BM_ProductSoldMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductAllMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProductSalesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductRun12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGroupByAndInsert12ByProduct)->Unit(benchmark::kMillisecond);
