// The statistics by product on the generated company: a month's sales per product, the
// sold products and every product, each against one bare GROUP BY of the same sums giving
// the same rows, read plainly; and twelve months of sales per product through the scratch table, against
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

// The rows the list shows, by one bare GROUP BY of the same sums joined to the products
// and their categories in the list's order: the sold products or every product.
void bareProductMonth(benchmark::State& state, bool allProducts) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QString sums = QStringLiteral(
        "(select prodU_CODE,sum(prodCount) c,sum(prodPrice) p,sum(X_profit) r from TBLmeisai where X_Dcat=? "
        "and X_Ddate>=? and X_Ddate<? group by prodU_CODE) s");
    const QString rows = allProducts ? QStringLiteral(" from TBLprod p left join ") + sums +
                                           QStringLiteral(" on s.prodU_CODE=p.U_CODE")
                                     : QStringLiteral(" from ") + sums +
                                           QStringLiteral(" join TBLprod p on p.U_CODE=s.prodU_CODE");
    const QUBRAstatement s{QStringLiteral("select p.U_CODE,c.name,p.name,s.c,s.p,s.r") + rows +
                               QStringLiteral(" left join TBLcatProd c on c.U_CODE=p.PcatU_CODE order by "
                                              "c.no,p.NoInPCAT,p.U_CODE"),
                           monthValues(benchLastSalesMonths(1))};
    qint64 read = 0;
    for (auto _ : state) read = benchReadPlainly(s);
    state.counters["rows"] = double(read);
}

void BM_BareProductSoldMonth(benchmark::State& state) {
    bareProductMonth(state, false);
}

void BM_BareProductAllMonth(benchmark::State& state) {
    bareProductMonth(state, true);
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
BENCHMARK(BM_BareProductSoldMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProductAllMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductRun12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGroupByAndInsert12ByProduct)->Unit(benchmark::kMillisecond);
