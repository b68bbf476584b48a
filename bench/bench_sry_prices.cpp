// The SRY edition's process price tables on the generated company's products: the list of
// every price (10,000 rows) against the bare read of its one joined select, and a product
// change on the price definition window against the bare reads of what it shows. The
// tables are made for the run and dropped after it, so the company stays as generated.
#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "bench/BenchSupport.h"
#include "controls/EFprod.h"
#include "data/MSTtableRegistry.h"
#include "editions/LBsryPrice.h"
#include "editions/LBsryPriceAll.h"
#include "editions/SryPriceAllQuery.h"
#include "editions/WsryPrice.h"
#include "lib/QUBRAdb.h"
#include "testsupport/TestAppContext.h"

namespace {

const char* const kTables[] = {"TBLsryCondition", "TBLsryProcessName", "TBLsryPrice"};

// The price tables of `products` of the company's products (the lowest codes): per
// product `perGroup` conditions in each of the three groups and `processes` processes
// tied to the first condition of each, each priced at `diameters` blade diameters.
class SryPrices {
public:
    SryPrices(int products, int perGroup, int processes, int diameters) {
        drop();
        app_->MSTsryCondition->checkTable();
        app_->MSTsryProcessName->checkTable();
        app_->MSTsryPrice->checkTable();
        QSqlDatabase db = QUBRAdbConnection();
        QSqlQuery codes(db);
        codes.exec(QStringLiteral("select U_CODE,name from TBLprod order by U_CODE limit %1").arg(products));
        while (codes.next()) products_.append({codes.value(0).toInt(), codes.value(1).toString()});
        const QString stamp = QStringLiteral("2026-01-01 00:00:00");
        db.transaction();
        QSqlQuery condition = benchPreparedInsert(
            db, "TBLsryCondition", {"prodU_CODE", "conditionNo", "no", "name", "DATEcreate", "DATEmodify"});
        QSqlQuery process =
            benchPreparedInsert(db, "TBLsryProcessName",
                                {"prodU_CODE", "condition1U_CODE", "condition2U_CODE", "condition3U_CODE",
                                 "no", "name", "DATEcreate", "DATEmodify"});
        QSqlQuery price = benchPreparedInsert(
            db, "TBLsryPrice",
            {"processNameU_CODE", "prodU_CODE", "hakei", "price", "DATEcreate", "DATEmodify"});
        const auto run = [](QSqlQuery& q, const QVariantList& values) {
            for (const QVariant& v : values) q.addBindValue(v);
            if (!q.exec()) qFatal("benchmark set-up failed: %s", qPrintable(q.lastError().text()));
            return q.lastInsertId().toInt();
        };
        for (const Product& p : products_) {
            qint32 first[3] = {};
            for (int g = 1; g <= 3; ++g)
                for (int n = perGroup; n >= 1; --n) {
                    const qint32 key = run(
                        condition, {p.code, g, n, QStringLiteral("条件%1-%2").arg(g).arg(n), stamp, stamp});
                    if (n == 1) first[g - 1] = key;
                }
            for (int n = 1; n <= processes; ++n) {
                const qint32 key = run(process, {p.code, first[0], first[1], first[2], n,
                                                 QStringLiteral("工事%1").arg(n), stamp, stamp});
                for (int d = 0; d < diameters; ++d)
                    run(price, {key, p.code, 10.0 + d * 2.5, 1000.0 + n * 10 + d, stamp, stamp});
            }
        }
        db.commit();
    }
    ~SryPrices() { drop(); }

    struct Product {
        qint32 code;
        QString name;
    };
    const QVector<Product>& products() const { return products_; }

private:
    static void drop() {
        for (const char* t : kTables)
            QSqlQuery(QUBRAdbConnection()).exec(QStringLiteral("drop table if exists ") + QLatin1String(t));
    }

    MSTprocessPriceTablesScope on_{true};
    std::unique_ptr<TestAppContext> app_ = std::make_unique<TestAppContext>();
    QVector<Product> products_;
};

// 100 products of 5 processes at 20 diameters.
std::unique_ptr<SryPrices> tenThousandPrices() {
    return std::make_unique<SryPrices>(100, 1, 5, 20);
}

void BM_SryAllPricesList10k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const auto prices = tenThousandPrices();
    LBsryPriceAll list;
    list.resize(640, 468);
    for (auto _ : state) list.loadData();
    state.counters["rows"] = double(list.ListCount());
}

void BM_BareSryAllPrices10k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const auto prices = tenThousandPrices();
    const QUBRAstatement statement = benchAsTheEngineRunsIt(SryPriceAllQuery::statement());
    qint64 rows = 0;
    for (auto _ : state) rows = benchReadPlainly(statement);
    state.counters["rows"] = double(rows);
}

// Two products, each with 5 conditions a group and 30 processes at 50 diameters: a change
// lists the conditions, fills six popups, lists the processes and lays out the price grid.
std::unique_ptr<SryPrices> twoProducts() {
    return std::make_unique<SryPrices>(2, 5, 30, 50);
}

void BM_SryProductChange(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const auto prices = twoProducts();
    WsryPrice* w = WsryPrice::open();
    int i = 0;
    for (auto _ : state) {
        const SryPrices::Product& p = prices->products()[i++ % 2];
        w->EFprod1()->setProdData(p.code, p.name);
    }
    state.counters["rows"] = double(w->LBlist3()->ListCount());
    delete w;
}

// What a product change reads: the condition list, each group's conditions for the two
// pages' popups, the processes for the process list and for the grid, and their prices.
void BM_BareSryProductChange(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const auto prices = twoProducts();
    QSqlQuery first(QUBRAdbConnection());
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const qint32 product = prices->products()[i++ % 2].code;
        benchReadPlainly(
            {QStringLiteral("select * from TBLsryCondition where prodU_CODE=? order by conditionNo,no"),
             {product}});
        QVariantList firsts;
        for (int page = 0; page < 2; ++page)
            for (int g = 1; g <= 3; ++g) {
                first.prepare(QStringLiteral(
                    "select * from TBLsryCondition where prodU_CODE=? and conditionNo=? order by no,U_CODE"));
                first.addBindValue(product);
                first.addBindValue(g);
                first.exec();
                QVariant code = 0;
                for (bool top = true; first.next(); top = false)
                    if (top) code = first.value(QStringLiteral("U_CODE"));
                if (page == 0) firsts << code;
            }
        const QUBRAstatement processes{
            QStringLiteral("select * from TBLsryProcessName where prodU_CODE=? and condition1U_CODE=? and "
                           "condition2U_CODE=? and condition3U_CODE=? order by no"),
            QVariantList{product} + firsts};
        benchReadPlainly(processes);
        QSqlQuery keys(QUBRAdbConnection());
        keys.prepare(processes.sql);
        for (const QVariant& v : processes.values) keys.addBindValue(v);
        keys.exec();
        QString filter;
        QVariantList codes;
        while (keys.next()) {
            filter += (filter.isEmpty() ? QString() : QStringLiteral(" or ")) +
                      QStringLiteral("processNameU_CODE=?");
            codes << keys.value(QStringLiteral("U_CODE"));
        }
        rows = benchReadPlainly(
            {QStringLiteral("select U_CODE,processNameU_CODE,hakei,price from TBLsryPrice where (") + filter +
                 QStringLiteral(") order by hakei,U_CODE"),
             codes});
    }
    state.counters["prices"] = double(rows);
}

}  // namespace

BENCHMARK(BM_SryAllPricesList10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSryAllPrices10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SryProductChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSryProductChange)->Unit(benchmark::kMillisecond);
