// One month of the sales slip list on a company with 200,000 slips, as the list loads
// it (its statements, the rows read into the result table, the list filled, the totals
// summed), against the bare statements that return the same rows; those against the
// single "invalid or in range" statement read through the kind index alone, as the list
// read before it had indexes of its own. And the order look-up over the same company
// against its bare statement.
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "data/MSThead.h"
#include "lib/QUBRAdb.h"
#include "slips/LBheadDENPYO.h"
#include "slips/LBjyuchuSearch.h"
#include "slips/OrderLookupQuery.h"
#include "slips/SlipListQuery.h"

namespace {

constexpr int kSlips = 200000;
const QString kLater = QStringLiteral("2025-06-30");
const QString kEarlier = QStringLiteral("2025-06-01");

// Slips of every kind over about three years, most of them sales.
void company() {
    benchOpenLocalCompany();
    MSThead head;
    head.checkTable();
    QUBRAtransaction tx;
    QUBRApreparedStatement insert(QStringLiteral(
        "insert into TBLhead (Dcat,date1,X_Dno,cust1U_CODE,cust1Name,cust2Name,price1,price2,price3,X_profit,"
        "kenmei,memo,X_FLGinvalidData,FLGtimeOut,printNo,DnoFree,X_SearchStr) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QDate first(2023, 1, 1);
    for (int i = 1; i <= kSlips; ++i) {
        const int kind = i % 5 < 3 ? 4 : 1 + i % 7;
        const QString date = first.addDays(i % 1100).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        const double price = 1000.0 * (i % 300) + 500;
        benchRequire(insert.exec({QString::number(kind), date, QString::number(i).rightJustified(6, u'0'),
                                  i % 3000, QStringLiteral("山田商事%1").arg(i % 3000),
                                  i % 4 == 0 ? QStringLiteral("本店") : QString(), price, price / 10,
                                  price * 1.1, price / 5, QStringLiteral("件名%1").arg(i % 50),
                                  i % 3 == 0 ? QStringLiteral("備考") : QString(), i % 40000 == 0, i % 6 == 0,
                                  i % 4, QString(), QStringLiteral("やまだ")}));
    }
    benchRequire(tx.commit());
}

bool onServer() {
    return !QUBRAdbConnection().driverName().contains(QLatin1String("SQLITE"));
}

// A statement as the engine runs it, every value of every row read.
qint64 readPlainly(const QString& sql, const QVariantList& values) {
    QSqlQuery q(QUBRAdbConnection());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    q.exec();
    QVector<QVector<QVariant>> out;
    const int columns = q.record().count();
    while (q.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) row[c] = q.value(c);
        out.append(row);
    }
    benchmark::DoNotOptimize(out.data());
    return out.size();
}

void BM_SlipListMonth200k(benchmark::State& state) {
    company();
    LBheadDENPYO list;
    for (auto _ : state) {
        list.loadData(4, kLater, kEarlier, 0, QString());
        benchmark::DoNotOptimize(list.TOTALpriceWithTax);
    }
    state.counters["rows"] = double(list.ListCount());
    benchCloseCompany();
}

void BM_BareSlipListMonth200k(benchmark::State& state) {
    company();
    // The list's statements with the flags as each engine stores them.
    const bool server = onServer();
    QVector<QUBRAstatement> statements = SlipListQuery::statements(4, kLater, kEarlier, 0, QString());
    for (QUBRAstatement& s : statements) {
        if (!server) s.sql.replace(QStringLiteral(" is true)"), QStringLiteral("='true')"));
        for (QVariant& v : s.values)
            if (v.typeId() == QMetaType::Bool)
                v = server ? QVariant(v.toBool() ? 1 : 0) : QVariant(QStringLiteral("true"));
    }
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QUBRAstatement& s : statements) rows += readPlainly(s.sql, s.values);
    }
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

void BM_KindIndexSlipListMonth200k(benchmark::State& state) {
    company();
    const bool server = onServer();
    const QString sql = QStringLiteral("select ") + SlipListQuery::query().selectList() +
                        QStringLiteral(" from TBLhead ") +
                        (server ? QStringLiteral("ignore index (IDX_HEAD_DCAT_DATE1,IDX_HEAD_DCAT_INVALID)")
                                : QStringLiteral("indexed by IDX_HEAD_DCAT")) +
                        QStringLiteral(
                            " where (TBLhead.Dcat='4') and ((((TBLhead.date1>='2025-06-01 00:00:00') and "
                            "(TBLhead.date1<='2025-06-30 00:00:00')) ) or (TBLhead.X_FLGinvalidData") +
                        (server ? QStringLiteral(" is true") : QStringLiteral("='true'")) +
                        QStringLiteral(
                            ")) order by TBLhead.X_FLGinvalidData DESC,TBLhead.date1 DESC,TBLhead.X_Dno DESC,"
                            "TBLhead.cust1U_CODE,TBLhead.U_CODE DESC");
    qint64 rows = 0;
    for (auto _ : state) rows = readPlainly(sql, {});
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

void BM_OrderLookup200k(benchmark::State& state) {
    company();
    LBjyuchuSearch list;
    for (auto _ : state) benchmark::DoNotOptimize(list.loadData(QString()));
    state.counters["rows"] = double(list.ListCount());
    benchCloseCompany();
}

void BM_BareOrderLookup200k(benchmark::State& state) {
    company();
    const QUBRAstatement s = OrderLookupQuery::statement(QString());
    qint64 rows = 0;
    for (auto _ : state) rows = readPlainly(s.sql, s.values);
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

}  // namespace

BENCHMARK(BM_SlipListMonth200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSlipListMonth200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindIndexSlipListMonth200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderLookup200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOrderLookup200k)->Unit(benchmark::kMillisecond);
