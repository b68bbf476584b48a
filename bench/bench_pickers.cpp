// The look-ups by a typed word: the product search over 50,000 products and the
// customer search over 20,000 partners, each against the bare query that returns the
// same rows (a literal pattern, no escaping, plain reading of the same columns).
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "data/MSTcust.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "masters/CustLookupQuery.h"
#include "masters/ProdLookupQuery.h"

namespace {

constexpr int kProducts = 50000;
constexpr int kCustomers = 20000;
const QString kWord = QStringLiteral("ぼると");  // about one product in ten, one partner in ten

// A fresh company with the products and partners; each benchmark opens its own.
void company() {
    benchOpenLocalCompany();
    MSTprod prod;
    prod.checkTable();
    MSTcust cust;
    cust.checkTable();
    MSTprice price;
    price.checkTable();
    QUBRAtransaction tx;
    for (int i = 1; i <= kProducts; ++i) {
        const QString name = (i % 10 == 0 ? QStringLiteral("ボルト") : QStringLiteral("ナット")) +
                             QStringLiteral(" M%1 商品%2").arg(i % 20).arg(i);
        const QString num = QString::number(i).rightJustified(6, u'0');
        benchRequire(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "insert into TBLprod (name,yomikana,Uprice1,Uprice2,Sprice,FLGretire,X_longProdNum,"
                "X_searchStr) values(?,?,?,?,?,?,?,?)"),
            {name, name, 1000.0 + i, 900.0 + i, 500.5, i % 97 == 0, num,
             QUBRAmakeSearchStr(name + u'/' + num)}));
    }
    for (int i = 1; i <= kCustomers; ++i) {
        const QString name =
            (i % 10 == 0 ? QStringLiteral("ボルト商会") : QStringLiteral("山田商事")) + QString::number(i);
        const QString num = QString::number(i).rightJustified(6, u'0');
        benchRequire(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "insert into TBLcust (name,yomikana,add1,add2,addTel,URflag,SHflag,X_number,X_searchStr) "
                "values(?,?,?,?,?,?,?,?,?)"),
            {name, name, QStringLiteral("東京都 千代田区"), QStringLiteral("1-2-3"),
             QStringLiteral("03-1234-5678"), true, i % 3 == 0, num, QUBRAmakeSearchStr(name + u'/' + num)}));
    }
    benchRequire(tx.commit());
}

void BM_ProductSearchWord50k(benchmark::State& state) {
    company();
    qint64 rows = 0;
    for (auto _ : state) {
        const QUBRAresultTable table = ProdLookupQuery::run(kWord, 0);
        rows = table.rowCount();
        benchmark::DoNotOptimize(table.rows().data());
    }
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

void BM_BareProductSearch50k(benchmark::State& state) {
    company();
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.exec(QStringLiteral(
                   "select U_CODE,name,Uprice1,Uprice2,Sprice,FLGretire from TBLprod where (X_searchStr "
                   "like '%") +
               QUBRAmakeSearchStr(kWord) +
               QStringLiteral("%') order by FLGretire,X_longProdNum,yomikana,name,U_CODE"));
        QVector<QStringList> cells;
        while (q.next())
            cells.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString()});
        rows = cells.size();
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

void BM_CustomerSearchWord20k(benchmark::State& state) {
    company();
    qint64 rows = 0;
    for (auto _ : state) {
        const QUBRAresultTable table = CustLookupQuery::run(kWord, 1);
        rows = table.rowCount();
        benchmark::DoNotOptimize(table.rows().data());
    }
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

void BM_BareCustomerSearch20k(benchmark::State& state) {
    company();
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        // The flag's literal as the library writes it on this engine.
        const bool server = !QUBRAdbConnection().driverName().contains(QLatin1String("SQLITE"));
        q.exec(QStringLiteral("select U_CODE,name,add1,add2,addTel from TBLcust where (URflag=") +
               (server ? QStringLiteral("true") : QStringLiteral("'true'")) +
               QStringLiteral(") and (X_searchStr like '%") + QUBRAmakeSearchStr(kWord) +
               QStringLiteral("%') order by yomikana,name,X_number"));
        QVector<QStringList> cells;
        while (q.next())
            cells.append({q.value(0).toString(), q.value(1).toString(),
                          q.value(2).toString() + q.value(3).toString(), q.value(4).toString()});
        rows = cells.size();
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

}  // namespace

BENCHMARK(BM_ProductSearchWord50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProductSearch50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerSearchWord20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCustomerSearch20k)->Unit(benchmark::kMillisecond);
