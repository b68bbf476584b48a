// The product master windows' loads on the generated company, against bare queries of
// the same rows: the product list with every product (count and rows, as the list
// window opens), and the product grid editor filtered to one category of about a
// tenth of the products (its product grid and its stock grid at the first branch).
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QWidget>

#include "bench/BenchSupport.h"
#include "lib/QUBRAdb.h"
#include "masters/LBprodMaster.h"
#include "masters/LBprodMasterListEdit.h"
#include "masters/LBprodMasterListEditZAIKO.h"

namespace {

// Forward-only has to be set before exec; it spares the driver from caching rows already passed.
// The returned figure lets callers add up what was read and keep it from being optimised away.
qint64 bareRead(const QString& sql) {
    QSqlQuery q(QUBRAdbConnection());
    q.setForwardOnly(true);
    q.exec(sql);
    return benchReadAll(q);
}

// The category whose product count is nearest a tenth of all products, and the first branch.
struct Filter {
    // Zero means that no category has been chosen yet, which is what gridFilter tests before it
    // reuses its result.
    int category = 0;
    int branch = 0;
    // Product count of the chosen category, reported as the row counter of the bare grid
    // benchmark.
    qint64 rows = 0;
};
// The choice is kept in a static, so both grid benchmarks filter by the same category and later
// calls run no queries.
Filter gridFilter() {
    static Filter f;
    if (f.category > 0) return f;
    const qint64 all =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLprod")).IdxField(1).IntegerValue();
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select PcatU_CODE,count(*) from TBLprod group by PcatU_CODE"));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const qint64 n = rs.row(i)[1].toLongLong();
        // The first row is taken whatever its size, then a strictly nearer one replaces it, so a
        // tie keeps the earlier. With 1000 products the target is 100: counts of 60, 130 and 90
        // lie 40, 30 and 10 away, and the third wins.
        if (f.category == 0 || std::abs(n - all / 10) < std::abs(f.rows - all / 10)) {
            f.category = int(rs.row(i)[0].toLongLong());
            f.rows = n;
        }
    }
    // IdxField counts columns from 1, unlike the row(i)[0] access above. The order by decides
    // which branch is first, with U_CODE settling equal numbers.
    f.branch = int(QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLshiten order by no,U_CODE"))
                       .IdxField(1)
                       .IntegerValue());
    return f;
}

void BM_ProdListOpen(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    QWidget host;
    // The host widget is the parent and deletes the list when the function ends, so there is no
    // delete here. One list is loaded again in every pass, so its construction is not timed.
    auto* list = new LBprodMaster(&host);
    list->resize(730, 387);
    for (auto _ : state) {
        list->loadData(QString());
        benchmark::DoNotOptimize(list->ListCount());
    }
    state.counters["rows"] = double(list->ListCount());
}

void BM_BareProdList(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        qint64 values = bareRead(QStringLiteral("select count(*) from TBLprod"));
        // The left joins keep products whose category or partner matches nothing; inner joins
        // would drop them and read fewer rows than there are products.
        values += bareRead(QStringLiteral(
            "select TBLprod.U_CODE,TBLcatProd.name,TBLprod.X_shortProdNum,TBLprod.kataban,TBLprod.name,"
            "TBLprod.Uprice1,TBLprod.Uprice2,TBLprod.Sprice,TBLcust.name,TBLprod.FLGretire,TBLcatProd.U_CODE,"
            "TBLcust.U_CODE from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE left "
            "join "
            "TBLcust on TBLprod.ScustU_CODE=TBLcust.U_CODE order by "
            "TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.yomikana,TBLprod.U_CODE"));
        benchmark::DoNotOptimize(values);
    }
}

void BM_ProdGridOpen(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // Called ahead of the loop so that the queries choosing the category stay out of the time.
    const Filter f = gridFilter();
    QWidget host;
    auto* grid = new LBprodMasterListEdit(&host);
    auto* stock = new LBprodMasterListEditZAIKO(&host);
    for (auto _ : state) {
        grid->loadData(f.category, QString());
        stock->loadData(f.category, QString(), f.branch);
        benchmark::DoNotOptimize(grid->ListCount() + stock->ListCount());
    }
    // Only the product grid's rows are counted here, although the time covers both grids.
    state.counters["rows"] = double(grid->ListCount());
    state.counters["products"] = double(grid->prodTotalCount);
}

void BM_BareProdGrid(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const Filter f = gridFilter();
    // The ninth column is a placeholder, filled with the one column in which the two selects
    // differ.
    const QString columns = QStringLiteral(
        "TBLprod.U_CODE,TBLcatProd.name,TBLprod.NoInPCAT,TBLprod.kataban,TBLprod.name,TBLprod.Uprice1,"
        "TBLprod.Uprice2,TBLprod.Sprice,%1,TBLprod.shortName,TBLprod.FLGretire,TBLprod.memo,TBLprod.PcatU_"
        "CODE");
    // This tail starts with the where clause, so it must come after all joins. It ends inside the
    // order by list, which lets the second select append one more sort key to it.
    const QString order =
        QStringLiteral(
            " where TBLprod.PcatU_CODE=%1 order by TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.yomikana,"
            "TBLprod.U_CODE")
            .arg(f.category);
    for (auto _ : state) {
        qint64 values = bareRead(QStringLiteral("select count(U_CODE) from TBLprod"));
        values += bareRead(
            QStringLiteral("select ") + columns.arg(QStringLiteral("TBLprod.ZAIKOstartNum")) +
            QStringLiteral(" from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE") +
            order);
        // The branch is tested in the join condition and not in the where clause, so products
        // without a TBLmotoPfirst row for that branch still appear, with a null in that column.
        values += bareRead(
            QStringLiteral("select ") + columns.arg(QStringLiteral("TBLmotoPfirst.no")) +
            QStringLiteral(" from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE"
                           " left join TBLmotoPfirst on TBLprod.U_CODE=TBLmotoPfirst.prodU_CODE and "
                           "TBLmotoPfirst.shitenU_CODE=%1")
                .arg(f.branch) +
            order + QStringLiteral(",TBLmotoPfirst.U_CODE"));
        benchmark::DoNotOptimize(values);
    }
    // Taken from the count made when the category was chosen, not from the rows read in the loop.
    state.counters["rows"] = double(f.rows);
}

}  // namespace

BENCHMARK(BM_ProdListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProdList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdGridOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProdGrid)->Unit(benchmark::kMillisecond);
