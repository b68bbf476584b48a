// Reads of the generated company through the table classes against bare queries
// that return the same rows: the slip headers of a month, the customer search, one
// product's lines (and those through the product index alone), and the backup block
// of all slip lines against one plain select.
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

namespace {

QString monthCondition(int month) {
    const QDate first = QDate(2025, 4, 1).addMonths(month);
    return QStringLiteral("where Dcat='4' and date1>=") + QUBRAsq(first.toString(u"yyyy-MM-dd 00:00:00")) +
           QStringLiteral(" and date1<") + QUBRAsq(first.addMonths(1).toString(u"yyyy-MM-dd 00:00:00")) +
           QStringLiteral(" order by date1,U_CODE");
}

// The sales slips of each month of a year, as the slip list loads them.
void BM_SlipListMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSThead table;
    for (auto _ : state) {
        qint64 rows = 0;
        for (int m = 0; m < 12; ++m) {
            table.searchData(QString(), monthCondition(m));
            rows += table.recordCount;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void BM_BareSlipListMonth(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) {
        qint64 values = 0;
        for (int m = 0; m < 12; ++m) {
            QSqlQuery q(QUBRAdbConnection());
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select * from TBLhead ") + monthCondition(m));
            values += benchReadAll(q);
        }
        benchmark::DoNotOptimize(values);
    }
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

// The same rows through the product index alone, as they were read before the lines had
// an index by product and date: the rows of each product sorted by date.
void BM_ProductIndexProductLines(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const bool server = !QUBRAdbConnection().driverName().contains(QLatin1String("SQLITE"));
    for (auto _ : state) {
        qint64 values = 0;
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select * from TBLmeisai ") +
                  (server ? QStringLiteral("force index (IDX_PRODU_CODE) ")
                          : QStringLiteral("indexed by IDX_PRODU_CODE ")) +
                  kProductLines);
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
BENCHMARK(BM_ProductIndexProductLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SlipLinesStream)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SlipLinesBackup)->Unit(benchmark::kMillisecond)->Iterations(2);
