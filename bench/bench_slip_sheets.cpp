// The estimate sheet on the generated company: a stored 1,000-line estimate loaded for
// printing (header, customer, lines with their printed memos, unit names) against the
// bare selects of the same rows, and the whole run drawn into the recorder beside it.
// The estimate each run adds is deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "bench/BenchSupport.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRArecorderGraphics.h"
#include "slips/EstimatePrintLayout.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"
#include "testsupport/TestAppContext.h"

namespace {

constexpr int kLines = 1000;

// A stored estimate of the first customer with `kLines` lines of the first products, every
// third with a memo; saved once per benchmark and taken out again.
struct StoredEstimate {
    qint32 code = 0;
    qint64 head = 0;
    qint64 lines = 0;

    bool open() {
        if (!benchOpenGeneratedCompany()) return false;
        head = benchHighestKey("TBLhead");
        lines = benchHighestKey("TBLmeisai");
        QUBRAsetClock(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        SlipDocument s;
        const BenchPartner cust = benchFirstPartner(false);
        DMSThead& h = s.head;
        h.Dcat = storedValue(SlipKind::Estimate);
        h.cust1U_CODE = h.cust2U_CODE = cust.code;
        h.cust1Name = h.cust2Name = cust.name;
        h.date1 = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
        h.ESTnouki = QStringLiteral("受注後2週間");
        s.lines = benchProductLines(kLines, 1000, 10);
        for (int i = 0; i < kLines; i += 3) s.lines[i].prodMemo = QStringLiteral("納期別途");
        SlipRules::applyTotals(s);
        const SlipStore::Result saved = SlipStore::save(s, {}, {});
        QUBRAsetClock(QDateTime());
        if (!saved.is(SlipStore::Outcome::Saved)) return false;
        code = saved.slipU_CODE;
        return true;
    }
    // False, the benchmark skipped, when there is no estimate to print.
    bool opened(benchmark::State& state) {
        if (open()) return true;
        state.SkipWithError("no generated company, or the estimate was not saved");
        return false;
    }
    void close() { benchRemoveSlipsAfter(head, lines); }
};

// The application's table objects and settings row, as a print finds them.
std::unique_ptr<TestAppContext> openApp() {
    auto app = std::make_unique<TestAppContext>();
    app->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    return app;
}

void BM_EstimatePrintLoad1000(benchmark::State& state) {
    StoredEstimate estimate;
    if (!estimate.opened(state)) return;
    auto app = openApp();
    for (auto _ : state) {
        SlipPrintData slip;
        if (!slip.load(estimate.code) || slip.lines.size() != kLines) state.SkipWithError("lines missing");
        benchmark::DoNotOptimize(slip.rows.size());
    }
    app.reset();
    estimate.close();
}

// The same rows read bare: the header, the customer, the lines in their order, the units.
void BM_BareEstimatePrintSelects1000(benchmark::State& state) {
    StoredEstimate estimate;
    if (!estimate.opened(state)) return;
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery head(db), cust(db), lines(db), units(db);
    head.prepare(QStringLiteral("select * from TBLhead where U_CODE=? order by U_CODE"));
    cust.prepare(QStringLiteral(
        "select * from TBLcust where U_CODE=(select cust2U_CODE from TBLhead where U_CODE=?)"));
    lines.prepare(QStringLiteral("select * from TBLmeisai where U_U_CODE=? order by no,U_CODE"));
    units.prepare(QStringLiteral("select U_CODE,name from TBLunit"));
    for (auto _ : state) {
        for (QSqlQuery* q : {&head, &cust, &lines, &units}) {
            if (q != &units) q->addBindValue(estimate.code);
            if (!q->exec()) {
                state.SkipWithError(q->lastError().text().toStdString().c_str());
                break;
            }
            benchmark::DoNotOptimize(benchReadAll(*q));
        }
    }
    estimate.close();
}

// The whole run without the dialogs: loaded, then every page drawn into the recorder.
void BM_EstimatePrintRun1000(benchmark::State& state) {
    StoredEstimate estimate;
    if (!estimate.opened(state)) return;
    auto app = openApp();
    for (auto _ : state) {
        SlipPrintData slip;
        if (!slip.load(estimate.code)) state.SkipWithError("not loaded");
        QUBRArecorderGraphics g(575, 802);
        EstimatePrintLayout(slip, {}).print(g);
        benchmark::DoNotOptimize(g.pageCount());
    }
    app.reset();
    estimate.close();
}

}  // namespace

BENCHMARK(BM_EstimatePrintLoad1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEstimatePrintSelects1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstimatePrintRun1000)->Unit(benchmark::kMillisecond);
