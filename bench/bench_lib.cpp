// The library's execute against bare QSqlQuery on a fresh company, its keyed
// select against bare QSqlQuery on the generated company's slip lines, and the
// postal dictionary load against a bare bulk insert of the same rows.
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "bench/BenchSupport.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAzipDictionary.h"

namespace {

// Shared by the insert and the select pairs, so both sides of a ratio do the same number of
// statements. The 100k in the benchmark names repeats this value and has to change with it.
constexpr int kRows = 100000;

void createTable() {
    benchRequire(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "CREATE TABLE TBLbench (U_CODE integer not null primary key auto_increment, name text, kana text, "
        "price double, DATEmodify DATETIME)")));
}

// Both insert benchmarks build their statements here inside the timed part, so the cost of the
// text weighs equally on both. Row 3, for example, gets the price 4.5.
QString insertText(int i) {
    return QStringLiteral("insert into TBLbench (name,kana,price,DATEmodify) values(") +
           QUBRAsq(QStringLiteral("株式会社テスト商事 %1").arg(i)) + u',' +
           QUBRAsq(QStringLiteral("ﾃｽﾄｼｮｳｼﾞ")) + u',' + QUBRAsq(QString::number(i * 1.5)) +
           QStringLiteral(",'2024-04-01 00:00:00')");
}

// One transaction around all the rows, as in the bare loop, so neither side pays for a commit per
// row.
void fill() {
    QUBRAtransaction tx;
    for (int i = 1; i <= kRows; ++i) benchRequire(QUBRA_SYS_DBsqlExecute(insertText(i)));
    benchRequire(tx.commit());
}

void BM_LibraryInsert100k(benchmark::State& state) {
    for (auto _ : state) {
        // Opening the company and creating the table stay out of the measured time; only the
        // inserts and their commit count.
        state.PauseTiming();
        benchOpenLocalCompany();
        createTable();
        state.ResumeTiming();
        fill();
    }
    benchCloseCompany();
}

void BM_BareInsert100k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        benchOpenLocalCompany();
        createTable();
        state.ResumeTiming();
        QSqlDatabase db = QUBRAdbConnection();
        db.transaction();
        QSqlQuery q(db);
        for (int i = 1; i <= kRows; ++i) q.exec(insertText(i));
        db.commit();
    }
    benchCloseCompany();
}

// Keys spread over all the slip lines of the generated company.
QString keyedSelect(int i) {
    // Counted on the first call and kept for the process, so both select benchmarks ask for the
    // same keys.
    static qint64 lines = 0;
    if (lines == 0) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLmeisai"));
        // At least 1, even for an empty table: the remainder below needs a nonzero divisor.
        lines = qMax<qint64>(1, rs.RecordCount() == 1 ? rs.IdxField(1).IntegerValue() : 1);
    }
    // The result stays within 1 to lines. With 1000 lines, i = 1 gives key 920 and i = 2 gives
    // 839, so neighbouring calls land far apart. As 7919 is prime, no key repeats until all have
    // been used, unless lines is a multiple of it.
    return QStringLiteral("select * from TBLmeisai where U_CODE=") + QUBRAsq(qint64(i) * 7919 % lines + 1);
}

void BM_LibraryKeyedSelect100k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 1; i <= kRows; ++i) {
            QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(keyedSelect(i));
            sum += rs.Field(QStringLiteral("U_CODE")).IntegerValue() +
                   rs.Field(QStringLiteral("prodName")).UTF8value().size();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_BareKeyedSelect100k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        qint64 sum = 0;
        QSqlDatabase db = QUBRAdbConnection();
        for (int i = 1; i <= kRows; ++i) {
            QSqlQuery q(db);
            // Has to be set before exec; it spares the driver from keeping rows for moving
            // backwards.
            q.setForwardOnly(true);
            q.exec(keyedSelect(i));
            const QSqlRecord rec = q.record();
            const int key = rec.indexOf(QStringLiteral("U_CODE"));
            const int name = rec.indexOf(QStringLiteral("prodName"));
            while (q.next()) {
                // Every column is copied, though the sum needs two, so the baseline bears the cost
                // of fetching a whole row.
                QVector<QVariant> row(rec.count());
                for (int c = 0; c < rec.count(); ++c) row[c] = q.value(c);
                sum += row[key].toLongLong() + row[name].toString().size();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

QVector<QUBRAzipDictionary::Record> zipRecords() {
    QVector<QUBRAzipDictionary::Record> records;
    records.reserve(150000);
    // Record 12345 gets zip1 "345" and zip2 "2345". The pair repeats every 10000 records, so 15
    // records share each one, while the address differs in every record.
    for (int i = 0; i < 150000; ++i)
        records.append({QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                        QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QStringLiteral("東京都千代田区千代田%1丁目").arg(i)});
    return records;
}

void BM_ZipDictionaryLoad150k(benchmark::State& state) {
    const auto records = zipRecords();
    benchOpenLocalCompany();
    for (auto _ : state) benchRequire(QUBRAzipDictionary::replaceTable(records, nullptr));
    benchCloseCompany();
}

void BM_BareZipInsert150k(benchmark::State& state) {
    const auto records = zipRecords();
    benchOpenLocalCompany();
    for (auto _ : state) {
        QSqlDatabase db = QUBRAdbConnection();
        db.transaction();
        QSqlQuery del(db);
        // Clearing the table belongs to the measured work, in the same transaction as the inserts,
        // because the counterpart replaces the whole table.
        del.exec(QStringLiteral("delete from TBLqubraZIP"));
        QSqlQuery q(db);
        // Prepared once per pass; each row then only binds its three values.
        q.prepare(QStringLiteral("insert into TBLqubraZIP (zip1,zip2,addr) values(?,?,?)"));
        for (const auto& r : records) {
            q.bindValue(0, r.zip1);
            q.bindValue(1, r.zip2);
            q.bindValue(2, r.addr);
            q.exec();
        }
        db.commit();
    }
    benchCloseCompany();
}

}  // namespace

// One pass each: a pass is 100,000 or more statements, a minute on the server.
BENCHMARK(BM_BareInsert100k)->Unit(benchmark::kMillisecond)->Iterations(1);
// The function names are the keys of kPairs in bench/bench_main.cpp. A name changed only here
// finds no partner there, and its row drops out of the ratio table.
BENCHMARK(BM_LibraryInsert100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareKeyedSelect100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibraryKeyedSelect100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareZipInsert150k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ZipDictionaryLoad150k)->Unit(benchmark::kMillisecond)->Iterations(1);
