// The HDMR marketplace over the generated company, every product in a directory category
// and in stock: the preparation against its bare grouped reads and one transaction of
// updates, and the eight upload files against a bare select streaming the same rows.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "testsupport/TestAppContext.h"
#include "bench/BenchSupport.h"
#include "editions/HDMRmakeDataRAKUTEN.h"
#include "editions/HDMRputDataRAKUTEN.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"

namespace {

// The application's table objects, with the settings row, on a company whose products
// all go to the marketplace; the clock in the ledger's latest month.
std::unique_ptr<TestAppContext> marketplace() {
    auto app = std::make_unique<TestAppContext>();
    const int month = benchStockLedger();
    QUBRAsetClock(QDateTime(QDate(month / 100, month % 100, 15), QTime(10, 0)));
    // Every product in stock that month, at the first branch.
    benchRequire(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral(
            "insert into TBLmotoP(prodU_CODE,targetYM,shitenU_CODE,total,DATEcreate,DATEmodify) select "
            "U_CODE,?,(select min(U_CODE) from TBLshiten),1,?,? from TBLprod where U_CODE not in (select "
            "prodU_CODE from TBLmotoP where targetYM=? and total>0)"),
        {month, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-01-01 00:00:00"), month}));
    benchRequire(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLprod set X_updateDate='1900-01-01 00:00:00',"
                                              "PcatU_CODE3=1 where not(PcatU_CODE3=1)")));
    benchRequire(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("update TBLdefParam set RKTNdateLastSend='1900-01-01 00:00:00' where U_CODE=1")));
    app->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    return app;
}

QString monthKeyText() {
    const QDate d = QUBRAtoday();
    return QString::number(d.year() * 100 + d.month());
}

void BM_MarketplacePreparation20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    auto app = marketplace();
    for (auto _ : state) benchRequire(HDMRmakeDataRAKUTEN::run());
    state.counters["offered"] =
        double(benchReadPlainly({QStringLiteral("select U_CODE from TBLprod where not(RKTNkataban='')")}));
    QUBRAsetClock(QDateTime());
}

// What the preparation cannot do without: knowing the stock it offers by is final (the
// idle ledger pass's scan of the slip dates and its look for marked products, nothing to
// rebuild here), its two reads, and one update per product in one transaction.
void BM_BarePreparation20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    auto app = marketplace();
    QSqlDatabase db = QUBRAdbConnection();
    for (auto _ : state) {
        benchReadPlainly({QStringLiteral(
            "select U_CODE,date1,date2,date3,cust1U_CODE,Dcat from TBLhead where not(length(date1)=19) or "
            "not(length(date2)=19) or not(length(date3)=19)")});
        benchReadPlainly({QStringLiteral(
            "select U_CODE,X_updateDate from TBLprod where X_updateDate>'1900-01-01 00:00:00'")});
        benchReadPlainly({QStringLiteral("select prodU_CODE,sum(total) from TBLmotoP where targetYM=") +
                          monthKeyText() + QStringLiteral(" group by prodU_CODE")});
        QSqlQuery codes(db);
        codes.exec(
            QStringLiteral("select TBLprod.U_CODE,kataban,TBLprod.name,Uprice1,Uprice2,TBLcatProd.name from "
                           "TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE order by "
                           "TBLprod.PcatU_CODE,kataban,TBLprod.U_CODE"));
        QList<qint64> all;
        while (codes.next()) all << codes.value(0).toLongLong();
        db.transaction();
        QSqlQuery write(db);
        write.prepare(QStringLiteral(
            "update TBLprod set RKTNkataban=?,RKTNcategoryAuto=?,DATEmodify=? where U_CODE=?"));
        for (qint64 code : all) {
            write.addBindValue(QStringLiteral("k-1"));
            write.addBindValue(QStringLiteral("a\u00A5b\u00A5c"));
            write.addBindValue(QStringLiteral("2026-01-01 00:00:00"));
            write.addBindValue(code);
            write.exec();
        }
        db.commit();
    }
    QUBRAsetClock(QDateTime());
}

void BM_MarketplaceFiles20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    auto app = marketplace();
    benchRequire(HDMRmakeDataRAKUTEN::run());
    // Every offered product its own item, its path its one display category.
    benchRequire(QUBRA_SYS_DBsqlExecute(
        benchOnServer()
            ? QStringLiteral("update TBLprod set RKTNitemCat=concat(RKTNcategoryAuto,char(13)) where "
                             "not(RKTNkataban='')")
            : QStringLiteral("update TBLprod set RKTNitemCat=RKTNcategoryAuto||char(13) where "
                             "not(RKTNkataban='')")));
    QTemporaryDir dir;
    for (auto _ : state) benchRequire(HDMRputDataRAKUTEN::run(dir.path()));
    QUBRAsetClock(QDateTime());
}

// The rows the export reads, streamed by bare selects into a file: the products the upload
// concerns, this month's stock and the categories.
void BM_BareMarketplaceFiles20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    auto app = marketplace();
    benchRequire(HDMRmakeDataRAKUTEN::run());
    QTemporaryDir dir;
    for (auto _ : state) {
        QFile file(dir.filePath(QStringLiteral("rows.txt")));
        if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no file");
        benchStreamRows(
            QStringLiteral("select U_CODE,RKTNkataban,RKTNitemCat,RKTNkatabanBefore,RKTNitemCatBefore,name,"
                           "memo,Uprice1,Uprice2,PcatU_CODE,PcatU_CODE3 from TBLprod where "
                           "not(RKTNkataban='') or not(RKTNitemCat='') or not(RKTNitemCatBefore='') "
                           "order by PcatU_CODE,kataban,U_CODE"),
            file);
        benchStreamRows(QStringLiteral("select prodU_CODE,sum(total) from TBLmotoP where targetYM=") +
                            monthKeyText() + QStringLiteral(" group by prodU_CODE"),
                        file);
        benchStreamRows(QStringLiteral("select U_CODE,name from TBLcatProd"), file);
    }
    QUBRAsetClock(QDateTime());
}

}  // namespace

BENCHMARK(BM_MarketplacePreparation20k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BarePreparation20k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarketplaceFiles20k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareMarketplaceFiles20k)->Unit(benchmark::kMillisecond)->Iterations(3);
