// Every accounts and stock ledger of the generated company rebuilt from nothing by
// the background passes, against the set-based statements that give the same monthly
// figures; and the time from saving one slip until both ledgers show it.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

#include <thread>
#include <tuple>
#include <utility>

#include "bench/BenchSupport.h"
#include "data/MSTcust.h"
#include "data/SlipCodes.h"
#include "data/MSTprod.h"
#include "ledger/LedgerPass.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAstatementWatch.h"

namespace {

QVector<qint32> codes(const QString& table) {
    QVector<qint32> out;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from ") + table);
    for (int i = 0; i < rs.RecordCount(); ++i)
        out << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
    return out;
}

// A statement with the slip kinds named in braces written as they are stored.
QString withKinds(QString sql) {
    for (const auto& [name, kind] :
         {std::pair{u"{sale}", SlipKind::Sale}, std::pair{u"{receipt}", SlipKind::Receipt},
          std::pair{u"{purchase}", SlipKind::Purchase}, std::pair{u"{payment}", SlipKind::Payment}})
        sql.replace(QString::fromUtf16(name), QString::number(storedValue(kind)));
    return sql;
}

// A bare statement on the server is bounded by the client library's read time-out, meant
// for a connection's set-up, unless it is in flight as the library's own statements are:
// a grouped statement over every line takes longer than that on a loaded machine.
class Bare {
public:
    Bare() : db_(QUBRAdbConnection()), watch_(db_.driver(), QUBRAserverSession::ofThisThread().mark) {}
    QSqlQuery query() const { return QSqlQuery(db_); }

private:
    QSqlDatabase db_;
    QUBRAstatementWatch::InFlight watch_;
};

qint64 readAll(const QString& sql) {
    const Bare bare;
    QSqlQuery q = bare.query();
    q.setForwardOnly(true);
    q.exec(withKinds(sql));
    qint64 values = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c) values += q.value(c).isValid();
    return values;
}

// Both ledgers emptied as a restore leaves them: on the server truncated (past the
// library, which refuses the word), so the engine does not clear a million deleted rows
// in the background of the timed work.
bool emptyLedgers() {
    for (const char* table : {"TBLmotoK", "TBLmotoP"}) {
        if (!benchOnServer()) {
            benchRequire(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from ") + QLatin1String(table)));
            continue;
        }
        QSqlQuery q(QUBRAdbConnection());
        if (!q.exec(QStringLiteral("truncate table ") + QLatin1String(table))) return false;
    }
    return true;
}

void run(const QString& sql) {
    const Bare bare;
    QSqlQuery q = bare.query();
    if (!q.exec(withKinds(sql))) benchRequire(QUBRAresult::failure(sql, q.lastError().text()));
}

// Every partner and product marked from the beginning.
void markEveryone() {
    for (const char* table : {"TBLcust", "TBLprod"})
        benchRequire(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("update %1 set X_updateDate='1902-01-01 00:00:00',X_updateDateStart=null")
                .arg(QLatin1String(table))));
}

// The two passes side by side, each on its own thread and connection, as the main
// window's timer starts them.
void rebuild() {
    QUBRAresult accounts;
    std::thread other([&] { accounts = LedgerPass(LedgerPass::Side::Accounts).run(); });
    const QUBRAresult stock = LedgerPass(LedgerPass::Side::Stock).run();
    other.join();
    benchRequire(accounts);
    benchRequire(stock);
}

void BM_LedgerRebuildAll(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QVector<qint32> custs = codes(QStringLiteral("TBLcust"));
    const QVector<qint32> prods = codes(QStringLiteral("TBLprod"));
    for (auto _ : state) {
        state.PauseTiming();
        if (!emptyLedgers()) return state.SkipWithError("truncate failed");
        markEveryone();
        state.ResumeTiming();
        rebuild();
    }
    state.counters["partners"] = double(custs.size());
    state.counters["products"] = double(prods.size());
}

