// Migrating a populated company from schema version 40 to 78 (20,000 products,
// 20,000 slips with 200,000 lines, 2,000 customers, 20,000 stock ledger rows),
// against creating a new database and inserting the same rows.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BenchSupport.h"
#include "data/MSTschemaSetUp.h"
#include "data/tests/OldSchema.h"
#include "lib/QUBRAdb.h"

namespace {

constexpr int kProducts = 20000;
constexpr int kSlips = 20000;
constexpr int kLinesPerSlip = 10;
constexpr int kCustomers = 2000;

// The rows of the company, in columns that a version-40 database already has.
void insertRows() {
    QUBRAtransaction tx;
    const QString stamp = QStringLiteral("2024-04-01 12:34:56");
    QUBRApreparedStatement cust(QStringLiteral(
        "insert into TBLcust(DATEcreate,DATEmodify,name,shitenU_CODE,URflgSellTEIKA) values(?,?,?,?,?)"));
    for (int i = 1; i <= kCustomers; ++i)
        benchRequire(cust.exec({stamp, stamp, QStringLiteral("得意先%1").arg(i), i % 3, i % 4 == 0}));
    QUBRApreparedStatement prod(
        QStringLiteral("insert into TBLprod(DATEcreate,DATEmodify,name,ZAIKOstartNum) values(?,?,?,?)"));
    for (int i = 1; i <= kProducts; ++i)
        benchRequire(prod.exec({stamp, stamp, QStringLiteral("商品%1").arg(i), i % 50 - 5}));
    QUBRApreparedStatement head(QStringLiteral(
        "insert into TBLhead(DATEcreate,DATEmodify,Dcat,cust1U_CODE,cust1Name,date1,date2,date3,X_Dno,memo,"
        "kenmei,X_profit) values(?,?,?,?,?,?,?,?,?,?,?,?)"));
    QUBRApreparedStatement line(QStringLiteral(
        "insert into TBLmeisai(DATEcreate,DATEmodify,U_U_CODE,no,X_Dcat,prodU_CODE,prodKataban,prodName,"
        "prodTanka,prodGenka,prodCount,prodPrice,X_profit,X_searchStr,FLGlastMeisai,shitenU_CODE) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const int kinds[] = {1, 2, 4, 4, 4, 6, 6, 5};
    for (int s = 1; s <= kSlips; ++s) {
        const int kind = kinds[s % 8];
        const QString date = QStringLiteral("2023-%1-%2 10:11:12")
                                 .arg(s % 12 + 1, 2, 10, QChar(u'0'))
                                 .arg(s % 28 + 1, 2, 10, QChar(u'0'));
        benchRequire(head.exec({stamp, stamp, kind, s % kCustomers + 1,
                                QStringLiteral("得意先%1").arg(s % kCustomers + 1), date, date, date,
                                QStringLiteral("23-%1").arg(s, 5, 10, QChar(u'0')), QStringLiteral("メモ"),
                                QStringLiteral("件名"), 0.0}));
        for (int n = 1; n <= kLinesPerSlip; ++n) {
            const int product = (s * kLinesPerSlip + n) % kProducts + 1;
            benchRequire(line.exec({stamp, stamp, s, n, kind, product, QStringLiteral("AB-%1").arg(product),
                                    QStringLiteral(" 商品%1 ").arg(product), 1000.0, 600.0, double(n),
                                    1000.0 * n, 400.0 * n, QString(), n == kLinesPerSlip, 1}));
        }
    }
    QUBRApreparedStatement ledger(QStringLiteral(
        "insert into "
        "TBLmotoP(DATEcreate,DATEmodify,prodU_CODE,shitenU_CODE,targetYM,beforeCount,beforeRepair,"
        "FLGbeforeRepair,inNo,outNo,total) values(?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 1; i <= kProducts; ++i)
        benchRequire(
            ledger.exec({stamp, stamp, i, 1, 202401, i % 30, i % 30 + 1, i % 9 == 0, 3, 2, i % 30 + 1}));
    benchRequire(tx.commit());
}

void BM_Migrate40to78(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        benchOpenLocalCompany();
        OldSchema::build(40);
        insertRows();
        state.ResumeTiming();
        MSTschemaSetUp setUp;
        const MSTschemaSetUp::Result migrated = setUp.checkTables();
        state.PauseTiming();
        if (!migrated.ok) std::fprintf(stderr, "%s\n", qPrintable(migrated.message()));
        if (!migrated.ok || MSTschemaSetUp::storedVersion() != 78)
            state.SkipWithError("migration did not reach 78");
        benchCloseCompany();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Migrate40to78)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CreateAndInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        benchOpenLocalCompany();
        state.ResumeTiming();
        if (const MSTschemaSetUp::Result created = MSTschemaSetUp::startUp(); !created.ok)
            qFatal("benchmark set-up failed: %s", qPrintable(created.message()));
        insertRows();
        state.PauseTiming();
        benchCloseCompany();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndInsert)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
