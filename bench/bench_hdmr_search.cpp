// The HDMR edition's product search on the generated company after its stock ledger is
// made: a word found in about one product in twenty-five, as the dialog's list loads it
// with its check of the products still being rebuilt, against its one select (each
// product's latest stock in it) read plainly and the marked products read once.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "controls/LBprodSearchHDMR.h"
#include "controls/ProdLookupHDMRQuery.h"
#include "editions/HDMRprodLookUp.h"
#include "ledger/LedgerFreshness.h"

namespace {

const QString kWord = QStringLiteral("ボルト");

void BM_HdmrProductSearchWatched(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    benchWholeStockLedger();
    LBprodSearchHDMR list;
    HDMRprodLookUp::watchStock(&list);
    const int stock = ProdLookupHDMRQuery::query().column(u"stock");
    for (auto _ : state) list.loadData(kWord);
    state.counters["rows"] = list.ListCount();
    if (list.ListCount() == 0) return state.SkipWithError("the word finds no product");
    if (list.Cell(0, stock) == LedgerFreshness::kRecalculating)
        state.SkipWithError("the stock is shown as not final");
}

void BM_BareHdmrProductSearch(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    benchWholeStockLedger();
    const QUBRAstatement statement = benchAsTheEngineRunsIt(ProdLookupHDMRQuery::statement(kWord));
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(statement) + benchReadMarkedRows("TBLprod");
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_HdmrProductSearchWatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHdmrProductSearch)->Unit(benchmark::kMillisecond);
