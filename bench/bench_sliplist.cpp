// One month of the sales slip list on a company with 200,000 slips, as the list loads
// it (its statements, the rows read into the result table, the list filled, the totals
// summed), against the bare statements that return the same rows; and the order look-up
// over the same company against its bare statement.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/MSThead.h"
#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"
#include "slips/LBheadDENPYO.h"
#include "slips/LBjyuchuSearch.h"
#include "slips/OrderLookupQuery.h"
#include "slips/SlipListQuery.h"

namespace {

constexpr int kSlips = 200000;
const QString kLater = QStringLiteral("2025-06-30");
const QString kEarlier = QStringLiteral("2025-06-01");

// Slips of every kind over about three years, most of them sales; made once and kept
// for the benchmarks of this file, which run one after the other (and again when
// repeated); the next file's company or the run's end closes it.
void company() {
    static const int owner = 0;
    if (benchReuseLocalCompany(&owner)) return;
    MSThead head;
    head.checkTable();
    QUBRAtransaction tx;
    {
        QUBRAbulkInsert slips(
            QStringLiteral("TBLhead"),
            QStringList{QStringLiteral("Dcat"), QStringLiteral("date1"), QStringLiteral("X_Dno"),
                        QStringLiteral("cust1U_CODE"), QStringLiteral("cust1Name"),
                        QStringLiteral("cust2Name"), QStringLiteral("price1"), QStringLiteral("price2"),
                        QStringLiteral("price3"), QStringLiteral("X_profit"), QStringLiteral("kenmei"),
                        QStringLiteral("memo"), QStringLiteral("X_FLGinvalidData"),
                        QStringLiteral("FLGtimeOut"), QStringLiteral("printNo"), QStringLiteral("DnoFree"),
                        QStringLiteral("X_SearchStr")});
        const QDate first(2023, 1, 1);
        for (int i = 1; i <= kSlips; ++i) {
            const int kind = i % 5 < 3 ? 4 : 1 + i % 7;
            const QString date = first.addDays(i % 1100).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
            const double price = 1000.0 * (i % 300) + 500;
            slips.add({QString::number(kind), date, QString::number(i).rightJustified(6, u'0'), i % 3000,
                       QStringLiteral("山田商事%1").arg(i % 3000),
                       i % 4 == 0 ? QStringLiteral("本店") : QString(), price, price / 10, price * 1.1,
                       price / 5, QStringLiteral("件名%1").arg(i % 50),
                       i % 3 == 0 ? QStringLiteral("備考") : QString(), i % 40000 == 0, i % 6 == 0, i % 4,
                       QString(), QStringLiteral("やまだ")});
        }
        slips.flush();
        benchRequire(slips.result());
    }
    benchCommitFill(tx, {QStringLiteral("TBLhead")});
}

void BM_SlipListMonth200k(benchmark::State& state) {
    company();
    LBheadDENPYO list;
    for (auto _ : state) {
        list.loadData(4, kLater, kEarlier, 0, QString());
        benchmark::DoNotOptimize(list.TOTALpriceWithTax);
    }
    state.counters["rows"] = double(list.ListCount());
}

void BM_BareSlipListMonth200k(benchmark::State& state) {
    company();
    QVector<QUBRAstatement> statements = SlipListQuery::statements(4, kLater, kEarlier, 0, QString());
    for (QUBRAstatement& s : statements) s = benchAsTheEngineRunsIt(s);
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QUBRAstatement& s : statements) rows += benchReadPlainly(s);
    }
    state.counters["rows"] = double(rows);
}

void BM_OrderLookup200k(benchmark::State& state) {
    company();
    LBjyuchuSearch list;
    for (auto _ : state) benchmark::DoNotOptimize(list.loadData(QString()));
    state.counters["rows"] = double(list.ListCount());
}

void BM_BareOrderLookup200k(benchmark::State& state) {
    company();
    const QUBRAstatement s = OrderLookupQuery::statement(QString());
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s);
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_SlipListMonth200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSlipListMonth200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderLookup200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOrderLookup200k)->Unit(benchmark::kMillisecond);
