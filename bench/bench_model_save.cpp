// Saving a new model number of 20 colours on the generated company (every branch's opening
// stock of each), as the HDMR edition's editor saves it in one unit, against the bare
// statements of the same save in one transaction.
#include <benchmark/benchmark.h>

#include <QSqlQuery>

#include "bench/BenchSupport.h"
#include "editions/HDMRmodelStore.h"
#include "lib/QUBRAdb.h"

namespace {

// Times saving one model of twenty variants through the store and, for comparison, through
// hand-written SQL. Both runs take their variants from newVariants and their category from
// firstBrand, and save under the same model number. removeModel runs before the loop and, with the
// timer paused, after each iteration, so every save starts with no products under that number. The
// company has to be open before the helpers are called, since they read from the database.
const QString kModel = QStringLiteral("BENCH-MODEL-20");
constexpr int kVariants = 20;

// Takes the category with the lowest number from 1 to 99, the lower key deciding a tie, or returns
// 0 if there is none. IdxField counts columns from 1.
qint32 firstBrand() {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE from TBLcatProd where no>0 and no<100 order by no,U_CODE limit 1"));
    return rs.RecordCount() > 0 ? qint32(rs.IdxField(1).IntegerValue()) : 0;
}

QVector<HDMRvariant> newVariants() {
    // Read once and copied into each variant below, so all twenty cover the same branches.
    const QVector<ProdOpeningStock> branches = ProdMasterStore::openingStock(0);
    QVector<HDMRvariant> out;
    for (int i = 0; i < kVariants; ++i) {
        HDMRvariant v;
        // Codes run from -1 to -20, which keeps the variants distinct while none has a stored key.
        v.code = -(i + 1);
        v.name = QStringLiteral("色%1").arg(i + 1);
        v.Uprice1 = 3000;
        v.Uprice2 = 2400;
        v.Sprice = 1200;
        v.stock = branches;
        // Changes this variant's own copy of the list: the first variant has 1 in each branch, the
        // twentieth has 20.
        for (ProdOpeningStock& s : v.stock) s.count = i + 1;
        out.append(v);
    }
    return out;
}

// What one run of either side left: the model's products and their opening stock.
void removeModel() {
    // The stock rows go first because they are found through the products' model number. With the
    // products already deleted the subquery would match nothing and the stock rows would stay
    // behind.
    benchRequire(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral(
            "delete from TBLmotoPfirst where prodU_CODE in (select U_CODE from TBLprod where kataban=?)"),
        {kModel}));
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where kataban=?"), {kModel}));
}

void BM_ModelSave20(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    // Clears what an interrupted earlier run may have left under this model number.
    removeModel();
    HDMRmodel model;
    model.kataban = kModel;
    model.prodName = QStringLiteral("ベンチシャツ");
    model.yomikana = QStringLiteral("べんちしゃつ");
    model.pictName = QStringLiteral("bench");
    model.pictNo = QStringLiteral("3");
    model.brand = firstBrand();
    const QVector<HDMRvariant> variants = newVariants();
    for (auto _ : state) {
        benchRequire(HDMRmodelStore::save(model, variants));
        state.PauseTiming();
        removeModel();
        state.ResumeTiming();
    }
    // value(0) yields an empty variant if the list is empty, so the counter would then read 0
    // instead of failing.
    state.counters["branches"] = double(variants.value(0).stock.size());
}

void BM_BareModelInsert20(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    removeModel();
    const qint32 brand = firstBrand();
    const QVector<HDMRvariant> variants = newVariants();
    QSqlDatabase db = QUBRAdbConnection();
    const QString now = QStringLiteral("2026-01-01 00:00:00");
    // Flags are bound as a real boolean on the server and as the text "false" otherwise.
    const QVariant no = benchOnServer() ? QVariant(false) : QVariant(QStringLiteral("false"));
    for (auto _ : state) {
        db.transaction();
        // The statements are prepared inside the loop, so preparing them is measured once per
        // save. Each is then executed again for every variant.
        QSqlQuery category(db), numbered(db), product(db), stock(db);
        category.prepare(QStringLiteral("select U_CODE,no from TBLcatProd where U_CODE=?"));
        numbered.prepare(QStringLiteral("select max(NoInPCAT) from TBLprod where PcatU_CODE=?"));
        product.prepare(QStringLiteral(
            "insert into TBLprod(FLGbuai,FLGdaichoDSP,FLGdaichoPRT,FLGjyoudai,FLGsyukka,FLGtanaoroshiDSP,"
            "FLGtanaoroshiPRT,FLGretire,kataban,name,yomikana,shortName,memo,unitU_CODE,NoInPCAT,PcatU_CODE,"
            "PcatU_CODE2,PcatU_CODE3,PcatU_CODE4,ScustU_CODE,Sprice,StaxRise,Uprice1,Uprice2,UtaxRise,"
            "X_longProdNum,X_shortProdNum,X_searchStr,X_updateDate,RKTNflgNotSend,DATEcreate,DATEmodify) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        stock.prepare(QStringLiteral(
            "insert into TBLmotoPfirst(no,shitenU_CODE,prodU_CODE,DATEcreate,DATEmodify) values(?,?,?,?,?)"));
        for (const HDMRvariant& v : variants) {
            category.addBindValue(brand);
            category.exec();
            // The row is fetched and dropped: only the cost of reading it matters here.
            while (category.next()) {
            }
            numbered.addBindValue(brand);
            numbered.exec();
            // max over no rows still returns one row, holding NULL, which toInt turns into 0, so
            // an empty category starts at 1. A highest number of 41 gives 42. The query sees the
            // rows inserted earlier in this transaction, so the variants get consecutive numbers.
            const int next = numbered.next() ? numbered.value(0).toInt() + 1 : 1;
            // Bound by position: these 32 values must stay in the order of the column list in the
            // insert above.
            const QVariantList values = {no,
                                         no,
                                         no,
                                         no,
                                         no,
                                         no,
                                         no,
                                         no,
                                         kModel,
                                         v.name,
                                         QStringLiteral("べんち"),
                                         QStringLiteral("ベンチ"),
                                         QString(),
                                         3,
                                         next,
                                         brand,
                                         0,
                                         0,
                                         0,
                                         0,
                                         v.Sprice,
                                         1,
                                         v.Uprice1,
                                         v.Uprice2,
                                         1,
                                         QStringLiteral("010000000001"),
                                         QStringLiteral("01-00001"),
                                         QStringLiteral("/ベンチ/"),
                                         QStringLiteral("1902-01-01 00:00:00"),
                                         no,
                                         now,
                                         now};
            // After exec, addBindValue starts again at the first placeholder, so the same query
            // serves the next variant.
            for (const QVariant& value : values) product.addBindValue(value);
            product.exec();
            // The stock rows need the product's new key, so the product has to be inserted first
            // and its key read before the query runs again.
            const QVariant key = product.lastInsertId();
            for (const ProdOpeningStock& s : v.stock) {
                for (const QVariant& value : QVariantList{qint64(s.count), s.shitenU_CODE, key, now, now})
                    stock.addBindValue(value);
                stock.exec();
            }
        }
        // The commit falls inside the measured time; only the clean-up after it does not.
        db.commit();
        state.PauseTiming();
        removeModel();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_ModelSave20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareModelInsert20)->Unit(benchmark::kMillisecond);
