// Loading one month of the sales slip list from a company with 200,000 slips, with
// every row formatted and the totals summed, against the bare query that returns
// the same rows (the same statement, its columns read plainly).
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "data/MSThead.h"
#include "lib/QUBRAdb.h"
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
                                  i % 3 == 0 ? QStringLiteral("備考") : QString(), false, i % 6 == 0, i % 4,
                                  QString(), QStringLiteral("やまだ")}));
    }
    benchRequire(tx.commit());
}

void BM_SlipListMonth200k(benchmark::State& state) {
    company();
    qint64 rows = 0;
    for (auto _ : state) {
        const QUBRAresultTable table = SlipListQuery::run(4, kLater, kEarlier, 0, QString());
        const SlipListQuery::Totals totals = SlipListQuery::totals(table);
        rows = table.rowCount();
        benchmark::DoNotOptimize(totals);
    }
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

void BM_BareSlipListMonth200k(benchmark::State& state) {
    company();
    qint64 rows = 0;
    // The same statement as the library runs it on this engine.
    const bool server = !QUBRAdbConnection().driverName().contains(QLatin1String("SQLITE"));
    const QString invalid = server ? QStringLiteral("is true") : QStringLiteral("is 'true'");
    const QString sql =
        QStringLiteral(
            "select "
            "TBLhead.U_CODE,TBLhead.date1,TBLhead.X_Dno,TBLhead.cust1Name,TBLhead.cust2Name,TBLhead.price1,"
            "TBLhead.kenmei,TBLhead.memo,TBLhead.price2,TBLhead.price3,TBLhead.X_profit,TBLhead.Dcat,"
            "TBLhead.X_FLGinvalidData,TBLhead.printNo,TBLhead.DATEcreate,TBLhead.FLGtimeOut,TBLhead.DnoFree  "
            "from "
            "TBLhead where (TBLhead.Dcat='4') and ((((TBLhead.date1>='2025-06-01 00:00:00') and "
            "(TBLhead.date1<='2025-06-30 00:00:00')) ) or (TBLhead.X_FLGinvalidData %1)) order by "
            "TBLhead.X_FLGinvalidData DESC,TBLhead.date1 DESC,TBLhead.X_Dno "
            "DESC,TBLhead.cust1U_CODE,TBLhead.U_CODE "
            "DESC")
            .arg(invalid);
    for (auto _ : state) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        q.exec(sql);
        QVector<QVector<QVariant>> out;
        while (q.next()) {
            QVector<QVariant> row(17);
            for (int c = 0; c < 17; ++c) row[c] = q.value(c);
            out.append(row);
        }
        rows = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rows"] = double(rows);
    benchCloseCompany();
}

}  // namespace

BENCHMARK(BM_SlipListMonth200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSlipListMonth200k)->Unit(benchmark::kMillisecond);
