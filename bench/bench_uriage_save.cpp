// Saving a new 50-line sales slip into the generated company (200,000 slips at scale
// 1): numbering, header, lines and ledger marks in one locked transaction, against
// inserting the same header and lines with bare prepared statements in one transaction.
// The slips each run adds are deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "data/MSThead.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"

namespace {

constexpr int kLines = 50;

// A slip of the first customer with the first 50 products, dated inside the
// generated months; the clock stands in the same year, so the numbering scans it.
SlipDocument makeSlip() {
    MSThead().checkTable();  // as the program's start-up does: indexes added since the company was made
    QUBRAsetClock(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    SlipDocument s;
    const QUBRArecordSet cust = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name from TBLcust where URflag is true order by U_CODE limit 1"));
    DMSThead& h = s.head;
    h.Dcat = storedValue(SlipKind::Sale);
    h.cust1U_CODE = h.cust2U_CODE = qint32(cust.IdxField(1).IntegerValue());
    h.cust1Name = h.cust2Name = cust.IdxField(2).UTF8value();
    h.date1 = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    h.date2 = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    h.date3 = QDateTime(QDate(2026, 4, 30), QTime(0, 0));
    h.kenmei = QStringLiteral("定期納品");
    h.taxRate = 0.1;
    h.taxRise = storedValue(PostingUnit::PerSlip);
    const QUBRArecordSet prods = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name,kataban from TBLprod order by U_CODE limit %1").arg(kLines));
    for (int i = 0; i < prods.RecordCount(); ++i) {
        DMSTmeisai l;
        l.no = i + 1;
        l.prodU_CODE = qint32(QUBRAfield(prods.row(i)[0], prods.localFile()).IntegerValue());
        l.prodName = QUBRAfield(prods.row(i)[1], prods.localFile()).UTF8value();
        l.prodKataban = QUBRAfield(prods.row(i)[2], prods.localFile()).UTF8value();
        l.prodTanka = 1000;
        l.prodCount = 10;
        l.prodGenka = 600;
        l.prodPrice = 10000;
        l.prodTaxU = storedValue(TaxKind::Added);
        s.lines.append(l);
    }
    SlipRules::applyTotals(s);
    return s;
}

qint64 highest(const char* table) {
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from %1").arg(QLatin1String(table)))
        .IdxField(1)
        .IntegerValue();
}

// Takes the run's slips out again so the shared company stays as generated.
void removeAfter(qint64 head, qint64 lines) {
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE>?"), {lines}));
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE>?"), {head}));
}

void BM_SalesSlipSave50(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const SlipDocument s = makeSlip();
    const qint64 head = highest("TBLhead"), lines = highest("TBLmeisai");
    for (auto _ : state) {
        const SlipStore::Result r = SlipStore::save(s, {}, {});
        if (r.outcome != SlipStore::Outcome::Saved) state.SkipWithError("save failed");
    }
    removeAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

void BM_BareSalesSlipInsert50(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const SlipDocument s = makeSlip();
    const DMSThead& h = s.head;
    const QString date1 = h.date1.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const qint64 head = highest("TBLhead"), lines = highest("TBLmeisai");
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery insertHead(db);
    insertHead.prepare(QStringLiteral(
        "insert into TBLhead (Dcat,DnoFree,cust1U_CODE,cust1Name,cust2U_CODE,cust2Name,date1,date2,"
        "date3,staff1U_CODE,staff2U_CODE,staff3U_CODE,kenmei,memo,price1,price2,price3,taxCalc,"
        "taxRise,taxRate,printPaperType,X_profit,X_shitenU_CODE,X_SearchStr,X_no,X_Dno,DATEcreate,"
        "DATEmodify) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    QSqlQuery insertLine(db);
    insertLine.prepare(QStringLiteral(
        "insert into TBLmeisai (U_U_CODE,no,custU_CODE,custU_CODE2,prodU_CODE,prodKataban,prodName,"
        "prodTanka,prodGenka,prodCount,prodUnit,prodPrice,prodTaxU,prodTax,prodMemo,PreStageU_CODE,"
        "X_prodPriceForTax,X_Dcat,X_Ddate,X_profit,X_searchStr,X_Dno,DATEcreate,DATEmodify) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    int n = 0;
    for (auto _ : state) {
        const QString now = QUBRAnow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString dno = QStringLiteral("26-9%1").arg(++n, 4, 10, QLatin1Char('0'));
        db.transaction();
        for (const QVariant& v : {QVariant(4),
                                  QVariant(h.DnoFree),
                                  QVariant(h.cust1U_CODE),
                                  QVariant(h.cust1Name),
                                  QVariant(h.cust2U_CODE),
                                  QVariant(h.cust2Name),
                                  QVariant(date1),
                                  QVariant(h.date2.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                                  QVariant(h.date3.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                                  QVariant(0),
                                  QVariant(0),
                                  QVariant(0),
                                  QVariant(h.kenmei),
                                  QVariant(h.memo),
                                  QVariant(h.price1),
                                  QVariant(h.price2),
                                  QVariant(h.price3),
                                  QVariant(0),
                                  QVariant(1),
                                  QVariant(h.taxRate),
                                  QVariant(0),
                                  QVariant(h.X_profit),
                                  QVariant(0),
                                  QVariant(QUBRAmakeSearchStr(h.cust1Name + h.cust2Name + h.kenmei)),
                                  QVariant(90000 + n),
                                  QVariant(dno),
                                  QVariant(now),
                                  QVariant(now)})
            insertHead.addBindValue(v);
        insertHead.exec();
        const QVariant code = insertHead.lastInsertId();
        for (const DMSTmeisai& l : s.lines) {
            for (const QVariant& v : {code,
                                      QVariant(l.no),
                                      QVariant(h.cust1U_CODE),
                                      QVariant(h.cust2U_CODE),
                                      QVariant(l.prodU_CODE),
                                      QVariant(l.prodKataban),
                                      QVariant(l.prodName),
                                      QVariant(l.prodTanka),
                                      QVariant(l.prodGenka),
                                      QVariant(l.prodCount),
                                      QVariant(0),
                                      QVariant(l.prodPrice),
                                      QVariant(1),
                                      QVariant(l.prodTax),
                                      QVariant(QString()),
                                      QVariant(0),
                                      QVariant(l.X_prodPriceForTax),
                                      QVariant(4),
                                      QVariant(date1),
                                      QVariant(l.X_profit),
                                      QVariant(l.prodName),
                                      QVariant(dno),
                                      QVariant(now),
                                      QVariant(now)})
                insertLine.addBindValue(v);
            insertLine.exec();
        }
        db.commit();
    }
    removeAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

}  // namespace

BENCHMARK(BM_SalesSlipSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSalesSlipInsert50)->Unit(benchmark::kMillisecond);
