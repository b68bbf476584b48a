// The multi-month statistics on the generated company: twelve months of every product's
// sales through the grouped sums' query, the month columns and the scratch table's run
// (emptied, filled and read back under its lock), against one bare GROUP BY of the same
// sums read plainly plus a bare multi-row insert of the same rows into the scratch table.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/MSTprintTEMP.h"
#include "data/SlipSums.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

QUBRAmonthColumns lastYear() {
    return benchLastSalesMonths(12);
}

SlipSums everyProduct(const QUBRAmonthColumns& span) {
    return SlipSums::productMonths([](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; }, span);
}

void BM_MonthRun12EveryProduct(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP scratch;
    scratch.checkTable();
    const SlipSums sums = everyProduct(lastYear());
    for (auto _ : state) {
        benchRequire(sums.monthRun(scratch, u"prodCatNAME,prodU_CODE"));
        benchmark::DoNotOptimize(scratch.dat.data());
    }
    state.counters["rows"] = scratch.recordCount;
}

// The same sums as one bare GROUP BY of the lines, and the rows the run writes, written
// by bare multi-row inserts of as many rows a statement as the program's bulk insert.
void BM_BareGroupByAndInsert12EveryProduct(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP().checkTable();
    const QUBRAmonthColumns span = lastYear();
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("X_Ddate"));
    const QUBRAstatement grouped{
        QStringLiteral("select prodU_CODE,") + ym +
            QStringLiteral(",sum(prodPrice),sum(X_profit),sum(prodCount) from TBLmeisai where X_Dcat=? and "
                           "X_Ddate>=? and X_Ddate<? group by prodU_CODE,") +
            ym,
        {storedValue(SlipKind::Sale), QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
         QUBRAformat::date(span.until(), u"yyyy-MM-dd")}};

    BenchScratchRows(everyProduct(span).monthTable()).measure(state, grouped);
}

}  // namespace

BENCHMARK(BM_MonthRun12EveryProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGroupByAndInsert12EveryProduct)->Unit(benchmark::kMillisecond);
