// Saving a new 50-line sales slip, purchase slip and receipt into the generated company
// (200,000 slips at scale 1): numbering, header, lines and ledger marks in one locked
// transaction, against inserting the same header and lines with bare prepared
// statements in one transaction. The kinds share the set-up; the slips each run adds
// are deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "bench/BenchSupport.h"
#include "data/MSThead.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"

namespace {

constexpr int kLines = 50;

// A slip of the first partner of the kind's side with the first 50 products, dated
// inside the generated months; the clock stands in the same year, so the numbering
// scans it.
SlipDocument makeSlip(SlipKind kind) {
    MSThead().checkTable();  // as the program's start-up does: indexes added since the company was made
    QUBRAsetClock(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    const bool sale = kind == SlipKind::Sale;
    SlipDocument s;
    const QUBRArecordSet cust = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name from TBLcust where %1 is true order by U_CODE limit 1")
            .arg(sale ? QLatin1String("URflag") : QLatin1String("SHflag")));
    DMSThead& h = s.head;
    h.Dcat = storedValue(kind);
    h.cust1U_CODE = qint32(cust.IdxField(1).IntegerValue());
    h.cust1Name = cust.IdxField(2).UTF8value();
    if (sale) {
        h.cust2U_CODE = h.cust1U_CODE;
        h.cust2Name = h.cust1Name;
    }
    h.date1 = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    h.date2 = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    h.date3 = QDateTime(QDate(2026, 4, 30), QTime(0, 0));
    h.kenmei = QStringLiteral("定期納品");
    h.taxRate = 0.1;
    h.taxRise = storedValue(PostingUnit::PerSlip);
    if (SlipKindTraits::of(kind).lineEditor == SlipLineEditorKind::Money) {
        // Money lines: the categories in turn, amounts without tax.
        h.taxRate = 0;
        h.taxRise = 0;
        const QUBRArecordSet money =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,name from TBLcatMoney order by U_CODE"));
        for (int i = 0; i < kLines && money.RecordCount() > 0; ++i) {
            DMSTmeisai l;
            const QVector<QVariant>& row = money.row(i % money.RecordCount());
            l.no = i + 1;
            l.prodU_CODE = qint32(QUBRAfield(row[0], money.localFile()).IntegerValue());
            l.prodName = QUBRAfield(row[1], money.localFile()).UTF8value();
            l.prodTanka = l.prodPrice = QUBRAcurrency::fromWhole(10000 + i);
            l.prodCount = QUBRAcurrency::fromWhole(1);
            l.prodMemo = QStringLiteral("第%1回").arg(i + 1);
            s.lines.append(l);
        }
        SlipRules::applyTotals(s);
        return s;
    }
    const QUBRArecordSet prods = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name,kataban from TBLprod order by U_CODE limit %1").arg(kLines));
    for (int i = 0; i < prods.RecordCount(); ++i) {
        DMSTmeisai l;
        l.no = i + 1;
        l.prodU_CODE = qint32(QUBRAfield(prods.row(i)[0], prods.localFile()).IntegerValue());
        l.prodName = QUBRAfield(prods.row(i)[1], prods.localFile()).UTF8value();
        l.prodKataban = QUBRAfield(prods.row(i)[2], prods.localFile()).UTF8value();
        l.prodTanka = QUBRAcurrency::fromWhole(1000);
        l.prodCount = QUBRAcurrency::fromWhole(10);
        l.prodGenka = QUBRAcurrency::fromWhole(sale ? 600 : 0);
        l.prodPrice = QUBRAcurrency::fromWhole(10000);
        l.prodTaxU = storedValue(TaxKind::Added);
        s.lines.append(l);
    }
    SlipRules::applyTotals(s);
    return s;
}

void slipSave50(benchmark::State& state, SlipKind kind) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const SlipDocument s = makeSlip(kind);
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    for (auto _ : state) {
        const SlipStore::Result r = SlipStore::save(s, {}, {});
        if (!r.is(SlipStore::Outcome::Saved)) state.SkipWithError("save failed");
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

void BM_SalesSlipSave50(benchmark::State& state) {
    slipSave50(state, SlipKind::Sale);
}

void BM_PurchaseSlipSave50(benchmark::State& state) {
    slipSave50(state, SlipKind::Purchase);
}

void BM_ReceiptSave50(benchmark::State& state) {
    slipSave50(state, SlipKind::Receipt);
}

// The yearly numbering's read alone, as a save makes it, for a kind with many slips this
// year and one with fewer.
void numbering(benchmark::State& state, SlipKind kind) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    MSThead().checkTable();
    for (auto _ : state) {
        qint32 highest = 0;
        if (!MSThead::LIBhighestNumber(storedValue(kind), 2026, highest))
            state.SkipWithError("select failed");
        benchmark::DoNotOptimize(highest);
    }
}

void BM_SalesNumbering(benchmark::State& state) {
    numbering(state, SlipKind::Sale);
}

void BM_PurchaseNumbering(benchmark::State& state) {
    numbering(state, SlipKind::Purchase);
}

void bareSlipInsert50(benchmark::State& state, SlipKind kind) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const bool sale = kind == SlipKind::Sale;
    const SlipDocument s = makeSlip(kind);
    const DMSThead& h = s.head;
    const auto text = [](const QDateTime& d) {
        return QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    };
    const QVariant date1 = text(h.date1);
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    QSqlDatabase db = QUBRAdbConnection();
    QStringList headColumns = {"Dcat",    "cust1U_CODE",  "cust1Name",      "date1",        "date2",
                               "date3",   "staff1U_CODE", "staff2U_CODE",   "staff3U_CODE", "kenmei",
                               "memo",    "price1",       "price2",         "price3",       "taxCalc",
                               "taxRise", "taxRate",      "X_shitenU_CODE", "X_SearchStr",  "X_no",
                               "X_Dno",   "DATEcreate",   "DATEmodify"};
    QStringList lineColumns = {
        "U_U_CODE", "no",        "custU_CODE",  "custU_CODE2",    "prodU_CODE",        "prodKataban",
        "prodName", "prodTanka", "prodGenka",   "prodCount",      "prodUnit",          "prodPrice",
        "prodTaxU", "prodTax",   "prodMemo",    "PreStageU_CODE", "X_prodPriceForTax", "X_Dcat",
        "X_Ddate",  "X_profit",  "X_searchStr", "X_Dno",          "DATEcreate",        "DATEmodify"};
    const bool receipt = kind == SlipKind::Receipt;
    if (sale)
        headColumns << "DnoFree"
                    << "cust2U_CODE"
                    << "cust2Name"
                    << "printPaperType"
                    << "X_profit";
    else if (receipt)
        headColumns << "uniqueIPu_code";
    else
        lineColumns << "prodTaxS";
    QSqlQuery insertHead = benchPreparedInsert(db, "TBLhead", headColumns);
    QSqlQuery insertLine = benchPreparedInsert(db, "TBLmeisai", lineColumns);
    int n = 0;
    for (auto _ : state) {
        const QVariant now = text(QUBRAnow());
        const QString dno = QStringLiteral("26-9%1").arg(++n, 4, 10, QLatin1Char('0'));
        db.transaction();
        QVariantList headValues = {storedValue(kind),
                                   h.cust1U_CODE,
                                   h.cust1Name,
                                   date1,
                                   text(h.date2),
                                   text(h.date3),
                                   0,
                                   0,
                                   0,
                                   h.kenmei,
                                   h.memo,
                                   h.price1.toDouble(),
                                   h.price2.toDouble(),
                                   h.price3.toDouble(),
                                   0,
                                   1,
                                   h.taxRate,
                                   0,
                                   QUBRAmakeSearchStr(h.cust1Name + h.cust2Name + h.kenmei),
                                   90000 + n,
                                   dno,
                                   now,
                                   now};
        if (sale) headValues << h.DnoFree << h.cust2U_CODE << h.cust2Name << 0 << h.X_profit.toDouble();
        if (receipt) headValues << h.uniqueIPu_code;
        for (const QVariant& v : headValues) insertHead.addBindValue(v);
        // A baseline whose statements fail measures nothing: it says so instead.
        if (!insertHead.exec()) {
            state.SkipWithError(insertHead.lastError().text().toStdString().c_str());
            break;
        }
        const QVariant code = insertHead.lastInsertId();
        for (const DMSTmeisai& l : s.lines) {
            QVariantList values = {code,
                                   l.no,
                                   h.cust1U_CODE,
                                   h.cust2U_CODE,
                                   l.prodU_CODE,
                                   l.prodKataban,
                                   l.prodName,
                                   l.prodTanka.toDouble(),
                                   l.prodGenka.toDouble(),
                                   l.prodCount.toDouble(),
                                   0,
                                   l.prodPrice.toDouble(),
                                   1,
                                   l.prodTax.toDouble(),
                                   QString(),
                                   0,
                                   l.X_prodPriceForTax.toDouble(),
                                   storedValue(kind),
                                   date1,
                                   l.X_profit.toDouble(),
                                   l.prodName,
                                   dno,
                                   now,
                                   now};
            if (!sale && !receipt) values << 1;
            for (const QVariant& v : values) insertLine.addBindValue(v);
            if (!insertLine.exec()) state.SkipWithError(insertLine.lastError().text().toStdString().c_str());
        }
        db.commit();
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

void BM_BareSalesSlipInsert50(benchmark::State& state) {
    bareSlipInsert50(state, SlipKind::Sale);
}

void BM_BarePurchaseSlipInsert50(benchmark::State& state) {
    bareSlipInsert50(state, SlipKind::Purchase);
}

void BM_BareReceiptInsert50(benchmark::State& state) {
    bareSlipInsert50(state, SlipKind::Receipt);
}

}  // namespace

BENCHMARK(BM_SalesSlipSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSalesSlipInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchaseSlipSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePurchaseSlipInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReceiptInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesNumbering)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchaseNumbering)->Unit(benchmark::kMillisecond);
