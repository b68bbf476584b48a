// Migrating a populated company from schema version 40 to 78 (20,000 products,
// 20,000 slips with 200,000 lines, 2,000 customers, 20,000 stock ledger rows),
// against creating a new database and inserting the same rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/BenchSupport.h"
#include "data/MSTschemaSetUp.h"
#include "data/tests/OldSchema.h"
#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"

namespace {

// Times two ways to a filled database at the current schema: upgrading one built at version 40,
// and creating a new one and filling it row by row. Both go through insertRows, whose flag picks
// bulk loading for the untimed set-up or one prepared statement per row for the timed insert. Each
// iteration opens its own local company and closes it again, with the timer paused around the
// steps that are not measured.
constexpr int kProducts = 20000;
constexpr int kSlips = 20000;
constexpr int kLinesPerSlip = 10;
constexpr int kCustomers = 2000;

// Rows of one table: a statement per row, as the baseline's new company is written, or
// in bulk, for a set-up that is not measured.
class Rows {
public:
    // Sets exactly one of the two writers, and the other methods choose by testing bulk_. Values
    // given to add must follow the order and number of these columns.
    Rows(const QString& table, const QStringList& columns, bool bulk) {
        if (bulk) {
            bulk_ = std::make_unique<QUBRAbulkInsert>(table, columns);
            return;
        }
        // One placeholder per column: three columns a, b and c give "(a,b,c) values(?,?,?)".
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        one_ = std::make_unique<QUBRApreparedStatement>(QStringLiteral("insert into ") + table + u'(' +
                                                        columns.join(u',') + QStringLiteral(") values(") +
                                                        marks.join(u',') + u')');
    }
    // Rows still held by the bulk writer go out here, and its result is checked only after that
    // flush. A Rows object must therefore end before the transaction is committed.
    ~Rows() {
        if (!bulk_) return;
        bulk_->flush();
        benchRequire(bulk_->result());
    }
    void add(const QVariantList& values) {
        if (bulk_)
            bulk_->add(values);
        else
            benchRequire(one_->exec(values));
    }

private:
    std::unique_ptr<QUBRAbulkInsert> bulk_;
    std::unique_ptr<QUBRApreparedStatement> one_;
};

// The rows of the company, in columns that a version-40 database already has.
void insertRows(bool bulk) {
    // One transaction spans all five tables. The inner block closes before the commit so that the
    // Rows destructors have flushed by then.
    QUBRAtransaction tx;
    const QString stamp = QStringLiteral("2024-04-01 12:34:56");
    {
        Rows cust(QStringLiteral("TBLcust"),
                  {QStringLiteral("DATEcreate"), QStringLiteral("DATEmodify"), QStringLiteral("name"),
                   QStringLiteral("shitenU_CODE"), QStringLiteral("URflgSellTEIKA")},
                  bulk);
        for (int i = 1; i <= kCustomers; ++i)
            cust.add({stamp, stamp, QStringLiteral("得意先%1").arg(i), i % 3, i % 4 == 0});
        Rows prod(QStringLiteral("TBLprod"),
                  {QStringLiteral("DATEcreate"), QStringLiteral("DATEmodify"), QStringLiteral("name"),
                   QStringLiteral("ZAIKOstartNum")},
                  bulk);
        // Starting stock runs from -5 to 44, so negative and zero values occur too.
        for (int i = 1; i <= kProducts; ++i)
            prod.add({stamp, stamp, QStringLiteral("商品%1").arg(i), i % 50 - 5});
        Rows head(
            QStringLiteral("TBLhead"),
            QStringLiteral("DATEcreate,DATEmodify,Dcat,cust1U_CODE,cust1Name,date1,date2,date3,X_Dno,memo,"
                           "kenmei,X_profit")
                .split(u','),
            bulk);
        Rows line(QStringLiteral("TBLmeisai"),
                  QStringLiteral("DATEcreate,DATEmodify,U_U_CODE,no,X_Dcat,prodU_CODE,prodKataban,prodName,"
                                 "prodTanka,prodGenka,prodCount,prodPrice,X_profit,X_searchStr,FLGlastMeisai,"
                                 "shitenU_CODE")
                      .split(u','),
                  bulk);
        // Picked by s % 8: slip 1 gets kind 2 and slip 8 gets kind 1. Of every eight slips three
        // are kind 4 and two are kind 6.
        const int kinds[] = {1, 2, 4, 4, 4, 6, 6, 5};
        for (int s = 1; s <= kSlips; ++s) {
            const int kind = kinds[s % 8];
            // Days stop at 28, so the date exists in every month: slip 27 gives 2023-04-28.
            const QString date = QStringLiteral("2023-%1-%2 10:11:12")
                                     .arg(s % 12 + 1, 2, 10, QChar(u'0'))
                                     .arg(s % 28 + 1, 2, 10, QChar(u'0'));
            // No key is given for the slip, yet its lines refer to it as s. This relies on the
            // empty table numbering its rows from 1 in insert order.
            head.add({stamp, stamp, kind, s % kCustomers + 1,
                      QStringLiteral("得意先%1").arg(s % kCustomers + 1), date, date, date,
                      QStringLiteral("23-%1").arg(s, 5, 10, QChar(u'0')), QStringLiteral("メモ"),
                      QStringLiteral("件名"), 0.0});
            for (int n = 1; n <= kLinesPerSlip; ++n) {
                // Walks through the products in turn and wraps: slip 1 takes 12 to 21, slip 2000
                // takes 2 to 11. Over all slips each product gets ten lines.
                const int product = (s * kLinesPerSlip + n) % kProducts + 1;
                line.add({stamp, stamp, s, n, kind, product, QStringLiteral("AB-%1").arg(product),
                          QStringLiteral(" 商品%1 ").arg(product), 1000.0, 600.0, double(n), 1000.0 * n,
                          400.0 * n, QString(), n == kLinesPerSlip, 1});
            }
        }
        Rows ledger(
            QStringLiteral("TBLmotoP"),
            QStringLiteral("DATEcreate,DATEmodify,prodU_CODE,shitenU_CODE,targetYM,beforeCount,beforeRepair,"
                           "FLGbeforeRepair,inNo,outNo,total")
                .split(u','),
            bulk);
        // The total is the opening count plus 3 in, minus 2 out: product 29 opens with 29 and ends
        // with 30.
        for (int i = 1; i <= kProducts; ++i)
            ledger.add({stamp, stamp, i, 1, 202401, i % 30, i % 30 + 1, i % 9 == 0, 3, 2, i % 30 + 1});
    }
    benchRequire(tx.commit());
}

void BM_Migrate40to78(benchmark::State& state) {
    // The migration changes the database it runs on, so each iteration has to build and fill a new
    // version-40 one.
    for (auto _ : state) {
        state.PauseTiming();
        benchOpenLocalCompany();
        OldSchema::build(40);
        insertRows(true);
        state.ResumeTiming();
        MSTschemaSetUp setUp;
        const MSTschemaSetUp::Result migrated = setUp.checkTables();
        state.PauseTiming();
        if (!migrated.ok) std::fprintf(stderr, "%s\n", qPrintable(migrated.message()));
        // An upgrade that reports success but stops at another version fails the run as well.
        // SkipWithError does not leave the function, so the company is still closed below.
        if (!migrated.ok || MSTschemaSetUp::storedVersion() != 78)
            state.SkipWithError("migration did not reach 78");
        benchCloseCompany();
        state.ResumeTiming();
    }
}
// The count is fixed because paused time does not count towards the library's minimum run time,
// and each further iteration would pay for the whole untimed set-up again.
BENCHMARK(BM_Migrate40to78)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CreateAndInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        benchOpenLocalCompany();
        state.ResumeTiming();
        // Creating the schema is part of the measured time, together with the inserts that follow.
        if (const MSTschemaSetUp::Result created = MSTschemaSetUp::startUp(); !created.ok)
            qFatal("benchmark set-up failed: %s", qPrintable(created.message()));
        insertRows(false);
        state.PauseTiming();
        benchCloseCompany();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndInsert)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
