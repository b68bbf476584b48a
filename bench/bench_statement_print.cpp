// The billing statements, original and copy, of every customer closing on the 20th for
// the latest ledger month on the generated company after a full rebuild: prepared as the
// print batch reads them (slip check, customer, figures, lines, memo rows), against the
// bare selects of the same figures and lines per customer; drawing them into the
// recorder is reported beside.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchSupport.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRArecorderGraphics.h"
#include "statements/BillingStatementLayout.h"
#include "statements/SlipCheck.h"
#include "statements/StatementPeriod.h"
#include "statements/StatementPrintData.h"
#include "testsupport/TestAppContext.h"

namespace {

// The select has no order by, so the codes come in whatever order the server returns them; the
// benchmarks below need only the set.
QVector<qint32> closingOnThe20th() {
    QVector<qint32> codes;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE from TBLcust where URflag is true and URlimitDay=20"));
    for (int i = 0; i < rs.RecordCount(); ++i)
        codes << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
    return codes;
}

// Holds what each benchmark reads, filled by open(). When open() returns false the context is null
// and the month is 0, so the caller has to stop there.
struct Company {
    std::unique_ptr<TestAppContext> app;
    int month = 0;
    QVector<qint32> codes;
    bool open() {
        if (!benchOpenGeneratedCompany()) return false;
        month = benchAccountsLedgerMonth();
        codes = closingOnThe20th();
        // The context must be made before the next line, which reaches the parameter table through
        // it. It then lives as long as this object, through the whole timed loop.
        app = std::make_unique<TestAppContext>();
        app->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
        return true;
    }
};

// One entry per customer with something to print, so the result can be shorter than the list of
// codes. The original and the copy share that entry.
std::vector<std::shared_ptr<const StatementPrintData>> prepare(const Company& c) {
    std::vector<std::shared_ptr<const StatementPrintData>> all;
    for (const qint32 code : c.codes) {
        // A customer for whom the slip check finds something is skipped before the load, so only
        // the check's own cost is timed for it.
        if (SlipCheck::find(code, c.month, true)) continue;
        auto d =
            std::make_shared<const StatementPrintData>(StatementPrintData::load(code, c.month, true, true));
        if (d->found && !d->nothingToPrint()) all.push_back(d);
    }
    return all;
}

void BM_BillingStatementsPrepare(benchmark::State& state) {
    Company c;
    if (!c.open()) return state.SkipWithError("no generated company");
    size_t statements = 0;
    // The vector is a temporary, so freeing the prepared data is timed along with loading it.
    for (auto _ : state) statements = prepare(c).size();
    // Doubled for original and copy: 40 prepared customers are reported as 80 statements.
    state.counters["statements"] = double(statements * 2);
}

// Four selects for each code, with none skipped by a slip check as prepare() does.
void BM_BareBillingStatementSelects(benchmark::State& state) {
    Company c;
    if (!c.open()) return state.SkipWithError("no generated company");
    const StatementPeriod period = StatementPeriod::of(c.month);
    const QString from = period.start(), to = period.end();
    // Called inside the timed loop, so adapting each statement is part of the measured time.
    const auto plain = [](const QString& sql, const QVariantList& values) {
        return benchReadPlainly(benchAsTheEngineRunsIt(QUBRAstatement{sql, values}));
    };
    qint64 rows = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the rows of one pass and not a sum that grows
        // with the iterations.
        rows = 0;
        for (const qint32 code : c.codes) {
            rows +=
                plain(QStringLiteral("select name,URlimitDay,addzip1,addzip2,add1,add2,add3,FLGcompany from "
                                     "TBLcust where U_CODE=?"),
                      {code});
            // Takes the newest ledger row up to the month: with rows for 202504 and 202506 and
            // month 202505, it reads 202504.
            rows += plain(QStringLiteral("select * from TBLmotoK where custU_CODE=? and targetYM<=? order by "
                                         "targetYM desc limit 1"),
                          {code, c.month});
            // A slip counts when either of its dates lies in the period, so both bounds are bound
            // twice, in placeholder order.
            rows += plain(QStringLiteral("select TBLhead.U_CODE from TBLhead where cust1U_CODE=? and "
                                         "((date2>=? and date2<=?) or (date1>=? and date1<=?))"),
                          {code, from, to, from, to});
            // Here date2 alone decides the period. The left join keeps lines whose unit has no row
            // in TBLunit.
            rows += plain(
                QStringLiteral("select TBLhead.Dcat,TBLhead.date1,TBLhead.X_Dno,TBLhead.DnoFree,"
                               "TBLhead.taxRise,TBLhead.price2,TBLmeisai.prodName,TBLmeisai.prodTanka,"
                               "TBLmeisai.prodCount,TBLunit.name,TBLmeisai.prodPrice,TBLmeisai.prodTax,"
                               "TBLmeisai.FLGlastMeisai,TBLmeisai.prodMemo from TBLmeisai inner join TBLhead "
                               "on TBLmeisai.U_U_CODE=TBLhead.U_CODE left join TBLunit on "
                               "TBLunit.U_CODE=TBLmeisai.prodUnit where TBLmeisai.custU_CODE=? and "
                               "TBLhead.date2>=? and TBLhead.date2<=? and (TBLhead.Dcat=? or "
                               "TBLhead.Dcat=?) order by TBLhead.date1,TBLhead.X_Dno,TBLhead.U_CODE,"
                               "TBLmeisai.no,TBLmeisai.U_CODE"),
                {code, from, to, storedValue(SlipKind::Sale), storedValue(SlipKind::Receipt)});
        }
    }
    state.counters["rows"] = double(rows);
}

void BM_BillingStatementsDraw(benchmark::State& state) {
    Company c;
    if (!c.open()) return state.SkipWithError("no generated company");
    // Prepared once ahead of the loop, so the timing covers drawing without any of the loading.
    const auto all = prepare(c);
    int pages = 0;
    for (auto _ : state) {
        // A new recorder for each pass, or the page count would add up over the iterations.
        QUBRArecorderGraphics g(567, 814);
        for (const auto& d : all)
            for (const bool original : {true, false}) {
                // An empty recorder is still on its unused first page, so no page is turned before
                // the first statement. Two customers make four prints with three turns here, given
                // that each print draws something.
                if (g.items().size() > 0) g.NextPage();
                BillingStatementLayout(*d, original, QStringLiteral("株式会社\r東京"), QStringLiteral("銀行"))
                    .print(g);
            }
        pages = g.pageCount();
    }
    state.counters["pages"] = double(pages);
}

}  // namespace

BENCHMARK(BM_BillingStatementsPrepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBillingStatementSelects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillingStatementsDraw)->Unit(benchmark::kMillisecond);
