// The backup block of the stock ledger, the largest table of a company with years
// of data: 1,000,000 rows against 100,000 (it must grow linearly), and against
// streaming the same rows, as text, with one plain select.
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>

#include "bench/BenchSupport.h"
#include "bench/generator/BenchBulkInsert.h"
#include "data/MSTmotoP.h"
#include "lib/QUBRAdb.h"

namespace {

const QString kColumns = QStringLiteral(
    "DATEcreate,DATEmodify,U_CODE,prodU_CODE,shitenU_CODE,targetYM,beforeCount,beforeRepair,FLGbeforeRepair,"
    "inNo,"
    "outNo,total,beforeReal");

qint64 storedRows() {
    if (!QUBRAdbIsOpen()) return -1;
    QUBRAsilenceErrors quiet;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLmotoP"));
    return rs.ok() && rs.RecordCount() == 1 ? rs.IdxField(1).IntegerValue() : -1;
}

// A fresh company whose stock ledger has `rows` rows: products by the thousand, five
// branches and forty months each, as the recalculation writes them.
void openStockLedger(int rows) {
    if (storedRows() == rows) return;
    benchOpenLocalCompany();
    MSTmotoP().checkTable();
    QUBRAtransaction tx;
    BenchBulkInsert insert(
        QStringLiteral("TBLmotoP"),
        QStringLiteral("DATEcreate,DATEmodify,prodU_CODE,shitenU_CODE,targetYM,beforeCount,"
                       "beforeRepair,beforeReal,FLGbeforeRepair,inNo,outNo,total")
            .split(u','));
    const QString stamp = QStringLiteral("2024-04-01 12:34:56");
    for (int i = 0; i < rows; ++i) {
        const int month = i % 40;
        const int branch = (i / 40) % 5 + 1;
        const int product = i / 200 + 1;
        const int before = (i * 7) % 500 - 20;
        const int in = i % 13;
        const int out = i % 11;
        const bool repaired = i % 97 == 0;
        insert.add({stamp, stamp, product, branch, (2021 + month / 12) * 100 + month % 12 + 1, before,
                    repaired ? before + 1 : 0, repaired ? before + 1 : before, repaired, in, out,
                    before + in - out});
    }
    insert.flush();
    benchRequire(tx.commit());
}

void BM_StockLedgerBackup(benchmark::State& state) {
    openStockLedger(int(state.range(0)));
    QTemporaryFile file;
    file.open();
    MSTmotoP table;
    for (auto _ : state) {
        file.resize(0);
        file.seek(0);
        QTextStream out(&file);
        table.backUp(out);
        out.flush();
    }
    state.counters["bytes"] = double(file.size());
}

void BM_StockLedgerBackup100k(benchmark::State& state) {
    BM_StockLedgerBackup(state);
}
void BM_StockLedgerBackup1M(benchmark::State& state) {
    BM_StockLedgerBackup(state);
}

// The same rows in the same order with one select, each value as text after a TAB.
void BM_StockLedgerStream1M(benchmark::State& state) {
    openStockLedger(1000000);
    QTemporaryFile file;
    file.open();
    for (auto _ : state) {
        file.resize(0);
        file.seek(0);
        benchStreamRows(
            QStringLiteral("select ") + kColumns + QStringLiteral(" from TBLmotoP order by U_CODE"), file);
    }
    state.counters["bytes"] = double(file.size());
}

}  // namespace

BENCHMARK(BM_StockLedgerBackup100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockLedgerBackup1M)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StockLedgerStream1M)->Unit(benchmark::kMillisecond)->Iterations(2);
