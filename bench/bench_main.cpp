// Runs every benchmark, then prints each result as a ratio to its baseline
// measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/QUBRAclock.h"
#include "bench/BenchSupport.h"

namespace {

struct Pair {
    std::string name;
    std::string baseline;
    double target;
};

// Each measured path against the bare path that gives the same result.
const std::vector<Pair> kPairs = {
    // The marketplace preparation and its upload files stay near their bare reads and writes.
    {"BM_MarketplacePreparation20k", "BM_BarePreparation20k", 2.0},
    {"BM_MarketplaceFiles20k", "BM_BareMarketplaceFiles20k", 2.0},
    {"BM_LibraryInsert100k", "BM_BareInsert100k", 1.3},
    {"BM_LibraryKeyedSelect100k", "BM_BareKeyedSelect100k", 1.3},
    {"BM_ZipDictionaryLoad150k", "BM_BareZipInsert150k", 1.5},
    // The backup block grows linearly and stays near a plain stream of the same rows.
    {"BM_StockLedgerBackup1M", "BM_StockLedgerBackup100k", 12.0},
    {"BM_StockLedgerBackup1M", "BM_StockLedgerStream1M", 3.0},
    // A look-up stays near the bare query with the same rows.
    {"BM_ProductSearchWord50k", "BM_BareProductSearch50k", 1.3},
    {"BM_ProductSearchOwnPrices50k", "BM_BareProductSearchOwnPrices50k", 1.3},
    {"BM_CustomerSearchWord20k", "BM_BareCustomerSearch20k", 1.3},
    {"BM_CustomerMasterList20k", "BM_BareCustomerMasterList20k", 1.5},
    {"BM_CustomerAddressExport20k", "BM_BareAddressExport20k", 1.5},
    {"BM_OrderLookup200k", "BM_BareOrderLookup200k", 1.3},
    // Migrating a populated version-40 company costs about what making it anew does.
    {"BM_Migrate40to78", "BM_CreateAndInsert", 2.0},
    // One month of the slip list as the list loads it, near the bare statements of the same
    // rows (which indexes they read through is the list plan test's to show); also on the
    // generated company.
    {"BM_SlipListMonth200k", "BM_BareSlipListMonth200k", 1.5},
    {"BM_SlipListMonth", "BM_BareSlipListMonth", 1.5},
    {"BM_CustomerSearch", "BM_BareCustomerSearch", 1.5},
    // The slip date repair of every ledger pass, with nothing to repair, is its one select.
    {"BM_SlipDateRepairIdle", "BM_BareSlipDateScan", 1.3},
    // A product's lines as the table search reads them, like the slip list's month.
    {"BM_ProductLines", "BM_BareProductLines", 1.5},
    {"BM_SlipLinesBackup", "BM_SlipLinesStream", 3.0},
    // The product list with every product, and the product grid editor's two grids
    // filtered to a tenth of the products, near the bare queries of the same rows.
    {"BM_ProdListOpen", "BM_BareProdList", 2.0},
    {"BM_ProdGridOpen", "BM_BareProdGrid", 2.0},
    // A new model number of 20 colours with their opening stock saved as one unit.
    {"BM_ModelSave20", "BM_BareModelInsert20", 1.5},
    // The whole company's backup and restore against the engine's own dump and load.
    {"BM_CompanyBackup", "BM_EngineDump", 1.5},
    {"BM_CompanyRestore", "BM_EngineLoad", 1.5},
    // Saving a new 50-line sales slip, all or nothing, near bare inserts of the same rows.
    {"BM_SalesSlipSave50", "BM_BareSalesSlipInsert50", 1.5},
    {"BM_PurchaseSlipSave50", "BM_BarePurchaseSlipInsert50", 1.5},
    {"BM_ReceiptSave50", "BM_BareReceiptInsert50", 1.5},
    {"BM_SaleWithReceiptSave50", "BM_BareSaleWithReceiptInsert50", 1.5},
    {"BM_RegisterSaleSave20", "BM_BareRegisterSaleInsert20", 1.5},
    // The same sale rung up, paid, printed and booked through the register window, near
    // the bare reads of its 19 product look-ups and the bare statements of the two slips.
    {"BM_RegisterWindowSale20", "BM_BareRegisterSearchesSave20", 1.5},
    {"BM_TenderWindowRegisterSale20", "BM_BareRegisterSearchesSave20", 1.5},
    // The register's 30-day report over 10,000 sales, calculated with both lists.
    {"BM_RegisterReport30Days", "BM_BareRegisterReport30Days", 1.5},
    {"BM_ReceiptOpen", "BM_BareReceiptOpen", 1.5},
    // A new 300-line order or estimate saved whole, and a stored 500-line one's lines into
    // its window's list, near the bare statements of the same rows.
    {"BM_OrderSave300", "BM_BareOrderInsert300", 1.5},
    {"BM_OrderLinesOpen500", "BM_BareOrderLinesSelect500", 1.5},
    {"BM_EstimateSave300", "BM_BareEstimateInsert300", 1.5},
    {"BM_EstimateLinesOpen500", "BM_BareEstimateLinesSelect500", 1.5},
    // A new order of 50 lines carried over from an estimate, saved whole; the earlier lines
    // of the busiest customer and of a word over every customer, as the loader reads them.
    {"BM_OrderSaveTransferred50", "BM_BareOrderInsert50", 1.5},
    {"BM_HistoryCustomer500", "BM_BareHistoryCustomer500", 1.5},
    {"BM_HistoryWordAll500", "BM_BareHistoryWordAll500", 1.5},
    // A new 300-line purchase order with both addresses saved whole, near the bare statements.
    {"BM_PurchaseOrderSave300", "BM_BarePurchaseOrderInsert300", 1.5},
    // One month's stock list of every product over two branches, near one set-based query.
    {"BM_StockListMonth20k", "BM_BareStockListMonth20k", 3.0},
    // The window calculating that list on its worker, with its check of the products still
    // being rebuilt, near the same query and the marked products read once.
    {"BM_StockListWindow20k", "BM_BareStockListWindow20k", 3.0},
    // The stocktake sheet of every product at one branch, near its one set-based query; a
    // product ledger refresh of a busy product near its two selects.
    {"BM_StocktakeSheet20k", "BM_BareStocktakeSheet20k", 1.5},
    // The window loading that sheet on its worker, with its check of the products still
    // being rebuilt, near the same query and the marked products read once.
    {"BM_StocktakeCheckWindow20k", "BM_BareStocktakeCheckWindow20k", 1.5},
    // The HDMR product search by a word, with its check of the products still being
    // rebuilt, near its one select and the marked products read once.
    {"BM_HdmrProductSearchWatched", "BM_BareHdmrProductSearch", 1.5},
    {"BM_ProdLedgerRefresh", "BM_BareProdLedgerSelects", 1.5},
    // The accounts ledger month list of every customer, loaded and refreshed in full,
    // each near one set-based query of the same figures.
    {"BM_MotoKlistLoad", "BM_BareMotoKlist", 1.5},
    {"BM_MotoKlistRefreshAll", "BM_BareMotoKlist", 1.5},
    {"BM_MotoKlistLoadSalesByMonth", "BM_BareMotoKlistSalesByMonth", 1.5},
    {"BM_MotoKlistLoadPurchasesByClosingDay", "BM_BareMotoKlistPurchasesByClosingDay", 1.5},
    {"BM_MotoKlistLoadPurchasesByMonth", "BM_BareMotoKlistPurchasesByMonth", 1.5},
    // The window of the sales side stepping a month, with its check of the ledgers still
    // being rebuilt, near the month's query and the marked rows read once.
    {"BM_MotoKlistWindowStepSalesByClosingDay", "BM_BareMotoKlistWindowStepSalesByClosingDay", 1.5},
    {"BM_MotoKlistWindowStepSalesByMonth", "BM_BareMotoKlistWindowStepSalesByMonth", 1.5},
    // The statement window opened on a busy customer and stepped a month, each near the
    // bare queries of its check list and the customer's lines.
    {"BM_StatementWindowOpen", "BM_BareStatementOpen", 1.5},
    {"BM_StatementMonthStep", "BM_BareStatementStep", 1.5},
    // The billing statements of every customer closing on the 20th, original and copy,
    // prepared for printing, near the bare selects of the same figures and lines.
    {"BM_BillingStatementsPrepare", "BM_BareBillingStatementSelects", 1.5},
    // Every ledger rebuilt from nothing, against the set-based aggregates of the same figures.
    {"BM_LedgerRebuildAll", "BM_BareLedgerAggregates", 1.5},
    // Twelve months of sales by category as month columns, against the grouped select read plainly.
    {"BM_MonthColumns12ByCategory", "BM_BareGroupBy12ByCategory", 1.2},
    // Twelve months of every product through the grouped sums and the scratch table's run,
    // against the bare grouped select and a bare multi-row insert of the same rows.
    {"BM_MonthRun12EveryProduct", "BM_BareGroupByAndInsert12EveryProduct", 1.5},
    // A month's sales and purchases by category, each near one bare grouped select; twelve
    // months of sales by category through the scratch table, near the grouped select and a
    // bare multi-row insert of the same rows.
    {"BM_CategorySalesMonth", "BM_BareCategorySalesMonth", 1.5},
    {"BM_CategoryPurchasesMonth", "BM_BareCategoryPurchasesMonth", 1.5},
    {"BM_CategoryRun12", "BM_BareGroupByAndInsert12ByCategory", 1.5},
    // A month's sales by product, the sold ones and every product, each near one bare
    // grouped select giving the same rows; twelve months by product through the scratch table, near the
    // grouped
    // select by month and a bare multi-row insert of the same rows.
    {"BM_ProductSoldMonth", "BM_BareProductSoldMonth", 1.5},
    {"BM_ProductAllMonth", "BM_BareProductAllMonth", 1.5},
    {"BM_ProductRun12", "BM_BareGroupByAndInsert12ByProduct", 1.5},
    // The order profitability list and an eight-year sales trend, each near one bare
    // grouped select of the same sums.
    {"BM_OrderProfitList", "BM_BareOrderLineSums", 1.5},
    {"BM_SalesTrend8Years", "BM_BareTrendGroupBy", 1.5},
    // A year's staff totals under the share rule, near the bare grouped selects of both
    // sides; a month's sales per product and day with its rows, near one bare GROUP BY.
    {"BM_StaffTotalsYear", "BM_BareStaffGroupBy", 1.5},
    // A month's sales per customer and purchases per supplier, near one bare GROUP BY giving
    // the same rows; the month's sales by day; twelve months per customer through the
    // scratch table, near the grouped select by month and a bare insert of the same rows.
    {"BM_CustomerSalesMonth", "BM_BareCustomerSalesMonth", 1.5},
    {"BM_SupplierPurchasesMonth", "BM_BareSupplierPurchasesMonth", 1.5},
    {"BM_DailySalesMonth", "BM_BareDailySalesMonth", 1.5},
    {"BM_CustomerRun12", "BM_BareGroupByAndInsert12ByCustomer", 1.5},
    {"BM_DailyProductMonth", "BM_BareDailyGroupBy", 1.5},
    // A twenty-page list through the table printer, against drawing its texts straight.
    {"BM_ListPrint20Pages", "BM_DrawTexts20Pages", 1.5},
    // Every list sheet checked before printing, every page tried, and drawn, against drawing it.
    {"BM_ListSheetsCheckedAndDrawn600", "BM_ListSheetsDrawn600", 2.5},
    // The same with a 60-character name on every line, fitted into its row's lines.
    {"BM_ListSheetsLongNamesDrawn600", "BM_ListSheetsDrawn600", 6.0},
    // A stored 1,000-line estimate loaded for printing, near the bare selects of the same
    // rows; the whole run drawn into the recorder is reported beside it.
    {"BM_EstimatePrintLoad1000", "BM_BareEstimatePrintSelects1000", 1.5},
    {"BM_EstimatePrintRun1000", "BM_BareEstimatePrintSelects1000", 10.0},
    // The KTHM stock file of every product, near the bare read of its one select.
    {"BM_KTHMstockFile20k", "BM_BareKTHMstockFile20k", 1.5},
    // The SRY list of every price near its one joined select; a product change on the price
    // definition near the bare reads of what it shows.
    {"BM_SryAllPricesList10k", "BM_BareSryAllPrices10k", 1.5},
    {"BM_SryProductChange", "BM_BareSryProductChange", 2.0},
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the benchmark: a busy machine
        // slows single runs unevenly.
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[name] = r.GetAdjustedRealTime();
                medians.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !medians.count(name)) {
                times[name] = r.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

// A row and its baseline measured in one process: their times and the load as it started.
struct PairTimes {
    double time, base, load;
};
using PairKey = std::pair<std::string, std::string>;

// The ratio table of one engine's results; with `loads` (each benchmark's one-minute load
// average as it started) the higher load of each pair, so a reader can tell a ratio from noise.
// A pair found in `paired` stands by the times measured together there.
void printTable(const std::map<std::string, double>& times, const std::map<std::string, double>& exceeded,
                const QByteArray& engine, const std::map<std::string, double>& loads = {},
                const std::map<PairKey, PairTimes>& paired = {}) {
    std::printf("\n%-38s %-8s %-38s %12s %12s %7s %7s %6s  %s\n", "benchmark", "engine", "baseline",
                "time (ms)", "base (ms)", "ratio", "target", "load", "result");
    const auto loadOf = [&](const Pair& p) {
        const auto t = loads.find(p.name), b = loads.find(p.baseline);
        if (t == loads.end() && b == loads.end()) return std::string("-");
        const double load = std::max(t == loads.end() ? 0.0 : t->second, b == loads.end() ? 0.0 : b->second);
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", load);
        return std::string(text);
    };
    for (const Pair& p : kPairs) {
        auto t = times.find(p.name);
        auto b = times.find(p.baseline);
        const auto overT = exceeded.find(p.name), overB = exceeded.find(p.baseline);
        if (overT != exceeded.end() || overB != exceeded.end()) {
            const auto& over = overT != exceeded.end() ? *overT : *overB;
            std::printf("%-38s %-8s %-38s %12s %12s %7s %7.2f %6s  failed: %s exceeded %.0f s\n",
                        p.name.c_str(), engine.constData(), p.baseline.c_str(), "-", "-", "-", p.target,
                        loadOf(p).c_str(), over.first.c_str(), over.second);
            continue;
        }
        std::string load = loadOf(p);
        double time = 0, base = 0;
        if (const auto together = paired.find({p.name, p.baseline}); together != paired.end()) {
            time = together->second.time;
            base = together->second.base;
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", together->second.load);
            load = text;
        } else if (t != times.end() && b != times.end()) {
            time = t->second;
            base = b->second;
        } else {
            continue;
        }
        const double ratio = time / base;
        std::printf("%-38s %-8s %-38s %12.1f %12.1f %7.2f %7.2f %6s  %s\n", p.name.c_str(),
                    engine.constData(), p.baseline.c_str(), time, base, ratio, p.target, load.c_str(),
                    ratio <= p.target ? "pass" : "falls short");
    }
    std::fflush(stdout);
}

// The table from the results of benchmarks run by bench/run.sh, each pair (a row and its
// baseline) in a process of its own and every other benchmark alone: each process's JSON
// output in `dir`, and for each one stopped at the time limit a file "NAME.exceeded"
// holding the seconds it was given. A pair stands by the process that ran both, their
// repetitions interleaved, where the machine ran them at the same speeds (its processors
// do not all run at one speed, and a process mostly keeps the speed it starts on); run in
// more than one (bench/run.sh --rounds), by the one whose row was fastest. A benchmark
// alone stands by its fastest process.
int tableFrom(const QString& dir, const QByteArray& engine) {
    std::map<std::string, double> times, exceeded, loads;
    std::map<PairKey, PairTimes> paired;
    const QDir folder(dir);
    for (const QString& file : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject out = QJsonDocument::fromJson(f.readAll()).object();
        const QJsonArray load = out.value(u"context").toObject().value(u"load_avg").toArray();
        const double loadAtStart = load.isEmpty() ? 0.0 : load.at(0).toDouble();
        const QJsonArray runs = out.value(u"benchmarks").toArray();
        std::map<std::string, double> process;
        std::set<std::string> medians;
        for (const QJsonValue& v : runs) {
            const QJsonObject r = v.toObject();
            if (r.value(u"error_occurred").toBool()) continue;
            const std::string name = r.value(u"run_name").toString().section(u'/', 0, 0).toStdString();
            const QString unit = r.value(u"time_unit").toString();
            const double scale = unit == u"ns" ? 1e-6 : unit == u"us" ? 1e-3 : unit == u"s" ? 1e3 : 1.0;
            const double ms = r.value(u"real_time").toDouble() * scale;
            if (r.value(u"run_type").toString() == u"aggregate") {
                if (r.value(u"aggregate_name").toString() != u"median") continue;
                process[name] = ms;
                medians.insert(name);
            } else if (!medians.count(name)) {
                process[name] = ms;
            }
        }
        for (const auto& [name, ms] : process) {
            const auto known = times.find(name);
            if (known != times.end() && known->second <= ms) continue;
            times[name] = ms;
            if (!load.isEmpty()) loads[name] = loadAtStart;
        }
        for (const Pair& p : kPairs) {
            const auto t = process.find(p.name), b = process.find(p.baseline);
            if (t == process.end() || b == process.end()) continue;
            const auto known = paired.find({p.name, p.baseline});
            if (known != paired.end() && known->second.time <= t->second) continue;
            paired[{p.name, p.baseline}] = {t->second, b->second, loadAtStart};
        }
    }
    for (const QString& file : folder.entryList({QStringLiteral("*.exceeded")}, QDir::Files)) {
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> parts = f.readAll().trimmed().split(' ');
        if (parts.size() == 2) exceeded[parts[0].split('/').first().toStdString()] = parts[1].toDouble();
    }
    printTable(times, exceeded, engine, loads, paired);
    return 0;
}

// For bench/run.sh, which runs the benchmarks compared with each other in one process:
// each group of pairs linked by a shared benchmark, a line of names each.
int listPairGroups() {
    std::vector<std::vector<std::string>> groups;
    std::map<std::string, size_t> groupOf;
    for (const Pair& p : kPairs) {
        const auto a = groupOf.find(p.name), b = groupOf.find(p.baseline);
        size_t g;
        if (a == groupOf.end() && b == groupOf.end()) {
            g = groups.size();
            groups.emplace_back();
        } else if (a == groupOf.end() || b == groupOf.end() || a->second == b->second) {
            g = a != groupOf.end() ? a->second : b->second;
        } else {
            // Two groups joined: the later one's names move to the earlier.
            g = std::min(a->second, b->second);
            const size_t other = std::max(a->second, b->second);
            for (const std::string& name : groups[other]) {
                groups[g].push_back(name);
                groupOf[name] = g;
            }
            groups[other].clear();
        }
        for (const std::string& name : {p.name, p.baseline})
            if (groupOf.emplace(name, g).second) groups[g].push_back(name);
    }
    for (const auto& group : groups) {
        if (group.empty()) continue;
        for (size_t i = 0; i < group.size(); ++i) std::printf("%s%s", i ? " " : "", group[i].c_str());
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QUBRAfixLocalTimeZone();
    QByteArray tableDir, tableEngine;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--table-from=")) tableDir = arg.mid(13);
        if (arg.startsWith("--table-engine=")) tableEngine = arg.mid(15);
    }
    if (!tableDir.isEmpty()) return tableFrom(QString::fromLocal8Bit(tableDir), tableEngine);
    if (argc == 2 && QByteArray(argv[1]) == "--list-pairs") return listPairGroups();
    QApplication app(argc, argv);  // the library's error dialog is a widget, answered by script
    if (const QString error = benchConfigure(argc, argv); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter.times, {}, benchEngineName().toUtf8());
    benchmark::Shutdown();
    benchShutdown();
    return 0;
}
