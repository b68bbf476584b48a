// The customer master: the list filtered by a search word to 2,000 of 20,000 partners
// (statement, rows into the result table, the list filled) and the address export of
// every partner to its Shift_JIS file, each against the bare query that returns the
// same rows (a literal pattern, plain reading; lines encoded and written plainly).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "data/MSTcust.h"
#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "masters/CustAddressExport.h"
#include "masters/LBcustMaster.h"

namespace {

// With every tenth name holding the searched word, 20000 rows give 2000 hits. Changing this number
// also makes the 20k in the benchmark names untrue.
constexpr int kCustomers = 20000;
// The word is in hiragana while the stored names are in katakana. The bare query finds them
// because the word and X_searchStr both pass through QUBRAmakeSearchStr.
const QString kWord = QStringLiteral("ぼると");  // one partner in ten

// Made once by bulk inserts and shared by the benchmarks of this file, which only read it.
void company() {
    // Only the address of this variable is used, as the mark of this file's company. It is static
    // so that each call passes the same address; when the company can be reused, the whole fill is
    // skipped.
    static const int owner = 0;
    if (benchReuseLocalCompany(&owner)) return;
    MSTcust cust;
    cust.checkTable();
    // Opened before the first insert, so the 20000 rows are committed together at the end.
    QUBRAtransaction tx;
    {
        // The inner block ends the inserter's life before the commit. The order of the column
        // names is binding: the values added below are matched to them by position, 18 of each.
        QUBRAbulkInsert partners(
            QStringLiteral("TBLcust"),
            QStringList{QStringLiteral("name"), QStringLiteral("yomikana"), QStringLiteral("addzip1"),
                        QStringLiteral("addzip2"), QStringLiteral("add1"), QStringLiteral("add2"),
                        QStringLiteral("add3"), QStringLiteral("addTel"), QStringLiteral("addFax"),
                        QStringLiteral("tantoName"), QStringLiteral("tantoYakusyoku"),
                        QStringLiteral("URflag"), QStringLiteral("URlimitDay"),
                        QStringLiteral("URincomeMonth"), QStringLiteral("URincomeDay"),
                        QStringLiteral("SHflag"), QStringLiteral("X_number"), QStringLiteral("X_searchStr")});
        for (int i = 1; i <= kCustomers; ++i) {
            // The running number keeps the names distinct: 10 gives ボルト商会10 and 11 gives 山田商事11.
            const QString name = (i % 10 == 0 ? QStringLiteral("ボルト商会") : QStringLiteral("山田商事")) +
                                 QString::number(i);
            // Padding to twelve digits makes text order equal to number order, for example 42
            // becomes 000000000042.
            const QString num = QString::number(i).rightJustified(12, u'0');
            // The name also serves as the reading, so sorting by yomikana sorts by name. Every
            // third partner gets SHflag. The search text puts a slash around each part, which
            // keeps a match from running from the name into the number unless the word holds a
            // slash.
            partners.add(
                {name, name, QStringLiteral("100"), QStringLiteral("0001"), QStringLiteral("東京都千代田区"),
                 QStringLiteral("1-2-3"), QStringLiteral("ビル4階"), QStringLiteral("03-1234-5678"),
                 QStringLiteral("03-1234-5679"), QStringLiteral("担当者"), QStringLiteral("部長"), true, 20,
                 1, 10, i % 3 == 0, num, QUBRAmakeSearchStr(u'/' + name + u'/' + name + u'/' + num + u'/')});
        }
        // The rows still waiting in the inserter are sent first and the result is asked for
        // afterwards, so a failure in the last batch is noticed too.
        partners.flush();
        benchRequire(partners.result());
    }
    benchCommitFill(tx, {QStringLiteral("TBLcust")});
}

void BM_CustomerMasterList20k(benchmark::State& state) {
    company();
    // One list serves all passes, so its construction is not measured, but refilling a list that
    // already holds rows is.
    LBcustMaster list;
    qint64 rows = 0;
    for (auto _ : state) {
        list.loadData(kWord);
        rows = list.ListCount();
    }
    state.counters["rows"] = double(rows);
}

void BM_BareCustomerMasterList20k(benchmark::State& state) {
    company();
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        // The count belongs to the measured work, though its value is not used. The next exec on
        // the same query object replaces this result.
        q.exec(QStringLiteral("select count(*) from TBLcust"));
        q.next();
        // The word is pasted into the pattern, so a new kWord must not contain a quote, a percent
        // sign or an underscore once converted. The leading percent sign rules out an index range
        // on X_searchStr, so all partners are examined.
        q.exec(QStringLiteral(
                   "select U_CODE,name,yomikana,add1,add2,add3,addTel,URflag,URlimitDay,URincomeMonth,"
                   "URincomeDay,SHflag,SHlimitDay,SHpayMonth,SHpayDay from TBLcust where "
                   "(X_searchStr like '%") +
               QUBRAmakeSearchStr(kWord) + QStringLiteral("%') order by yomikana,name,X_number"));
        QVector<QStringList> cells;
        // Each row becomes six cells: code, name, the three address parts joined into one,
        // telephone and the two limit days. The other selected columns are fetched by the
        // statement but not turned into text.
        while (q.next())
            cells.append({q.value(0).toString(), q.value(1).toString(),
                          q.value(3).toString() + q.value(4).toString() + q.value(5).toString(),
                          q.value(6).toString(), q.value(8).toString(), q.value(12).toString()});
        rows = cells.size();
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["rows"] = double(rows);
}

void BM_CustomerAddressExport20k(benchmark::State& state) {
    company();
    // The directory is deleted with its contents when the function returns, so the file size has
    // to be read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CUSTADD.CSV"));
    for (auto _ : state) {
        // Counted first as the window does, then written as the rows are read.
        benchmark::DoNotOptimize(MSTcust().rowCount());
        benchRequire(CustAddressExport::write(path));
    }
    state.counters["bytes"] = double(QFile(path).size());
}

void BM_BareAddressExport20k(benchmark::State& state) {
    company();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CUSTADD.CSV"));
    for (auto _ : state) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.exec(
            QStringLiteral("select addzip1,addzip2,add1,add2,add3,addFax,addTel,name,yomikana,tantoYakusyoku,"
                           "tantoName from TBLcust order by yomikana,U_CODE"));
        QStringEncoder sjis("Shift_JIS");
        // Ten titles stand over eleven selected columns, because the two halves of the postal code
        // share the first field.
        QByteArray out = sjis.encode(
            QStringLiteral("〒,住所1,住所2,住所3,FAX,TEL,名称,フリカナ,担当者役職,担当者氏名\r\n"));
        while (q.next()) {
            // Columns 0 and 1 become one quoted field, "100-0001" for the generated rows. Columns
            // 2 to 10 then add nine more, each with its comma in front, which makes ten fields as
            // in the title line.
            QString line = u'"' + q.value(0).toString() + u'-' + q.value(1).toString() + u'"';
            for (int c = 2; c <= 10; ++c) line += QStringLiteral(",\"") + q.value(c).toString() + u'"';
            out += sjis.encode(line + QStringLiteral("\r\n"));
        }
        QFile f(path);
        // The whole text is collected in memory and written at once. Opening with WriteOnly
        // empties the file left by the previous pass, so the size read after the loop is that of a
        // single export.
        benchmark::DoNotOptimize(f.open(QIODevice::WriteOnly) && f.write(out) == out.size());
    }
    state.counters["bytes"] = double(QFile(path).size());
}

}  // namespace

// The bare versions come right after the benchmarks they are compared with. Whichever runs first
// builds the company, before its own loop starts and so outside the measured time.
BENCHMARK(BM_CustomerMasterList20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCustomerMasterList20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerAddressExport20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareAddressExport20k)->Unit(benchmark::kMillisecond);
