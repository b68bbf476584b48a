// Reads of the generated company against bare queries that return the same rows: the
// slip list of a month, the customer search and one product's lines through the table
// classes, and the backup block of all slip lines against one plain select.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QTextStream>

#include "bench/BenchSupport.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/LBheadDENPYO.h"
#include "slips/SlipListQuery.h"

namespace {

// The first and the last day of each month of a year.
QString firstDay(int month) {
    return QDate(2025, 4, 1).addMonths(month).toString(Qt::ISODate);
}
QString lastDay(int month) {
    return QDate(2025, 4, 1).addMonths(month + 1).addDays(-1).toString(Qt::ISODate);
}

// The sales slip list of each month of a year, as the list loads it (statements, rows
// read into the result table, the list filled, the totals summed).
void BM_SlipListMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    LBheadDENPYO list;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int m = 0; m < 12; ++m) {
            list.loadData(4, lastDay(m), firstDay(m), 0, QString());
            rows += list.ListCount();
        }
    }
    state.counters["rows"] = double(rows);
}

// The list's statements with every value of every row read plainly.
void BM_BareSlipListMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int m = 0; m < 12; ++m)
            for (const QUBRAstatement& s :
                 SlipListQuery::statements(4, lastDay(m), firstDay(m), 0, QString()))
                rows += benchReadPlainly(benchAsTheEngineRunsIt(s));
    }
    state.counters["rows"] = double(rows);
}

const char* const kSearchWords[] = {"ﾀﾅｶ", "ｻﾄｳ", "ｼｮｳｼﾞ", "ｺｳｷﾞｮｳ", "ﾄｳﾖｳ",
                                    "ﾔﾏﾄ", "ｾｲｷ", "ｹﾝｾﾂ",  "0612",   "03"};

QString searchCondition(const char* word) {
    return QStringLiteral("where X_searchStr like ") +
           QUBRAsq(u'%' + QUBRAmakeSearchStr(QString::fromUtf8(word)) + u'%') +
           QStringLiteral(" order by X_number");
}

// The customer list's search over all partners, ten search texts.
void BM_CustomerSearch(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTcust table;
    for (auto _ : state) {
        qint64 rows = 0;
        for (const char* w : kSearchWords) {
            table.searchData(QString(), searchCondition(w));
            rows += table.recordCount;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void BM_BareCustomerSearch(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        qint64 values = 0;
        for (const char* w : kSearchWords) {
            QSqlQuery q(QUBRAdbConnection());
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select * from TBLcust ") + searchCondition(w));
            values += benchReadAll(q);
        }
        benchmark::DoNotOptimize(values);
    }
}

// The 200 products read: spread evenly over the company's products.
qint32 productCode(int i) {
    static qint64 products = 0;
    if (products == 0) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLprod"));
        products = qMax<qint64>(1, rs.RecordCount() == 1 ? rs.IdxField(1).IntegerValue() : 1);
    }
    return qint32(qint64(i) * 97 % products + 1);
}

const QString kProductLines =
    QStringLiteral("where prodU_CODE=? and X_Dcat in ('4','6') order by X_Ddate,U_CODE");

// The sales and purchase lines of 200 products spread over the range, as the
// product ledger reads them.
void BM_ProductLines(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTmeisai table;
    for (auto _ : state) {
        qint64 rows = 0;
        for (int p = 1; p <= 200; ++p) {
            table.searchDataP(QString(), kProductLines, {productCode(p)});
            rows += table.recordCount;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void BM_BareProductLines(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        qint64 values = 0;
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select * from TBLmeisai ") + kProductLines);
        for (int p = 1; p <= 200; ++p) {
            q.bindValue(0, productCode(p));
            q.exec();
            values += benchReadAll(q);
        }
        benchmark::DoNotOptimize(values);
    }
}

// The backup block of every slip line of the company.
void BM_SlipLinesBackup(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    QTemporaryFile file;
    file.open();
    MSTmeisai table;
    for (auto _ : state) {
        file.resize(0);
        file.seek(0);
        QTextStream out(&file);
        table.backUp(out);
        out.flush();
    }
    state.counters["bytes"] = double(file.size());
}

// The same rows in key order with one select, each value as text after a TAB.
void BM_SlipLinesStream(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    QTemporaryFile file;
    file.open();
    for (auto _ : state) {
        file.resize(0);
        file.seek(0);
        benchStreamRows(QStringLiteral("select * from TBLmeisai order by U_CODE"), file);
    }
    state.counters["bytes"] = double(file.size());
}

}  // namespace

BENCHMARK(BM_BareSlipListMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SlipListMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareCustomerSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CustomerSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareProductLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProductLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SlipLinesStream)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SlipLinesBackup)->Unit(benchmark::kMillisecond)->Iterations(2);
