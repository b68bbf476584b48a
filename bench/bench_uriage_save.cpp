// Saving a new 50-line sales slip, purchase slip and receipt, and a sale with the receipt
// that pays it as one unit, into the generated company (200,000 slips at scale 1):
// numbering, header, lines and ledger marks in one locked transaction, against inserting the same header and
// lines with bare prepared statements in one transaction. The kinds share the set-up; the slips each run adds
// are deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/MSThead.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"

namespace {

// Times SlipStore against hand-written inserts of the same documents. makeSlip builds a slip in
// memory for either side: slipSave50 and BM_SaleWithReceiptSave50 pass it to SlipStore, while
// bareSlipsInsert50 gives it to BareSlip objects that write it through two prepared statements.
// The benchmarks that write keep one order of calls: open the company, build the slips (which also
// fixes the clock), read the highest keys, run the timed loop, remove the rows above those keys,
// and hand the clock an empty time. The numbering benchmarks only read, so they need neither clock
// nor removal.
constexpr int kLines = 50;

// A slip of the first partner of the kind's side with the first 50 products, dated
// inside the generated months; the clock stands in the same year, so the numbering
// scans it.
SlipDocument makeSlip(SlipKind kind) {
    MSThead().checkTable();  // as the program's start-up does: indexes added since the company was made
    // The fixed clock outlives this call. Each caller ends with QUBRAsetClock(QDateTime()), so
    // that the date does not carry over into the benchmarks that follow.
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
        // Only a sale fills the second customer, with the same partner as the first; the other
        // kinds keep the default that a new header has.
        h.cust2U_CODE = h.cust1U_CODE;
        h.cust2Name = h.cust1Name;
    }
    h.date1 = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    h.date2 = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    h.date3 = QDateTime(QDate(2026, 4, 30), QTime(0, 0));
    h.kenmei = QStringLiteral("定期納品");
    h.taxRate = 0.1;
    h.taxRise = storedValue(PostingUnit::PerSlip);
    // Which lines are built depends on the kind's line editor, not on the kind itself: a money
    // kind takes its lines from TBLcatMoney and returns early, any other goes on to the products
    // below.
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
            // The amount grows by one per line, from 10000 to 10049, so 50 lines add up to 501225.
            // Unit price and line price are equal because the count is 1.
            l.prodTanka = l.prodPrice = QUBRAcurrency::fromWhole(10000 + i);
            l.prodCount = QUBRAcurrency::fromWhole(1);
            l.prodMemo = QStringLiteral("第%1回").arg(i + 1);
            s.lines.append(l);
        }
        // Runs once all lines are in place and the tax fields are set. Nothing above assigns
        // price1 to price3 or the lines' tax and profit, yet BareSlip binds them from this
        // document, so both sides depend on this call.
        SlipRules::applyTotals(s);
        return s;
    }
    const QUBRArecordSet prods = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name,kataban from TBLprod order by U_CODE limit %1").arg(kLines));
    // Runs over the rows found, not up to kLines: a company with fewer than 50 products gives a
    // shorter slip, on the bare side as well, since both use this document.
    for (int i = 0; i < prods.RecordCount(); ++i) {
        DMSTmeisai l;
        l.no = i + 1;
        l.prodU_CODE = qint32(QUBRAfield(prods.row(i)[0], prods.localFile()).IntegerValue());
        l.prodName = QUBRAfield(prods.row(i)[1], prods.localFile()).UTF8value();
        l.prodKataban = QUBRAfield(prods.row(i)[2], prods.localFile()).UTF8value();
        l.prodTanka = QUBRAcurrency::fromWhole(1000);
        l.prodCount = QUBRAcurrency::fromWhole(10);
        l.prodGenka = QUBRAcurrency::fromWhole(sale ? 600 : 0);
        // Set directly as unit price times count, 1000 x 10; a change to either of those needs
        // this figure changed too. Fifty such lines make 500000.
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
    // Must be read before the first save: the removal after the loop tells the added rows from the
    // generated ones only by their keys being higher than these two.
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    for (auto _ : state) {
        const SlipStore::Result r = SlipStore::save(s, {}, {});
        // A failed save is reported without returning, so the removal and the clock call below the
        // loop still run.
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

// A sale and the receipt that pays it, saved as one unit (the register's sale).
void BM_SaleWithReceiptSave50(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    SlipDocument sale = makeSlip(SlipKind::Sale);
    // The flag is set on the sale alone, before the unit copies it; a change to `sale` after the
    // next line would not reach the saved slips.
    sale.head.FLGuniqueIP = true;
    // The sale stands first. Only the receipt's entry gives a fourth value, 0, which is the sale's
    // position in this vector.
    const QVector<SlipStore::UnitSlip> unit = {{sale, {}, {}}, {makeSlip(SlipKind::Receipt), {}, {}, 0}};
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    for (auto _ : state) {
        const SlipStore::UnitResult r = SlipStore::saveAll(unit);
        if (!r.is(SlipStore::Outcome::Saved)) state.SkipWithError("save failed");
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

// The yearly numbering's read alone, as a save makes it, for a kind with many slips this
// year and one with fewer.
void numbering(benchmark::State& state, SlipKind kind) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    // makeSlip is not called here, so the indexes have to be brought up to date separately, before
    // the timed reads.
    MSThead().checkTable();
    for (auto _ : state) {
        // Starts from 0 in each round, so no round sees the number found by the one before it. The
        // year is passed as an argument, which is why the clock is left alone.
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

// Gives the date as text for binding, for example 2026-03-20 00:00:00 for the slip's date1. An
// invalid date becomes an empty string, not a null.
QVariant dateText(const QDateTime& d) {
    return QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// One kind's slip written with bare prepared statements: its header, then its lines.
class BareSlip {
public:
    // Prepares both inserts once, so a round pays only for binding and executing. Binding goes by
    // position, so the columns here and the values in insert() must change together and in the
    // same order. The extra columns of a kind come last: a header has 23 columns, 28 for a sale
    // and 24 for a receipt; a line has 24, or 25 for the remaining kind.
    BareSlip(QSqlDatabase& db, SlipKind kind, SlipDocument slip) : kind_(kind), s_(std::move(slip)) {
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
        if (sale())
            headColumns << "DnoFree"
                        << "cust2U_CODE"
                        << "cust2Name"
                        << "printPaperType"
                        << "X_profit";
        else if (receipt())
            headColumns << "uniqueIPu_code";
        else
            lineColumns << "prodTaxS";
        head_ = benchPreparedInsert(db, "TBLhead", headColumns);
        lines_ = benchPreparedInsert(db, "TBLmeisai", lineColumns);
    }

    // Writes the slip as number `n`, paying the slip `paid` (a receipt); its key, or
    // nothing with the engine's message in `error`.
    QVariant insert(int n, const QVariant& now, const QVariant& paid, QString& error) {
        const DMSThead& h = s_.head;
        const QVariant date1 = dateText(h.date1);
        // The number is padded to four digits after the fixed 9: n = 7 gives "26-90007", matching
        // the 90007 bound as X_no. The two agree in this way as long as n stays below 10000.
        const QString dno = QStringLiteral("26-9%1").arg(n, 4, 10, QLatin1Char('0'));
        QVariantList headValues = {storedValue(kind_),
                                   h.cust1U_CODE,
                                   h.cust1Name,
                                   date1,
                                   dateText(h.date2),
                                   dateText(h.date3),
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
        if (sale()) headValues << h.DnoFree << h.cust2U_CODE << h.cust2Name << 0 << h.X_profit.toDouble();
        // A valid `paid` is the key of the slip written just before in the same round. A receipt
        // inserted alone gets no such key and falls back to the value in its own header.
        if (receipt()) headValues << (paid.isValid() ? paid : QVariant(h.uniqueIPu_code));
        // addBindValue fills the placeholders from left to right, and exec() starts the count
        // again, so the same prepared query serves every round.
        for (const QVariant& v : headValues) head_.addBindValue(v);
        if (!head_.exec()) {
            error = head_.lastError().text();
            return {};
        }
        // The header has to be written first, because each line stores this key as its U_U_CODE.
        const QVariant code = head_.lastInsertId();
        for (const DMSTmeisai& l : s_.lines) {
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
                                   storedValue(kind_),
                                   date1,
                                   l.X_profit.toDouble(),
                                   l.prodName,
                                   dno,
                                   now,
                                   now};
            // The value for prodTaxS, which the constructor appends under the same condition. If
            // the two conditions differed, the number of values would no longer match the
            // placeholders.
            if (!sale() && !receipt()) values << 1;
            for (const QVariant& v : values) lines_.addBindValue(v);
            if (!lines_.exec()) {
                // The header and the earlier lines are already written at this point. Nothing is
                // undone here; the transaction belongs to the caller.
                error = lines_.lastError().text();
                return {};
            }
        }
        // The caller hands this key to the next slip of the round as `paid`.
        return code;
    }

private:
    bool sale() const { return kind_ == SlipKind::Sale; }
    bool receipt() const { return kind_ == SlipKind::Receipt; }

    SlipKind kind_;
    SlipDocument s_;
    QSqlQuery head_, lines_;
};

// The bare statements of `kinds`' slips in one transaction per round, each receipt paying
// the sale before it.
void bareSlipsInsert50(benchmark::State& state, std::initializer_list<SlipKind> kinds) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    QSqlDatabase db = QUBRAdbConnection();
    std::vector<std::unique_ptr<BareSlip>> slips;
    for (SlipKind kind : kinds) slips.push_back(std::make_unique<BareSlip>(db, kind, makeSlip(kind)));
    // Counts on across kinds and rounds and is never reset, so no two slips of a run share a
    // number: a sale and its receipt take 1 and 2 in the first round, 3 and 4 in the second.
    int n = 0;
    QString error;
    for (auto _ : state) {
        const QVariant now = dateText(QUBRAnow());
        db.transaction();
        // Declared inside the loop, so each round starts without a key and a receipt cannot point
        // to a sale of an earlier round.
        QVariant paid;
        for (auto& slip : slips) {
            paid = slip->insert(++n, now, paid, error);
            // A baseline whose statements fail measures nothing: it says so instead.
            if (!paid.isValid()) break;
        }
        // Also reached after a failed insert, so the transaction is closed before the loop is
        // left. Rows written up to the failure are committed and then go with the removal below.
        db.commit();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

void bareSlipInsert50(benchmark::State& state, SlipKind kind) {
    bareSlipsInsert50(state, {kind});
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

void BM_BareSaleWithReceiptInsert50(benchmark::State& state) {
    // The order matters: the receipt takes the key returned by the slip before it, so the sale
    // must come first.
    bareSlipsInsert50(state, {SlipKind::Sale, SlipKind::Receipt});
}

}  // namespace

// Benchmarks run in the order of registration, so each save is followed directly by its bare
// counterpart and the two times stand together in the report. The two numbering reads have no
// counterpart.
BENCHMARK(BM_SalesSlipSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSalesSlipInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchaseSlipSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePurchaseSlipInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReceiptInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleWithReceiptSave50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSaleWithReceiptInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesNumbering)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchaseNumbering)->Unit(benchmark::kMillisecond);
