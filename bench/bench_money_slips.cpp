// Opening a stored receipt of a customer with 600 earlier receipt lines on the generated
// company, as the receipt window reads it (its header, its lines, the customer, the 500
// newest earlier lines into their result table), against the bare selects of the same
// rows. The receipts added for it are deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "slips/MoneyHistoryQuery.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"

namespace {

// Times reading one stored receipt with its lines, its customer and that customer's receipt
// history, once through the application's table objects and once as plain selects. Each benchmark
// adds its own receipts before the loop and removes them after it. The Stored record links the two
// steps: it says which receipt to open and where the added rows begin. Adding receipts also sets
// the application clock, so every addReceipts must be followed by removeReceipts.
constexpr int kReceipts = 120;
constexpr int kLinesEach = 5;

struct Stored {
    qint32 receipt = 0;
    qint32 customer = 0;
    // Highest keys in the two tables before anything was added; rows above them are the ones to
    // delete.
    qint64 head = 0;
    qint64 lines = 0;
};

// A table name cannot be bound as a parameter, so it is put into the SQL text. Callers pass
// literals.
qint64 highest(const char* table) {
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from %1").arg(QLatin1String(table)))
        .IdxField(1)
        .IntegerValue();
}

// 120 receipts of five lines for the first customer, dated over the generated months;
// the last is the one opened.
Stored addReceipts() {
    MSThead().checkTable();
    MSTmeisai().checkTable();
    Stored s;
    // Both marks must be read before the first save, or removeReceipts would leave some of the
    // added rows behind.
    s.head = highest("TBLhead");
    s.lines = highest("TBLmeisai");
    const QUBRArecordSet cust = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name from TBLcust where URflag is true order by U_CODE limit 1"));
    const QUBRArecordSet money =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,name from TBLcatMoney order by U_CODE"));
    s.customer = qint32(cust.IdxField(1).IntegerValue());
    // The receipts are dated six days apart from 2024-01-05, so the last falls on 2025-12-19 and
    // its date2 on 2026-01-08, both before this clock date.
    QUBRAsetClock(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    for (int r = 0; r < kReceipts; ++r) {
        SlipDocument doc;
        doc.head.Dcat = storedValue(SlipKind::Receipt);
        doc.head.cust1U_CODE = s.customer;
        doc.head.cust1Name = cust.IdxField(2).UTF8value();
        doc.head.date1 = QDateTime(QDate(2024, 1, 5).addDays(r * 6), QTime(0, 0));
        doc.head.date2 = doc.head.date1.addDays(20);
        for (int i = 0; i < kLinesEach; ++i) {
            DMSTmeisai l;
            // Cycles through the money categories when there are fewer than five: with three, the
            // lines use the first, second, third, first and second. At least one category must
            // exist.
            const QVector<QVariant>& row = money.row(i % money.RecordCount());
            l.no = i + 1;
            l.prodU_CODE = qint32(QUBRAfield(row[0], money.localFile()).IntegerValue());
            l.prodName = QUBRAfield(row[1], money.localFile()).UTF8value();
            // With a count of 1 the unit price equals the line price. The lines run from 1000 to
            // 5000, which makes 15000 per receipt.
            l.prodTanka = l.prodPrice = QUBRAcurrency::fromWhole(1000 * (i + 1));
            l.prodCount = QUBRAcurrency::fromWhole(1);
            l.prodMemo = QStringLiteral("入金%1").arg(r);
            doc.lines << l;
        }
        // Has to come after the last line is added and before the save, as the totals are worked
        // out on the document that is stored.
        SlipRules::applyTotals(doc);
        const SlipStore::Result saved = SlipStore::save(doc, {}, {});
        if (saved.outcome() != SlipStore::Outcome::Saved)
            benchRequire(QUBRAresult::failure(QStringLiteral("receipt save"), QStringLiteral("not saved")));
        // Overwritten on each pass, so the receipt saved last, which also has the latest date, is
        // the one left to open.
        s.receipt = saved.slipU_CODE;
    }
    return s;
}

void removeReceipts(const Stored& s) {
    // Deletes by key instead of by customer, so the customer's older slips stay. Anything else
    // added to these tables since the marks were taken would go too.
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE>?"), {s.lines}));
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE>?"), {s.head}));
    QUBRAsetClock(QDateTime());
}

void BM_ReceiptOpen(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const Stored s = addReceipts();
    // The table objects are created before the loop, so the timing covers their reads and not
    // their construction.
    MSThead head;
    MSTmeisai lines;
    MSTcust cust;
    qint64 earlier = 0;
    for (auto _ : state) {
        // The header comes first because the customer's key is taken from it. It is used
        // unchecked, relying on the receipt that addReceipts has just saved.
        const std::optional<DMSThead> h = head.recordOf(s.receipt);
        benchmark::DoNotOptimize(lines.LIBlinesOf(s.receipt));
        benchmark::DoNotOptimize(cust.recordOf(h->cust1U_CODE));
        earlier = MoneyHistoryQuery::run(h->cust1U_CODE, SlipKind::Receipt).rowCount();
    }
    state.counters["earlier"] = double(earlier);
    removeReceipts(s);
}

void BM_BareReceiptOpen(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const Stored s = addReceipts();
    qint64 earlier = 0;
    for (auto _ : state) {
        // The keys come from the set-up record, so these selects do not depend on each other's
        // results.
        benchReadPlainly({QStringLiteral("select * from TBLhead where U_CODE=?"), {s.receipt}});
        benchReadPlainly(
            {QStringLiteral("select * from TBLmeisai where U_U_CODE=? order by no,U_CODE"), {s.receipt}});
        benchReadPlainly({QStringLiteral("select * from TBLcust where U_CODE=?"), {s.customer}});
        // Runs the history query's own statement, so the "earlier" counter can be compared with
        // that of the other benchmark.
        earlier = benchReadPlainly(MoneyHistoryQuery::statement(s.customer, SlipKind::Receipt));
    }
    state.counters["earlier"] = double(earlier);
    removeReceipts(s);
}

}  // namespace

BENCHMARK(BM_ReceiptOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReceiptOpen)->Unit(benchmark::kMillisecond);
