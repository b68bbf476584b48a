// The slip date repair that opens every ledger pass, on the generated company where
// every date is in order: it must cost no more than its one select.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "ledger/SlipDateRepair.h"
#include "lib/QUBRAquery.h"

namespace {

void BM_SlipDateRepairIdle(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        SlipDateRepair repair;
        benchRequire(repair.calcDcheck());
        if (repair.counts().repaired + repair.counts().unreadable != 0)
            return state.SkipWithError("the generated company has dates to repair");
    }
}

void BM_BareSlipDateScan(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAstatement scan{QStringLiteral(
        "select U_CODE,date1,date2,date3,cust1U_CODE,Dcat from TBLhead where not(length(date1)=19) or "
        "not(length(date2)=19) or not(length(date3)=19)")};
    for (auto _ : state) benchmark::DoNotOptimize(benchReadPlainly(scan));
}

}  // namespace

BENCHMARK(BM_SlipDateRepairIdle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSlipDateScan)->Unit(benchmark::kMillisecond);
