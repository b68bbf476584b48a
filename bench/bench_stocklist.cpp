// The monthly stock list of one month for every product of the generated company
// over two branches, as the window computes and shows it (the select, the rows read
// into the result table with their marks and values, the list filled, the totals),
// against one set-based query of the same figures read plainly; and the window (棚卸一覧表)
// calculating the same month on its worker, with its check of the products still being
// rebuilt, against that query and the marked products read once.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QEventLoop>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "controls/PMcatProd2.h"
#include "controls/PMshitenWithAll.h"
#include "ledger/LedgerFreshness.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "stock/StockListQuery.h"
#include "stock/WmotoPlist.h"
#include "testsupport/TestAppContext.h"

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
    if (rows != totals.rows || QUBRAcurrency::fromWhole(out) != totals.out)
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

// 計算 pressed until the list of the month is filled: all branches, all categories and
// every product, as the bare query reads them.
void BM_StockListWindow20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchWholeStockLedger();
    auto app = benchApplication(month);
    auto* w = new WmotoPlist;
    QEventLoop loop;
    QObject::connect(w, &WmotoPlist::doneLoadData, &loop, &QEventLoop::quit);
    bool late = false;
    const auto calculate = [&] { late = !benchRunLoop(loop); };
    // Opening calculates once, for the first branch.
    w->show();
    calculate();
    w->PMshiten1->setValue(0);
    w->PMcatProdForChice->setCurrentIndex(0);
    w->CBdispAllProd->setChecked(true);
    for (auto _ : state) {
        w->PBexecCalc->click();
        calculate();
        if (late) break;
    }
    const qint64 rows = StockListQuery::totals(w->table()).rows;
    const bool final = w->LBlistTotal->Cell(0, 5) != LedgerFreshness::kRecalculating;
    state.counters["rows"] = double(rows);
    delete w;
    if (late) return state.SkipWithError("the calculation did not end");
    if (!final) return state.SkipWithError("the figures are shown as not final");
    if (rows != benchReadPlainly({bareStatement(), {month}}))
        state.SkipWithError("the rows differ from the bare query");
}

void BM_BareStockListWindow20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchWholeStockLedger();
    const QUBRAstatement s{bareStatement(), {month}};
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(s) + benchReadMarkedRows("TBLprod");
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_StockListWindow20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStockListWindow20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockListMonth20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStockListMonth20k)->Unit(benchmark::kMillisecond);
