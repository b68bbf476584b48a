// The receipts and payments of a month per money category, and the latest purchase
// prices of the supplier with the most purchase lines, as their windows read them into
// result tables and lists, each against one bare GROUP BY of the same figures read
// plainly.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "data/SlipCodes.h"
#include "stats/LBpriceSbyCUST.h"
#include "stats/LBqueryList.h"
#include "stats/MoneyCategorySums.h"

namespace {

// The latest month with receipts or payments.
int moneyMonth() {
    // Looked up on the first call and kept for the life of the process, so both money benchmarks
    // work on the same month. They call this before their loops, which keeps the lookup out of the
    // timing.
    static const int ym = [] {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("select max(date1) from TBLhead where Dcat=? or Dcat=?"),
                                   {storedValue(SlipKind::Receipt), storedValue(SlipKind::Payment)});
        // Only the date part of the stored text is parsed. With no such slips the date is invalid
        // and the result is 0; a latest date of 2025-03-31 gives 202503.
        const QDate last = rs.RecordCount() > 0 ? QDate::fromString(rs.IdxField(1).DateXvalue().left(10),
                                                                    QStringLiteral("yyyy-MM-dd"))
                                                : QDate();
        return last.isValid() ? last.year() * 100 + last.month() : 0;
    }();
    return ym;
}

// The supplier with the most purchase lines.
int largestSupplier() {
    // Kept after the first call like the month above. Suppliers with equal line counts are decided
    // by the lower code, so the choice is repeatable; 0 means there are no purchase lines.
    static const int code = [] {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select custU_CODE,count(*) n from TBLmeisai where X_Dcat=? group by custU_CODE "
                           "order by n desc,custU_CODE limit 1"),
            {storedValue(SlipKind::Purchase)});
        return rs.RecordCount() > 0 ? int(rs.IdxField(1).IntegerValue()) : 0;
    }();
    return code;
}

QUBRAstatement bareMoney(int ym) {
    // The range includes its start and excludes its end: 202512 covers 2025-12-01 up to but not
    // including 2026-01-01. A slip with a time on the last day is therefore still counted.
    const QDate first = MoneyCategorySums::monthStart(ym);
    return {QStringLiteral("select m.prodU_CODE,h.Dcat,sum(m.prodPrice) from TBLhead h join TBLmeisai m on "
                           "m.U_U_CODE=h.U_CODE where h.Dcat in (?,?) and h.date1>=? and h.date1<? group by "
                           "m.prodU_CODE,h.Dcat"),
            {storedValue(SlipKind::Receipt), storedValue(SlipKind::Payment), QUBRAformat::date(first, QUBRAformat::kDate),
             QUBRAformat::date(first.addMonths(1), QUBRAformat::kDate)}};
}

QUBRAstatement bareLatest(int supplier) {
    // The inner select finds each product's latest purchase date from this supplier, and the join
    // goes back to the lines of that date for their price. Supplier and kind are bound twice
    // because the outer lines need the same filter; otherwise another supplier's line of the same
    // date would match. Two lines of one product on its latest date both come back.
    return {QStringLiteral(
                "select m.prodU_CODE,m.X_Ddate,m.prodTanka from TBLmeisai m join (select "
                "prodU_CODE,max(X_Ddate) d from TBLmeisai where custU_CODE=? and X_Dcat=? group by "
                "prodU_CODE) L on L.prodU_CODE=m.prodU_CODE and L.d=m.X_Ddate where m.custU_CODE=? and "
                "m.X_Dcat=?"),
            {supplier, storedValue(SlipKind::Purchase), supplier, storedValue(SlipKind::Purchase)}};
}

void BM_MoneySummaryMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = moneyMonth();
    // The list is built once, outside the timing; each iteration only fills it again.
    LBqueryList list(MoneyCategorySums::sums(ym).query());
    QUBRAcurrency in;
    for (auto _ : state) {
        // The list has to be filled first, because the receipts total is then taken from its
        // table.
        list.showRows(MoneyCategorySums::run(ym));
        in = MoneyCategorySums::receipts(list.table());
        benchmark::DoNotOptimize(in);
    }
    state.counters["rows"] = double(list.ListCount());
    // The month is chosen for having receipts or payments, so one with payments alone ends up here
    // and is reported as an error.
    if (in.units() == 0) state.SkipWithError("the month holds no receipts");
}

void BM_BareMoneySummaryMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // The statement is prepared for the engine before the loop, so the timing covers only running
    // it and reading its rows.
    const QUBRAstatement s = benchAsTheEngineRunsIt(bareMoney(moneyMonth()));
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_SupplierLatestPrices(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int supplier = largestSupplier();
    // One list object serves all iterations, so its construction is not measured, only the
    // loading.
    LBpriceSbyCUST list;
    for (auto _ : state) {
        list.loadData(supplier);
        benchmark::DoNotOptimize(list.recordCount);
    }
    state.counters["rows"] = double(list.recordCount);
}

void BM_BareSupplierLatestPrices(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // Uses the same supplier as the list benchmark, so the "rows" counters of the two can be
    // compared. They may differ where a product has several lines on its latest date.
    const QUBRAstatement s = benchAsTheEngineRunsIt(bareLatest(largestSupplier()));
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

}  // namespace

// No iteration count is set here, so the library repeats each loop until it has enough measured
// time.
BENCHMARK(BM_MoneySummaryMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMoneySummaryMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierLatestPrices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSupplierLatestPrices)->Unit(benchmark::kMillisecond);
