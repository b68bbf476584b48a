// The statistics by counterpart and by day on the generated company: a month's sales
// per customer (those with slips, as the window opens), a month's purchases per supplier
// and a month's sales per day, each against one bare GROUP BY of the same sums giving the
// same rows, read plainly; and twelve months of sales
// per customer through the scratch table, against that GROUP BY by month plus a bare
// multi-row insert of the same rows.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/MSTprintTEMP.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"
#include "stats/CustomerSums.h"
#include "stats/CustomerTable.h"
#include "stats/DailySums.h"

namespace {

// The single-month benchmarks and their bare counterparts all take the month from here, which
// keeps both sides on the same data.
int lastMonth() {
    return benchLastSalesMonths(1).ymAt(0);
}

// `select` must hold the word select and the column list without a from, and `groupBy` must repeat
// its columns that are not sums. The sums are taken from the slip heads alone, without reading
// lines. The end date is excluded, so a slip dated on the first day after the span is not counted.
QUBRAstatement bareMonth(const QString& select, SlipKind kind, const QUBRAmonthColumns& span,
                         const QString& groupBy) {
    return {select + QStringLiteral(" from TBLhead where Dcat=? and date1>=? and date1<? group by ") + groupBy,
            {storedValue(kind), QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
             QUBRAformat::date(span.until(), u"yyyy-MM-dd")}};
}

// The bare month's sums of `kind` joined to the counterparts flagged `flag`, in the lists'
// order: those with slips, or (`every`) all of them.
QUBRAstatement bareCounterparts(const QString& sums, SlipKind kind, QStringView flag, bool every) {
    // The inner select yields one row per counterpart code, so the join to TBLcust cannot multiply
    // the sums.
    const QUBRAstatement grouped =
        bareMonth(QStringLiteral("select cust1U_CODE,") + sums, kind, QUBRAmonthColumns(lastMonth(), 1),
                  QStringLiteral("cust1U_CODE"));
    const QString inner = u'(' + grouped.sql + QStringLiteral(") s");
    // With `every`, TBLcust leads and the left join keeps a counterpart without slips, with null
    // sums. Otherwise the grouped rows lead and such a counterpart is missing. Given three flagged
    // suppliers of which two had slips, the first form returns three rows and the second two.
    const QString rows = every ? QStringLiteral(" from TBLcust c left join ") + inner +
                                     QStringLiteral(" on s.cust1U_CODE=c.U_CODE")
                               : QStringLiteral(" from ") + inner +
                                     QStringLiteral(" join TBLcust c on c.U_CODE=s.cust1U_CODE");
    // A flag is the text 'true' in the local file.
    const QString set = benchOnServer() ? QStringLiteral(" is true") : QStringLiteral("='true'");
    // The flag is tested on c and not on s, so the rows without slips survive the where. The outer
    // text adds no placeholder, which is why the values of the inner statement can be passed on
    // unchanged. Through s.* the counterpart's code appears a second time, before the sums.
    return {QStringLiteral("select c.U_CODE,c.name,s.*") + rows + QStringLiteral(" where c.") + flag.toString() + set +
                QStringLiteral(" order by c.yomikana,c.name,c.U_CODE"),
            grouped.values};
}

void BM_CustomerSalesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = lastMonth();
    int rows = 0;
    for (auto _ : state) {
        bool ok = false;
        // The false here goes with the false given to bareCounterparts in the next benchmark; both
        // must change together for the row counts to stay comparable.
        rows = CustomerSums::sales(ym, false, &ok).rowCount();
        if (!ok) return state.SkipWithError("the select failed");
    }
    state.counters["rows"] = rows;
}

void BM_BareCustomerSalesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // The statement, including the lookup of the month, is built once before the loop; only
    // running and reading it is measured.
    const QUBRAstatement s =
        bareCounterparts(QStringLiteral("sum(price1),sum(X_profit)"), SlipKind::Sale, u"URflag", false);
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_SupplierPurchasesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = lastMonth();
    int rows = 0;
    for (auto _ : state) {
        bool ok = false;
        // This call has no switch for counterparts without slips. The bare version passes true for
        // `every`, so suppliers with nothing bought in the month are among its rows.
        rows = CustomerSums::purchases(ym, &ok).rowCount();
        if (!ok) return state.SkipWithError("the select failed");
    }
    state.counters["rows"] = rows;
}

void BM_BareSupplierPurchasesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // Purchases have no profit column to sum, and the counterparts are chosen by SHflag instead of
    // URflag.
    const QUBRAstatement s = bareCounterparts(QStringLiteral("sum(price1)"), SlipKind::Purchase, u"SHflag", true);
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_DailySalesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = lastMonth();
    // Declared outside the loop and read into again on each pass; the counter below describes the
    // last one.
    DailySums::Month m;
    for (auto _ : state) benchRequire(DailySums::read(ym, m));
    // The month comes back in two tables. Their row counts are added to give one figure to set
    // against the bare query's count.
    state.counters["rows"] = m.first.rowCount() + m.second.rowCount();
}

void BM_BareDailySalesMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // One expression serves as both the selected column and the group, so the result has one row
    // for each day that has slips. Days without slips are absent from it.
    const QString day = QUBRAmonthColumns::dayOf(QStringLiteral("date1"));
    const QUBRAstatement s = bareMonth(QStringLiteral("select ") + day + QStringLiteral(",sum(price1),sum(X_profit)"),
                                       SlipKind::Sale, QUBRAmonthColumns(lastMonth(), 1), day);
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

void BM_CustomerRun12(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP().checkTable();
    const QUBRAmonthColumns span = benchLastSalesMonths(12);
    // The result type is the one the category statistics use; CustomerTable fills it with
    // customers.
    CategoryTable table;
    for (auto _ : state) {
        // DoNotOptimize on the next line keeps the compiler from treating the calculated lines as
        // unused.
        benchRequire(CustomerTable::calculate(span.ymAt(0), 12, CustomerTable::BySales, true, table));
        benchmark::DoNotOptimize(table.lines.data());
    }
    state.counters["rows"] = double(table.lines.size());
}

void BM_BareGroupByAndInsert12ByCustomer(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP().checkTable();
    const QUBRAmonthColumns span = benchLastSalesMonths(12);
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("date1"));
    // Grouping by customer and month gives a row for each pair that occurs: a customer with sales
    // in three of the twelve months contributes three rows. The counter of BM_CustomerRun12 counts
    // table lines instead, so the two figures need not agree.
    const QUBRAstatement grouped =
        bareMonth(QStringLiteral("select cust1U_CODE,") + ym + QStringLiteral(",sum(price1),sum(X_profit)"),
                  SlipKind::Sale, span, QStringLiteral("cust1U_CODE,") + ym);
    // The timing loop is left to measure, which gets the state. The month table is taken from the
    // sums over the same span, so both sides work on the same twelve months.
    BenchScratchRows(CustomerSums::salesMonths(span).monthTable()).measure(state, grouped);
}

}  // namespace

// Milliseconds are only the unit of the report. The number of passes is left to the library, so
// code placed inside the loops must give the same result however often it runs.
BENCHMARK(BM_CustomerSalesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCustomerSalesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierPurchasesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSupplierPurchasesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailySalesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDailySalesMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerRun12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGroupByAndInsert12ByCustomer)->Unit(benchmark::kMillisecond);
