// The accounts ledger month list of every customer for one month on the generated
// company after a full rebuild, loaded into its list and refreshed in full as the
// window does, each against one set-based query of the same figures read plainly; and
// the window itself stepping a month (the list, its totals and the check of the ledgers
// still being rebuilt), against that query and the marked rows read once.
#include <benchmark/benchmark.h>

#include <QPushButton>

#include <string>

#include "bench/BenchSupport.h"
#include "lib/QUBRAdb.h"
#include "statements/LBlistMotoK.h"
#include "statements/MotoKlistQuery.h"
#include "statements/WmotoKlist.h"
#include "testsupport/TestAppContext.h"

namespace {

const MotoKgroup kGroup{true, true};

void load(benchmark::State& state, MotoKgroup group) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchAccountsLedgerMonth();
    LBlistMotoK list;
    for (auto _ : state) {
        list.loadData(month, group);
        benchmark::DoNotOptimize(list.TOTALdata()[5]);
    }
    state.counters["rows"] = double(list.ListCount());
}

void bare(benchmark::State& state, MotoKgroup group) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAstatement s =
        benchAsTheEngineRunsIt(MotoKlistQuery::statement(group, benchAccountsLedgerMonth()));
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_MotoKlistLoad(benchmark::State& state) {
    load(state, kGroup);
}

void BM_MotoKlistRefreshAll(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchAccountsLedgerMonth();
    LBlistMotoK list;
    list.loadData(month, kGroup);
    const QUBRAcurrency loaded = list.TOTALdata()[5];
    for (auto _ : state) {
        if (!list.refreshData({0})) return state.SkipWithError("the refresh failed");
        benchmark::DoNotOptimize(list.TOTALdata()[5]);
    }
    state.counters["rows"] = double(list.ListCount());
    if (list.TOTALdata()[5] != loaded) state.SkipWithError("the refresh changed the figures");
}

void BM_BareMotoKlist(benchmark::State& state) {
    bare(state, kGroup);
}

int monthBefore(int month) {
    return month % 100 == 1 ? month - 89 : month - 1;
}

// The window opened on the latest ledger month as the working month, then 前月 and 次月
// in turn.
void windowStep(benchmark::State& state, MotoKgroup group) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchAccountsLedgerMonth();
    auto app = benchApplication(month);
    auto* w = new WmotoKlist;
    w->start(group.salesSide, group.closingDayBasis);
    int step = -1;
    for (auto _ : state) {
        (step < 0 ? w->PBbefore : w->PBnext)->click();
        step = -step;
    }
    state.counters["rows"] = double(w->LBlist->ListCount());
    delete w;
}

void bareStep(benchmark::State& state, MotoKgroup group) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchAccountsLedgerMonth();
    const QUBRAstatement months[] = {
        benchAsTheEngineRunsIt(MotoKlistQuery::statement(group, monthBefore(month))),
        benchAsTheEngineRunsIt(MotoKlistQuery::statement(group, month))};
    int at = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = benchReadPlainly(months[at]) + benchReadMarkedRows("TBLcust");
        at = 1 - at;
    }
    state.counters["rows"] = double(rows);
}

// The other three modes of the list (the purchase side, and both sides by calendar
// month), each loaded and against its own bare select.
struct Mode {
    const char* name;
    MotoKgroup group;
};
const Mode kOtherModes[] = {{"SalesByMonth", {true, false}},
                            {"PurchasesByClosingDay", {false, true}},
                            {"PurchasesByMonth", {false, false}}};
// The window of the sales side in both its forms: 売上台帳一覧表 and 売上元帳一覧表.
const Mode kWindowModes[] = {{"SalesByClosingDay", {true, true}}, {"SalesByMonth", {true, false}}};

const bool kModesRegistered = [] {
    for (const Mode& m : kOtherModes) {
        benchmark::RegisterBenchmark((std::string("BM_MotoKlistLoad") + m.name).c_str(), load, m.group)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_BareMotoKlist") + m.name).c_str(), bare, m.group)
            ->Unit(benchmark::kMillisecond);
    }
    for (const Mode& m : kWindowModes) {
        benchmark::RegisterBenchmark((std::string("BM_MotoKlistWindowStep") + m.name).c_str(), windowStep,
                                     m.group)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_BareMotoKlistWindowStep") + m.name).c_str(), bareStep,
                                     m.group)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK(BM_MotoKlistLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotoKlistRefreshAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMotoKlist)->Unit(benchmark::kMillisecond);
