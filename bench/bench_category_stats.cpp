// The statistics by product category on the generated company: a month's sales and a
// month's purchases per category, each against one bare GROUP BY of the same sums read
// plainly; and twelve months of sales per category through the scratch table, against
// that GROUP BY by month plus a bare multi-row insert of the same rows.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/MSTprintTEMP.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"
#include "stats/CategorySums.h"
#include "stats/CategoryTable.h"

namespace {

// The latest sales line's month, and the twelve months that end with it.
int lastMonth() {
    // A span of one month has that month at index 0. The month comes back as one number, the form
    // the sums in the benchmarks below take.
    return benchLastSalesMonths(1).ymAt(0);
}

QUBRAmonthColumns lastYear() {
    return benchLastSalesMonths(12);
}

// The list follows the order of the three placeholders in the bare statements: kind, first date,
// end date. Those statements compare with >= and <, so the end date itself is left out; to cover
// March 2025 whole, the pair has to be 2025-03-01 and 2025-04-01.
QVariantList monthValues(int kind, const QUBRAmonthColumns& span) {
    return {kind, QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
            QUBRAformat::date(span.until(), u"yyyy-MM-dd")};
}

// The month is looked up before the loop, so that query stays out of the measured time. A failed
// select ends the run with an error instead of being reported as a very quick pass with no rows.
void BM_CategorySalesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = lastMonth();
    int rows = 0;
    for (auto _ : state) {
        bool ok = false;
        rows = CategorySums::sales(ym, &ok).rowCount();
        if (!ok) return state.SkipWithError("the select failed");
    }
    state.counters["rows"] = rows;
}

void BM_BareCategorySalesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // Kind and date are tested on the slip line itself, so no join to the slip head is needed. The
    // category is found only through the product, and the inner join drops lines whose product has
    // no row in TBLprod.
    const QUBRAstatement s{
        QStringLiteral("select p.PcatU_CODE,sum(m.prodPrice),sum(m.X_profit) from TBLmeisai m join "
                       "TBLprod p on p.U_CODE=m.prodU_CODE where m.X_Dcat=? and m.X_Ddate>=? and "
                       "m.X_Ddate<? group by p.PcatU_CODE"),
        monthValues(storedValue(SlipKind::Sale), QUBRAmonthColumns(lastMonth(), 1))};
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_CategoryPurchasesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = lastMonth();
    int rows = 0;
    for (auto _ : state) {
        bool ok = false;
        rows = CategorySums::purchases(ym, &ok).rowCount();
        if (!ok) return state.SkipWithError("the select failed");
    }
    state.counters["rows"] = rows;
}

void BM_BareCategoryPurchasesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // Here kind and date come from the slip head, reached through U_U_CODE, and not from the
    // line's own X_Dcat and X_Ddate as in the sales statement. That costs one more join, and there
    // is no profit to sum.
    const QUBRAstatement s{
        QStringLiteral(
            "select p.PcatU_CODE,sum(m.prodPrice) from TBLmeisai m join TBLhead h on h.U_CODE=m.U_U_CODE "
            "join TBLprod p on p.U_CODE=m.prodU_CODE where h.Dcat=? and h.date1>=? and h.date1<? group "
            "by p.PcatU_CODE"),
        monthValues(storedValue(SlipKind::Purchase), QUBRAmonthColumns(lastMonth(), 1))};
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_CategoryRun12(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // Called ahead of the loop, here and in the bare counterpart, so that neither measurement
    // includes it.
    MSTprintTEMP().checkTable();
    const QUBRAmonthColumns span = lastYear();
    CategoryTable table;
    for (auto _ : state) {
        // The start month and the count of 12 must describe the same span that the bare benchmark
        // groups over, or the two times no longer compare.
        benchRequire(CategoryTable::calculate(span.ymAt(0), 12, CategoryTable::BySales, table));
        benchmark::DoNotOptimize(table.lines.data());
    }
    state.counters["rows"] = double(table.lines.size());
}

void BM_BareGroupByAndInsert12ByCategory(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP().checkTable();
    const QUBRAmonthColumns span = lastYear();
    // The same expression text stands in the select list and in the group by. If only one of them
    // were changed, the month would no longer be a grouped column.
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("m.X_Ddate"));
    const QUBRAstatement grouped{
        QStringLiteral("select p.PcatU_CODE,") + ym +
            QStringLiteral(
                ",sum(m.prodPrice),sum(m.X_profit),sum(m.prodCount) from TBLmeisai m join TBLprod p on "
                "p.U_CODE=m.prodU_CODE where m.X_Dcat=? and m.X_Ddate>=? and m.X_Ddate<? group by "
                "p.PcatU_CODE,") +
            ym,
        monthValues(storedValue(SlipKind::Sale), span)};
    // No loop over the state stands here because the state is handed to measure together with the
    // grouped select.
    BenchScratchRows(CategorySums::salesMonths(span).monthTable()).measure(state, grouped);
}

}  // namespace

// No iteration count is set, so the library repeats each benchmark until its time is stable
// enough. Each one is followed by its bare counterpart, which puts the pair side by side in the
// report.
BENCHMARK(BM_CategorySalesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCategorySalesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryPurchasesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCategoryPurchasesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryRun12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGroupByAndInsert12ByCategory)->Unit(benchmark::kMillisecond);
