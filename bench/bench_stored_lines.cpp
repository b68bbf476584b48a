// The earlier lines of an order window on the generated company, as its background
// loader reads them and the list's result table takes them: the customer with the most
// lines, and a word over every customer; each against the bare select of the same 500
// rows.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "controls/SlipHistoryQuery.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"

namespace {

constexpr int kOrder = storedValue(SlipKind::Order);

// The kinds whose lines an order's history lists.
QString historyKinds() {
    const SlipKindTraits& order = SlipKindTraits::of(SlipKind::Order);
    return SlipKindTraits::sqlMatch(u"X_Dcat",
                                    [&](const SlipKindTraits& t) { return t.sharesHistoryWith(order); });
}

// The customer whose lines of the order's side are most numerous.
int busiestCustomer() {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select custU_CODE,count(*) from TBLmeisai where ") + historyKinds() +
        QStringLiteral(" group by custU_CODE order by count(*) desc limit 1"));
    return int(rs.IdxField(1).IntegerValue());
}

// A word that many lines hold: the first two characters of the most used product's name.
QString commonWord() {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select prodName,count(*) from TBLmeisai where ") + historyKinds() +
        QStringLiteral(" group by prodName order by count(*) desc limit 1"));
    return rs.IdxField(1).UTF8value().left(2);
}

struct Search {
    int cust;
    QString word;
    bool all;
};

Search search(bool all) {
    return all ? Search{0, commonWord(), true} : Search{busiestCustomer(), QString(), false};
}

void measured(benchmark::State& state, bool all) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const Search s = search(all);
    for (auto _ : state) {
        const QUBRArecordSet rs = SlipHistoryQuery::select(s.cust, s.word, s.all, kOrder, 0);
        const QUBRAresultTable t = SlipHistoryQuery::read(rs, s.cust, kOrder);
        if (t.rowCount() == 0) state.SkipWithError("no earlier lines");
        benchmark::DoNotOptimize(t.rowCount());
    }
}

void bare(benchmark::State& state, bool all) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const Search s = search(all);
    const QUBRAstatement st =
        benchAsTheEngineRunsIt(SlipHistoryQuery::statement(s.cust, s.word, s.all, kOrder, 0));
    for (auto _ : state) benchmark::DoNotOptimize(benchReadPlainly(st));
}

void BM_HistoryCustomer500(benchmark::State& state) {
    measured(state, false);
}
void BM_BareHistoryCustomer500(benchmark::State& state) {
    bare(state, false);
}
void BM_HistoryWordAll500(benchmark::State& state) {
    measured(state, true);
}
void BM_BareHistoryWordAll500(benchmark::State& state) {
    bare(state, true);
}

}  // namespace

BENCHMARK(BM_HistoryCustomer500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHistoryCustomer500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryWordAll500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHistoryWordAll500)->Unit(benchmark::kMillisecond);
