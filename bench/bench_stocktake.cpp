// The stocktake check sheet of every product at the lowest-numbered branch on a day of
// the generated company's last ledger month, as its query loads and its list shows it,
// and as the window loads it on its worker with its check of the products still being
// rebuilt, each against its one set-based query read plainly (for the window, with the
// marked products read once); and one product ledger refresh of the product
// with the most lines in a month (figures, lines read and shown), against its two
// selects read plainly.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QDate>
#include <QEventLoop>

#include "bench/BenchSupport.h"
#include "ledger/LedgerFreshness.h"
#include "lib/EFdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAlistBox.h"
#include "controls/PMshiten.h"
#include "stock/ProdMovementQuery.h"
#include "stock/StockAtDateQuery.h"
#include "stock/LBlistMotoPcount.h"
#include "stock/StockMonthList.h"
#include "stock/WmotoPcount.h"
#include "testsupport/TestAppContext.h"

namespace {

StockAtDateChoice sheetChoice() {
    const int month = benchStockLedger();
    const QUBRArecordSet branch =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLshiten order by no,U_CODE limit 1"));
    StockAtDateChoice c;
    c.date = QDate(month / 100, month % 100, 15);
    c.shitenU_CODE = branch.RecordCount() > 0 ? int(branch.IdxField(1).IntegerValue()) : 0;
    c.includeRetired = true;
    return c;
}

void BM_StocktakeSheet20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const StockAtDateChoice choice = sheetChoice();
    QUBRAlistBox list;
    list.declareColumns(StockAtDateQuery::query().columns());
    // Both sides start from a read file: the first read of the ledger is not what is measured.
    StockAtDateQuery::run(choice);
    int rows = 0;
    for (auto _ : state) {
        const QUBRAresultTable table = StockAtDateQuery::run(choice);
        list.showTable(table);
        rows = table.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

void BM_BareStocktakeSheet20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAstatement statement = benchAsTheEngineRunsIt(StockAtDateQuery::statement(sheetChoice()));
    qint64 rows = benchReadPlainly(statement);
    for (auto _ : state) {
        rows = benchReadPlainly(statement);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// The date confirmed with Return until the sheet is filled, as the user loads it.
void BM_StocktakeCheckWindow20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const int month = benchWholeStockLedger();
    const StockAtDateChoice choice = sheetChoice();
    auto app = benchApplication(month);
    auto* w = new WmotoPcount;
    w->PMshiten1->setValue(choice.shitenU_CODE);
    w->CBincludeRetire->setChecked(choice.includeRetired);
    QEventLoop loop;
    QObject::connect(w, &WmotoPcount::doneLoadData, &loop, &QEventLoop::quit);
    bool late = false;
    const auto load = [&] {
        w->EFtargetDate->setText(choice.date.toString(QStringLiteral("yyyy/MM/dd")));
        benchPressKey(w->EFtargetDate, Qt::Key_Return, QStringLiteral("\r"));
        if (w->loading()) late = !benchRunLoop(loop);
    };
    // Both sides start from a read file: the first read of the ledger is not what is measured.
    load();
    for (auto _ : state) {
        load();
        if (late) break;
    }
    const int rows = w->LBlist->ListCount();
    const bool final = rows > 0 && w->LBlist->Cell(0, LBlistMotoPcount::kStock) != LedgerFreshness::kRecalculating;
    state.counters["rows"] = rows;
    delete w;
    if (late) return state.SkipWithError("the load did not end");
    if (!final) return state.SkipWithError("the stock is shown as not final");
    if (rows != StockAtDateQuery::run(choice).rowCount()) state.SkipWithError("the rows differ from the query's");
}

void BM_BareStocktakeCheckWindow20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    benchWholeStockLedger();
    const QUBRAstatement statement = benchAsTheEngineRunsIt(StockAtDateQuery::statement(sheetChoice()));
    qint64 rows = benchReadPlainly(statement);
    for (auto _ : state) rows = benchReadPlainly(statement) + benchReadMarkedRows("TBLprod");
    state.counters["rows"] = double(rows);
}

// The product and month with the most sales and purchase lines at the branch.
struct Busiest {
    qint32 prod = 0, ym = 0, branch = 0;
};
Busiest busiest() {
    static Busiest b;
    if (b.prod) return b;
    b.branch = sheetChoice().shitenU_CODE;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select m.prodU_CODE,substr(h.date1,1,7),count(*) n from TBLmeisai m join TBLhead h on "
            "m.U_U_CODE=h.U_CODE where h.X_shitenU_CODE=? and (h.Dcat=4 or h.Dcat=6) and "
            "m.prodU_CODE>0 group by m.prodU_CODE,substr(h.date1,1,7) order by n desc limit 1"),
        {b.branch});
    if (rs.RecordCount() > 0) {
        b.prod = qint32(rs.IdxField(1).IntegerValue());
        const QString month = rs.IdxField(2).StringValue();
        b.ym = month.left(4).toInt() * 100 + month.mid(5, 2).toInt();
    }
    return b;
}

void BM_ProdLedgerRefresh(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    benchStockLedger();
    const Busiest b = busiest();
    QUBRAlistBox list;
    list.declareColumns(ProdMovementQuery::query().columns());
    int rows = 0;
    for (auto _ : state) {
        const QUBRAresultTable lines = ProdMovementQuery::run(b.prod, b.ym, b.branch);
        list.showTable(lines);
        const auto figures = StockMonthList::month(b.prod, b.branch, b.ym);
        benchmark::DoNotOptimize(figures);
        rows = lines.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_BareProdLedgerSelects(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    benchStockLedger();
    const Busiest b = busiest();
    const QUBRAstatement lines = benchAsTheEngineRunsIt(ProdMovementQuery::statement(b.prod, b.ym, b.branch));
    const QUBRAstatement month{
        QStringLiteral(
            "select U_CODE,targetYM,beforeCount,FLGbeforeRepair,beforeRepair,inNo,outNo,total from "
            "TBLmotoP where prodU_CODE=? and shitenU_CODE=? and targetYM<=? order by targetYM desc,"
            "U_CODE limit 1"),
        {b.prod, b.branch, b.ym}};
    qint64 rows = 0;
    for (auto _ : state) {
        rows = benchReadPlainly(lines);
        benchmark::DoNotOptimize(benchReadPlainly(month));
    }
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_StocktakeSheet20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStocktakeSheet20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StocktakeCheckWindow20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStocktakeCheckWindow20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdLedgerRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProdLedgerSelects)->Unit(benchmark::kMillisecond);
