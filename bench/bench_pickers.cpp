// The look-ups by a typed word, as their lists load them (statement, rows read into the
// result table, the list filled): the product search over 50,000 products, without and
// with a customer's own prices, and the customer search over 20,000 partners, each
// against the bare query that returns the same rows (a literal pattern, no escaping,
// plain reading of the same columns).
#include <benchmark/benchmark.h>

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "data/MSTcust.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "controls/LBcustSearch.h"
#include "controls/LBprodSearch.h"

namespace {

constexpr int kProducts = 50000;
constexpr int kCustomers = 20000;
const QString kWord = QStringLiteral("ぼると");  // about one product in ten, one partner in ten

// A fresh company with the products and partners, made once by bulk inserts and shared
// by the benchmarks of this file, which only read it.
void company() {
    static const int owner = 0;
    if (benchReuseLocalCompany(&owner)) return;
    MSTprod prod;
    prod.checkTable();
    MSTcust cust;
    cust.checkTable();
    MSTprice price;
    price.checkTable();
    QUBRAtransaction tx;
    {
        QUBRAbulkInsert products(
            QStringLiteral("TBLprod"),
            {QStringLiteral("name"), QStringLiteral("yomikana"), QStringLiteral("Uprice1"),
             QStringLiteral("Uprice2"), QStringLiteral("Sprice"), QStringLiteral("FLGretire"),
             QStringLiteral("X_longProdNum"), QStringLiteral("X_searchStr")});
        for (int i = 1; i <= kProducts; ++i) {
            const QString name = (i % 10 == 0 ? QStringLiteral("ボルト") : QStringLiteral("ナット")) +
                                 QStringLiteral(" M%1 商品%2").arg(i % 20).arg(i);
            const QString num = QString::number(i).rightJustified(6, u'0');
            products.add({name, name, 1000.0 + i, 900.0 + i, 500.5, i % 97 == 0, num,
                          QUBRAmakeSearchStr(name + u'/' + num)});
        }
        products.flush();
        benchRequire(products.result());
        QUBRAbulkInsert partners(
            QStringLiteral("TBLcust"),
            {QStringLiteral("name"), QStringLiteral("yomikana"), QStringLiteral("add1"),
             QStringLiteral("add2"), QStringLiteral("addTel"), QStringLiteral("URflag"),
             QStringLiteral("SHflag"), QStringLiteral("X_number"), QStringLiteral("X_searchStr")});
        for (int i = 1; i <= kCustomers; ++i) {
            const QString name = (i % 10 == 0 ? QStringLiteral("ボルト商会") : QStringLiteral("山田商事")) +
                                 QString::number(i);
            const QString num = QString::number(i).rightJustified(6, u'0');
            partners.add({name, name, QStringLiteral("東京都 千代田区"), QStringLiteral("1-2-3"),
                          QStringLiteral("03-1234-5678"), true, i % 3 == 0, num,
                          QUBRAmakeSearchStr(name + u'/' + num)});
        }
        partners.flush();
        benchRequire(partners.result());
        // Own prices of every fifth product for the first customer, and of others for the rest.
        QUBRAbulkInsert prices(QStringLiteral("TBLprice"),
                               {QStringLiteral("price"), QStringLiteral("U_CODEc"), QStringLiteral("U_CODEp"),
                                QStringLiteral("DATEmodify")});
        for (int i = 1; i <= kProducts / 5 * 4; ++i)
            prices.add({800.0 + i, i % 4 == 0 ? 1 : 2 + i % (kCustomers - 1), (i * 5) % kProducts + 1,
                        QStringLiteral("2025-01-01 00:00:00")});
        prices.flush();
        benchRequire(prices.result());
    }
    benchCommitFill(tx, {QStringLiteral("TBLprod"), QStringLiteral("TBLcust"), QStringLiteral("TBLprice")});
}

// The product look-up's list for a customer (0: none).
void productSearch(benchmark::State& state, int customer) {
    company();
    LBprodSearch list;
    qint64 rows = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.loadData(kWord, customer));
        rows = list.ListCount();
    }
    state.counters["rows"] = double(rows);
}

// The same rows read plainly; with a customer (not 0), also that customer's own-price
// rows, the first (newest) of each product matched to it as a plain map.
void bareProductSearch(benchmark::State& state, int customer) {
    company();
    qint64 rows = 0;
    for (auto _ : state) {
        QHash<qint64, double> own;
        if (customer != 0) {
            QSqlQuery p(QUBRAdbConnection());
            p.setForwardOnly(true);
            p.exec(QStringLiteral("select U_CODEp,price from TBLprice where (U_CODEc=") +
                   QString::number(customer) +
                   QStringLiteral(") order by U_CODEp desc,DATEmodify desc,U_CODE desc"));
            while (p.next())
                if (!own.contains(p.value(0).toLongLong()))
                    own.insert(p.value(0).toLongLong(), p.value(1).toDouble());
        }
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select U_CODE,name,Uprice1,Uprice2,Sprice,FLGretire from TBLprod where "
                              "(X_searchStr like '%") +
               QUBRAmakeSearchStr(kWord) +
               QStringLiteral("%') order by FLGretire,X_longProdNum,yomikana,name,U_CODE"));
        QVector<QStringList> cells;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c <= 4; ++c) row << q.value(c).toString();
            if (customer != 0) {
                const auto found = own.constFind(q.value(0).toLongLong());
                row << (found == own.cend() ? QString() : QString::number(*found));
            }
            cells.append(row);
        }
        rows = cells.size();
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["rows"] = double(rows);
}

void BM_ProductSearchWord50k(benchmark::State& state) {
    productSearch(state, 0);
}

void BM_BareProductSearch50k(benchmark::State& state) {
    bareProductSearch(state, 0);
}

// The first customer's own prices, read once and matched to the products found.
void BM_ProductSearchOwnPrices50k(benchmark::State& state) {
    productSearch(state, 1);
}

void BM_BareProductSearchOwnPrices50k(benchmark::State& state) {
    bareProductSearch(state, 1);
}

void BM_CustomerSearchWord20k(benchmark::State& state) {
    company();
    LBcustSearch list;
    qint64 rows = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.loadData(kWord, 1));
        rows = list.ListCount();
    }
    state.counters["rows"] = double(rows);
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
}

}  // namespace

BENCHMARK(BM_ProductSearchWord50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProductSearch50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductSearchOwnPrices50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProductSearchOwnPrices50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerSearchWord20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCustomerSearch20k)->Unit(benchmark::kMillisecond);
