// The KTHM stock file of every product of the generated company: the one set-based
// query read into the result table and written, against the same select read
// plainly and written as plain lines; and the file as it was made before, with three
// queries per product, which must give the same bytes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bench/BenchSupport.h"
#include "data/MSTcust.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "editions/KTHMstockFile.h"
#include "lib/QUBRAformat.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file as the main window wrote it before: the products, then per product its two
// sums and its supplier, each a query of its own.
QByteArray onePerProduct() {
    MSTprod prod;
    MSTmeisai lines;
    MSTcust cust;
    prod.searchData(QString(), QStringLiteral("order by U_CODE"));
    const auto sold = [&](const DMSTprod& p, const char* kind) {
        lines.searchDataP(QStringLiteral("sum(prodCount)"),
                          QStringLiteral("where prodU_CODE=? and X_Ddate<'2009-07-01 00:00:00' and X_Dcat=?"),
                          {p.U_CODE, QString::fromLatin1(kind)});
        const double sum = lines.dat[0].prodCount.toDouble();
        return sum > -2147483648.0 && sum < 2147483648.0 ? qint32(sum) : 0;
    };
    const auto whole = [](double v) { return QUBRAformat::number(v, u"########0;-########0;0"); };
    QByteArray out;
    for (int i = 0; i < prod.recordCount; ++i) {
        const DMSTprod p = prod.dat[i];
        const qint32 sales = sold(p, "4");
        const qint32 purchases = sold(p, "6");
        cust.searchDataP(QStringLiteral("name"), QStringLiteral("where U_CODE=?"), {p.ScustU_CODE});
        const QString supplier = cust.recordCount == 1 ? cust.dat[0].name : QStringLiteral("-----");
        const qint32 stock = qint32(qint64(p.ZAIKOstartNum) + purchases - sales);
        const QStringList fields = {QString::number(p.U_CODE),
                                    supplier,
                                    p.kataban,
                                    p.Name,
                                    QString::number(stock),
                                    QString(),
                                    whole(p.Uprice1),
                                    whole(p.Uprice2),
                                    whole(p.Sprice)};
        QString line;
        for (const QString& f : fields) line += f + u'\t';
        out += (line + u'\n').toUtf8();
    }
    return out;
}

void BM_KTHMstockFile20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZAIKO.DAT"));
    for (auto _ : state) {
        if (KTHMstockFile::write(path).failed()) return state.SkipWithError("the file was not written");
    }
    const QByteArray written = readAll(path);
    state.counters["rows"] = double(written.count('\n'));
    // Compared once per run: the old way takes half a minute on the server.
    static bool compared = false;
    if (compared) return;
    compared = true;
    if (written != onePerProduct()) state.SkipWithError("the file differs from the one made per product");
}

// The same select read plainly and its rows written as the same tab-separated lines,
// numbers by QString::number, the file written whole.
void BM_BareKTHMstockFile20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const QUBRAstatement statement = benchAsTheEngineRunsIt(KTHMstockFile::statement());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZAIKO.DAT"));
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.prepare(statement.sql);
        for (const QVariant& v : statement.values) q.addBindValue(v);
        q.exec();
        QByteArray out;
        rows = 0;
        while (q.next()) {
            const qint64 stock =
                q.value(5).toLongLong() + qint64(q.value(7).toDouble()) - qint64(q.value(6).toDouble());
            const QString line = q.value(0).toString() + u'\t' +
                                 (q.value(1).isNull() ? QStringLiteral("-----") : q.value(2).toString()) +
                                 u'\t' + q.value(3).toString() + u'\t' + q.value(4).toString() + u'\t' +
                                 QString::number(stock) + QStringLiteral("\t\t") +
                                 QString::number(qint64(q.value(8).toDouble())) + u'\t' +
                                 QString::number(qint64(q.value(9).toDouble())) + u'\t' +
                                 QString::number(qint64(q.value(10).toDouble())) + QStringLiteral("\t\n");
            out += line.toUtf8();
            ++rows;
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
            return state.SkipWithError("not written");
    }
    state.counters["rows"] = double(rows);
}

// Before: three queries per product.
void BM_KTHMstockFileOnePerProduct20k(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    for (auto _ : state) benchmark::DoNotOptimize(onePerProduct());
}

}  // namespace

BENCHMARK(BM_KTHMstockFile20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareKTHMstockFile20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KTHMstockFileOnePerProduct20k)->Unit(benchmark::kMillisecond)->Iterations(1);