// The same monthly sums for every partner and product, made by grouped statements and
// stored in the two ledgers in one unit, as the rebuild stores its rows: per partner and
// month by slip date and by closing date, per product, branch and month. What the
// rebuild adds (carried balances, months without trade, one row for both dates) is left
// out, so this is the least any rebuild of the same ledgers does.
void BM_BareLedgerAggregates(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        state.PauseTiming();
        if (!emptyLedgers()) return state.SkipWithError("truncate failed");
        state.ResumeTiming();
        QUBRAtransaction unit;
        benchRequire(unit.result());
        qint64 values = 0;
        for (const auto& [d, sales, buys] :
             {std::tuple{"date1", "UM", "SM"}, std::tuple{"date2", "UD", "SD"}}) {
            const QString date = QLatin1String(d), u = QLatin1String(sales), b = QLatin1String(buys);
            run(QStringLiteral("insert into TBLmotoK (custU_CODE,targetYM,") + u + QStringLiteral("05sell,") +
                u + QStringLiteral("03income,") + u + QStringLiteral("06tax,") + b +
                QStringLiteral("05buy,") + b + QStringLiteral("03payment,") + b +
                QStringLiteral("06tax) select cust1U_CODE,substr(%1,1,4)*100+substr(%1,6,2),sum(case when "
                               "Dcat={sale} then "
                               "price1 else 0 end),sum(case when Dcat={receipt} then price3 else 0 "
                               "end),sum(case when Dcat={sale} "
                               "and "
                               "taxRise<2 then price2 else 0 end),sum(case when Dcat={purchase} then price1 "
                               "else 0 end),sum(case "
                               "when Dcat={payment} then price3 else 0 end),sum(case when Dcat={purchase} "
                               "and taxRise<2 then price2 else "
                               "0 "
                               "end) from TBLhead where Dcat>={sale} and Dcat<={payment} group by "
                               "cust1U_CODE,substr(%1,1,7)")
                    .arg(date));
            values += readAll(
                QStringLiteral(
                    "select TBLhead.cust1U_CODE,substr(TBLhead.%1,1,7),TBLhead.Dcat,"
                    "sum(TBLmeisai.X_prodPriceForTax) from TBLmeisai join TBLhead on "
                    "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.taxRise=2 and (TBLhead.Dcat={sale} or "
                    "TBLhead.Dcat={purchase}) group by "
                    "TBLhead.cust1U_CODE,substr(TBLhead.%1,1,7),TBLhead.Dcat")
                    .arg(date));
        }
        run(QStringLiteral(
            "insert into TBLmotoP (prodU_CODE,shitenU_CODE,targetYM,inNo,outNo) select TBLmeisai.prodU_CODE,"
            "TBLhead.X_shitenU_CODE,substr(TBLhead.date1,1,4)*100+substr(TBLhead.date1,6,2),sum(case when "
            "TBLhead.Dcat={purchase} then TBLmeisai.prodCount else 0 end),sum(case when TBLhead.Dcat={sale} "
            "then "
            "TBLmeisai.prodCount else 0 end) from TBLmeisai join TBLhead on "
            "TBLmeisai.U_U_CODE=TBLhead.U_CODE "
            "where TBLhead.Dcat={sale} or TBLhead.Dcat={purchase} group by "
            "TBLmeisai.prodU_CODE,TBLhead.X_shitenU_CODE,"
            "substr(TBLhead.date1,1,7)"));
        benchRequire(unit.commit());
        benchmark::DoNotOptimize(values);
    }
    // The company's ledgers whole again for the benchmarks that read them.
    if (!emptyLedgers()) return state.SkipWithError("truncate failed");
    markEveryone();
    rebuild();
}

// One slip's partner and products marked as saving it does, then one pass of each side.
void BM_LedgerOneSlipReflected(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRArecordSet slip = QUBRA_SYS_DBsqlSelect(withKinds(QStringLiteral(
        "select U_CODE,cust1U_CODE,date1 from TBLhead where Dcat={sale} order by date1 desc limit 1")));
    if (slip.RecordCount() < 1) return state.SkipWithError("no sales slip");
    const qint32 head = qint32(slip.IdxField(1).IntegerValue());
    const qint32 cust = qint32(slip.IdxField(2).IntegerValue());
    const QString date = slip.IdxField(3).DateXvalue();
    const QUBRArecordSet lines =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select prodU_CODE from TBLmeisai where U_U_CODE=?"), {head});
    MSTcust custs;
    MSTprod prods;
    for (auto _ : state) {
        benchRequire(custs.LIBsetUpdateDate(cust, date));
        for (int i = 0; i < lines.RecordCount(); ++i)
            benchRequire(prods.LIBsetUpdateDate(
                qint32(QUBRAfield(lines.row(i)[0], lines.localFile()).IntegerValue()), date));
        benchRequire(LedgerPass(LedgerPass::Side::Accounts).run());
        benchRequire(LedgerPass(LedgerPass::Side::Stock).run());
    }
}

}  // namespace

BENCHMARK(BM_LedgerRebuildAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareLedgerAggregates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerOneSlipReflected)->Unit(benchmark::kMillisecond);
