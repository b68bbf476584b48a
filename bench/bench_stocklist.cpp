// The monthly stock list of one month for every product of the generated company
// over two branches, as the window computes and shows it (the select, the rows read
// into the result table with their marks and values, the list filled, the totals),
// against one set-based query of the same figures read plainly.
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "stock/StockListQuery.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"

namespace {

// One set-based query of the same figures: per product its latest month up to the
// chosen one and that month's rows summed.
QString bareStatement() {
    return QStringLiteral(
        "select p.U_CODE,p.name,p.Sprice,S.ym,S.b,S.i,S.o,S.t,S.n from TBLprod p left join (select "
        "m.prodU_CODE,L.ym,sum(m.beforeReal) b,sum(m.inNo) i,sum(m.outNo) o,sum(m.total) t,count(m.U_CODE) n "
        "from TBLmotoP m join (select prodU_CODE,max(targetYM) ym from TBLmotoP where targetYM<=? group by "
        "prodU_CODE) L on m.prodU_CODE=L.prodU_CODE and m.targetYM=L.ym group by m.prodU_CODE,L.ym) S on "
        "S.prodU_CODE=p.U_CODE order by p.U_CODE");
}

void BM_StockListMonth20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const StockListChoice choice{benchStockLedger(), 0, 0, true, QStringLiteral("合算"), QString()};
    QUBRAlistBox list;
    list.declareColumns(StockListQuery::query().columns());
    StockListQuery::Totals totals;
    for (auto _ : state) {
        const QUBRAresultTable table = StockListQuery::run(choice);
        list.showTable(table);
        totals = StockListQuery::totals(table);
        benchmark::DoNotOptimize(totals);
    }
    state.counters["rows"] = double(totals.rows);
    // The same figures as the bare query.
    QSqlQuery q(QUBRAdbConnection());
    q.prepare(bareStatement());
    q.addBindValue(choice.targetYM);
    q.exec();
    qint64 rows = 0, out = 0;
    while (q.next()) {
        ++rows;
        if (q.value(3).toInt() == choice.targetYM) out += q.value(6).toLongLong();
    }
    if (rows != totals.rows || out != totals.out)
        state.SkipWithError("the figures differ from the bare query");
}

void BM_BareStockListMonth20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchStockLedger();
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.prepare(bareStatement());
        q.addBindValue(month);
        q.exec();
        const int columns = q.record().count();
        rows = 0;
        while (q.next()) {
            QVector<QVariant> row(columns);
            for (int c = 0; c < columns; ++c) row[c] = q.value(c);
            benchmark::DoNotOptimize(row.data());
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_StockListMonth20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStockListMonth20k)->Unit(benchmark::kMillisecond);
