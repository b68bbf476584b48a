// The backup block of the stock ledger, the largest table of a company with years
// of data: 1,000,000 rows against 100,000 (it must grow linearly), and against
// streaming the same rows, as text, with one plain select. The backup and the
// restore of the whole generated company against the engine's own dump and load of
// the same tables (sqlite3 .dump / .read, mariadb-dump / mariadb).
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "bench/BenchSupport.h"
#include "data/MSTschemaSetUp.h"
#include "data/MSTtableRegistry.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/BackupWriter.h"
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

// The files of the whole-company benchmarks, made once from the generated company.
QTemporaryDir& files() {
    static QTemporaryDir dir;
    return dir;
}
QString backupFile() {
    return files().filePath(QStringLiteral("BKUP.DAT"));
}
QString dumpFile() {
    return files().filePath(QStringLiteral("dump.sql"));
}

QStringList backedUpTables() {
    QStringList t;
    for (const MSTregisteredTable* r : MSTtableRegistry::backupOrder()) t << r->schema->table();
    return t;
}

bool server() {
    return !QUBRAdbConnection().driverName().contains(QLatin1String("SQLITE"));
}

// Runs a client of the engine on the open company's database, its input or output a file.
bool runClient(const QString& program, QStringList args, const QString& in, const QString& out) {
    const QSqlDatabase db = QUBRAdbConnection();
    QProcess p;
    if (server()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), db.password());
        p.setProcessEnvironment(env);
        args = QStringList{QStringLiteral("--no-defaults"),
                           QStringLiteral("--protocol=tcp"),
                           QStringLiteral("-h"),
                           db.hostName(),
                           QStringLiteral("-P"),
                           QString::number(db.port()),
                           QStringLiteral("-u"),
                           db.userName()} +
               args;
    }
    if (!in.isEmpty()) p.setStandardInputFile(in);
    if (!out.isEmpty()) p.setStandardOutputFile(out);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool engineDump() {
    const QSqlDatabase db = QUBRAdbConnection();
    if (server())
        return runClient(
            QStringLiteral("mariadb-dump"),
            QStringList{QStringLiteral("--single-transaction"), db.databaseName()} + backedUpTables(),
            QString(), dumpFile());
    QStringList args = {db.databaseName()};
    for (const QString& t : backedUpTables()) args << QStringLiteral(".dump ") + t;
    return runClient(QStringLiteral("sqlite3"), args, QString(), dumpFile());
}

void BM_CompanyBackup(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) benchRequire(BackupWriter::write(backupFile(), nullptr));
    state.counters["bytes"] = double(QFileInfo(backupFile()).size());
}

void BM_EngineDump(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state)
        if (!engineDump()) return state.SkipWithError("the engine's dump failed");
    state.counters["bytes"] = double(QFileInfo(dumpFile()).size());
}

// A scratch company with every table, into which the whole company is loaded.
void openScratchCompany() {
    benchOpenLocalCompany();
    if (!MSTschemaSetUp().createTables().ok) benchRequire(QUBRAresult::failure(QString(), "createTables"));
}

void BM_CompanyRestore(benchmark::State& state) {
    // Run on its own (bench/run.sh runs each benchmark in a process of its own), it makes
    // the file BM_CompanyBackup would have left.
    if (!QFileInfo::exists(backupFile())) {
        if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
        if (BackupWriter::write(backupFile(), nullptr).failed()) return state.SkipWithError("no backup file");
    }
    for (auto _ : state) {
        state.PauseTiming();
        openScratchCompany();
        state.ResumeTiming();
        benchRequire(BackupRestore::run(backupFile()));
    }
    benchCloseCompany();
}

void BM_EngineLoad(benchmark::State& state) {
    if (!QFileInfo::exists(dumpFile())) {
        if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
        if (!engineDump()) return state.SkipWithError("no dump");
    }
    for (auto _ : state) {
        state.PauseTiming();
        openScratchCompany();
        const QSqlDatabase db = QUBRAdbConnection();
        QStringList drops;
        for (const QString& t : backedUpTables()) drops << QStringLiteral("DROP TABLE ") + t;
        for (const QString& sql : drops) benchRequire(QUBRA_SYS_DBsqlExecute(sql));
        state.ResumeTiming();
        const bool ok =
            server()
                ? runClient(QStringLiteral("mariadb"), {db.databaseName()}, dumpFile(), QString())
                : runClient(QStringLiteral("sqlite3"),
                            {db.databaseName(), QStringLiteral(".read ") + dumpFile()}, QString(), QString());
        if (!ok) return state.SkipWithError("the engine's load failed");
    }
    benchCloseCompany();
}

}  // namespace

BENCHMARK(BM_CompanyBackup)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineDump)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompanyRestore)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StockLedgerBackup100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockLedgerBackup1M)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StockLedgerStream1M)->Unit(benchmark::kMillisecond)->Iterations(2);
