// The staff statistics and the daily product statistics on the generated company: a
// year's sales per staff member under the split rule with shares, against the bare
// grouped selects of the same sums; and the last month's sales per product and day with
// the list's rows, against one bare GROUP BY by product and day.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/BenchSupport.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAmonthColumns.h"
#include "stats/DailySales.h"
#include "stats/StaffTotals.h"
#include "stats/WcalcProdUdaily.h"

namespace {

QVariantList spanValues(const QUBRAmonthColumns& span) {
    return {storedValue(SlipKind::Sale), QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
            QUBRAformat::date(span.until(), u"yyyy-MM-dd")};
}

void BM_StaffTotalsYear(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAmonthColumns span = benchLastSalesMonths(12);
    int rows = 0;
    for (auto _ : state) {
        const StaffTotals::Result r =
            StaffTotals::load(span.from(), span.until().addDays(-1), storedValue(SlipKind::Sale));
        if (!r.ok) return state.SkipWithError("the select failed");
        rows = StaffTotals::memberRows(r.members, StaffTotals::ShareOrFull, 70).rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_BareStaffGroupBy(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QVariantList values = spanValues(benchLastSalesMonths(12));
    const auto side = [&values](const char* own, const char* other) {
        return QUBRAstatement{
            QStringLiteral("select %1,sum(case when %2>0 then price1 else 0 end),sum(case when %2>0 then "
                           "X_profit else 0 end),sum(case when %2<1 then price1 else 0 end),sum(case when "
                           "%2<1 then X_profit else 0 end) from TBLhead where Dcat=? and date1>=? and date1<? "
                           "group by %1")
                .arg(QString::fromLatin1(own), QString::fromLatin1(other)),
            values};
    };
    const QUBRAstatement first = side("staff1U_CODE", "staff2U_CODE");
    const QUBRAstatement second = side("staff2U_CODE", "staff1U_CODE");
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(first) + benchReadPlainly(second);
    state.counters["rows"] = double(rows);
}

// The month read and shown as the window shows it: its rows in the list, whose texts are
// written as they are shown, and the texts of more rows than a screen holds, every column.
void BM_DailyProductMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int ym = benchLastSalesMonths(1).ymAt(0);
    QUBRAlistBox body;
    body.setColumnCount(DailySales::kColumns);
    constexpr int kScreenRows = 30;
    int cells = 0;
    for (auto _ : state) {
        auto t = std::make_shared<DailySales::Table>();
        benchRequire(DailySales::load(ym, false, 0, *t));
        WcalcProdUdaily::showTable(&body, t);
        cells = body.ListCount() * body.ColumnCount();
        for (int r = 0; r < std::min(kScreenRows, body.ListCount()); ++r)
            for (int c = 0; c < body.ColumnCount(); ++c) benchmark::DoNotOptimize(body.Cell(r, c));
    }
    state.counters["rows"] = cells;
}

// The same sums by product and day, joined to the products and their categories in the
// list's order: the rows the window reads, by one bare GROUP BY.
void BM_BareDailyGroupBy(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QString day = QUBRAmonthColumns::dayOf(QStringLiteral("X_Ddate"));
    const QUBRAstatement s{QStringLiteral("select p.U_CODE,c.name,p.name,s.* from (select prodU_CODE,") + day +
                               QStringLiteral(" d,sum(prodPrice),sum(X_profit),sum(prodCount) from TBLmeisai "
                                              "where X_Dcat=? and X_Ddate>=? and X_Ddate<? group by prodU_CODE,") +
                               day +
                               QStringLiteral(") s join TBLprod p on p.U_CODE=s.prodU_CODE left join TBLcatProd c on "
                                              "c.U_CODE=p.PcatU_CODE order by c.no,p.NoInPcat,p.U_CODE"),
                           spanValues(benchLastSalesMonths(1))};
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_StaffTotalsYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStaffGroupBy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyProductMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDailyGroupBy)->Unit(benchmark::kMillisecond);
