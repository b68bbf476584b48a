// The statement window on the generated company after a full rebuild: opening it on the
// customer with the most slip lines, and stepping a month there (each a check list of
// every customer, whose ledgers still being rebuilt it marks, and that customer's lines
// of the month), each against the bare queries of the same rows read plainly.
#include <benchmark/benchmark.h>

#include <QPushButton>

#include <memory>

#include "bench/BenchSupport.h"
#include "data/SlipCodes.h"
#include "controls/EFcustBase.h"
#include "ledger/LedgerPass.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdb.h"
#include "statements/LBdemandPaymentCUSTlist.h"
#include "statements/StatementCustQuery.h"
#include "statements/StatementLinesQuery.h"
#include "statements/WseikyuShiharai.h"
#include "testsupport/TestAppContext.h"

namespace {

const MotoKgroup kMode{true, true};

qint64 first(const QString& sql) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    return rs.RecordCount() > 0 ? rs.IdxField(1).IntegerValue() : 0;
}

// The latest ledger month (the ledger rebuilt in full first when it is empty) and the
// customer with the most sales lines.
struct Place {
    int month = 0;
    qint32 cust = 0;
};

Place place() {
    static Place p;
    if (p.month) return p;
    if (first(QStringLiteral("select count(*) from TBLmotoK")) == 0) {
        benchRequire(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("update TBLcust set X_updateDate='1902-01-01 00:00:00',X_updateDateStart=null")));
        benchRequire(LedgerPass(LedgerPass::Side::Accounts).run());
    }
    p.month = int(first(QStringLiteral("select max(targetYM) from TBLmotoK")));
    p.cust =
        qint32(first(QStringLiteral("select custU_CODE from TBLmeisai where X_Dcat=%1 group by custU_CODE "
                                    "order by count(*) desc limit 1")
                         .arg(storedValue(SlipKind::Sale))));
    return p;
}

// The application's table objects, which the window's field reaches, with the place's
// month as the working month the window opens on, as its last use leaves it (without it
// the window would first read a month before any ledger row, which the bare reads never do).
std::unique_ptr<TestAppContext> application(const Place& p) {
    return benchApplication(p.month);
}

void openOn(WseikyuShiharai* w, const Place& p) {
    w->start(kMode.salesSide, kMode.closingDayBasis);
    w->EFyear->setText(QString::number(p.month / 100));
    w->EFmonth->setText(QString::number(p.month % 100));
    w->EFcust->setCustData(p.cust, QStringLiteral("-"));
}

void BM_StatementWindowOpen(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const Place p = place();
    auto app = application(p);
    int rows = 0;
    for (auto _ : state) {
        auto* w = new WseikyuShiharai;
        openOn(w, p);
        rows = w->LBlistCust->ListCount();
        delete w;
    }
    state.counters["customers"] = rows;
}

void BM_StatementMonthStep(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const Place p = place();
    auto app = application(p);
    auto* w = new WseikyuShiharai;
    openOn(w, p);
    int step = -1;
    for (auto _ : state) {
        (step < 0 ? w->PBbefore : w->PBnext)->click();
        step = -step;
    }
    state.counters["customers"] = w->LBlistCust->ListCount();
    delete w;
}

// The check list, and which of its customers are still being rebuilt: the marked rows,
// read once.
qint64 bareCheckList(int month) {
    return benchReadPlainly(benchAsTheEngineRunsIt(StatementCustQuery::statement(kMode, month))) +
           benchReadMarkedRows("TBLcust");
}

// What one refresh reads: the check list and the counterpart's lines.
qint64 bareRefresh(const Place& p, int month) {
    return bareCheckList(month) +
           benchReadPlainly(benchAsTheEngineRunsIt(StatementLinesQuery::statement(p.cust, month, kMode)));
}

// Opening reads the check list with no counterpart, then both with the chosen one.
void BM_BareStatementOpen(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const Place p = place();
    qint64 rows = 0;
    for (auto _ : state) rows = bareCheckList(p.month) + bareRefresh(p, p.month);
    state.counters["rows"] = double(rows);
}

void BM_BareStatementStep(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) return state.SkipWithError("no generated company");
    const Place p = place();
    const int before = p.month % 100 == 1 ? p.month - 89 : p.month - 1;
    bool back = true;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = bareRefresh(p, back ? before : p.month);
        back = !back;
    }
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_StatementWindowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementMonthStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStatementOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStatementStep)->Unit(benchmark::kMillisecond);
