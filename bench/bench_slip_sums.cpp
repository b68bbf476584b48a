// The multi-month statistics on the generated company: twelve months of every product's
// sales through the grouped sums' query, the month columns and the scratch table's run
// (emptied, filled and read back under its lock), against one bare GROUP BY of the same
// sums read plainly plus a bare multi-row insert of the same rows into the scratch table.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "bench/BenchSupport.h"
#include "data/MSTprintTEMP.h"
#include "data/SlipSums.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

// The twelve months that end with the latest sales line's month.
QUBRAmonthColumns lastYear() {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select max(X_Ddate) from TBLmeisai where X_Dcat=?"), {storedValue(SlipKind::Sale)});
    const QDate last = QDate::fromString(rs.IdxField(1).DateXvalue().left(10), QStringLiteral("yyyy-MM-dd"));
    const QDate first = last.isValid() ? last.addMonths(-11) : QDate(2025, 1, 1);
    return QUBRAmonthColumns(first.year() * 100 + first.month(), 12);
}

SlipSums everyProduct(const QUBRAmonthColumns& span) {
    return SlipSums::productMonths([](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; }, span);
}

void BM_MonthRun12EveryProduct(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP scratch;
    scratch.checkTable();
    const SlipSums sums = everyProduct(lastYear());
    for (auto _ : state) {
        benchRequire(sums.monthRun(scratch, u"prodCatNAME,prodU_CODE"));
        benchmark::DoNotOptimize(scratch.dat.data());
    }
    state.counters["rows"] = scratch.recordCount;
}

// The same sums as one bare GROUP BY of the lines, and the rows the run writes, written
// by bare multi-row inserts of as many rows a statement as the program's bulk insert.
void BM_BareGroupByAndInsert12EveryProduct(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    MSTprintTEMP().checkTable();
    const QUBRAmonthColumns span = lastYear();
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("X_Ddate"));
    const QUBRAstatement grouped{
        QStringLiteral("select prodU_CODE,") + ym +
            QStringLiteral(",sum(prodPrice),sum(X_profit),sum(prodCount) from TBLmeisai where X_Dcat=? and "
                           "X_Ddate>=? and X_Ddate<? group by prodU_CODE,") +
            ym,
        {storedValue(SlipKind::Sale), QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
         QUBRAformat::date(span.until(), u"yyyy-MM-dd")}};

    const QUBRAresultTable table = everyProduct(span).monthTable();
    QStringList names;
    QVector<int> from;
    for (int c = 0; c < table.columns().size(); ++c) {
        names << table.columns()[c].name;
        from << c;
    }
    QVector<QVariantList> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QVariantList row;
        for (int c : from) {
            const QVariant v = table.row(r)[c];
            row << (v.metaType() == QMetaType::fromType<QUBRAcurrency>()
                        ? QVariant(v.value<QUBRAcurrency>().toDouble())
                        : v);
        }
        rows << row;
    }
    const int batch = qMax(1, 2000 / int(names.size()));
    const auto insertText = [&](int n) {
        QString values = QStringLiteral("(?") + QStringLiteral(",?").repeated(names.size() - 1) + u')';
        QString sql =
            QStringLiteral("insert into TBLprintTEMP(") + names.join(u',') + QStringLiteral(") values");
        for (int i = 0; i < n; ++i) sql += (i ? QStringLiteral(",") : QString()) + values;
        return sql;
    };

    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery full(db);
    full.prepare(insertText(batch));
    qint64 read = 0;
    for (auto _ : state) {
        read = benchReadPlainly(grouped);
        db.transaction();
        QSqlQuery(QStringLiteral("delete from TBLprintTEMP"), db).exec();
        for (int first = 0; first < rows.size(); first += batch) {
            const int n = int(qMin<qsizetype>(batch, rows.size() - first));
            QSqlQuery rest(db);
            QSqlQuery& q = n == batch ? full : rest;
            if (n != batch) q.prepare(insertText(n));
            int at = 0;
            for (int i = 0; i < n; ++i)
                for (const QVariant& v : rows[first + i]) q.bindValue(at++, v);
            if (!q.exec()) return state.SkipWithError("the bare insert failed");
        }
        db.commit();
    }
    state.counters["grouped"] = double(read);
    state.counters["rows"] = double(rows.size());
}

}  // namespace

BENCHMARK(BM_MonthRun12EveryProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGroupByAndInsert12EveryProduct)->Unit(benchmark::kMillisecond);
