// Runs every benchmark, then prints each result as a ratio to its baseline
// measured in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Pair {
    std::string name;
    std::string baseline;
    double target;
};

// Each measured path against the bare path that gives the same result.
const std::vector<Pair> kPairs = {
    {"BM_LibraryInsert100k", "BM_BareInsert100k", 1.3},
    {"BM_LibraryKeyedSelect100k", "BM_BareKeyedSelect100k", 1.3},
    {"BM_ZipDictionaryLoad150k", "BM_BareZipInsert150k", 1.5},
    // The backup block grows linearly and stays near a plain stream of the same rows.
    {"BM_StockLedgerBackup1M", "BM_StockLedgerBackup100k", 12.0},
    {"BM_StockLedgerBackup1M", "BM_StockLedgerStream1M", 3.0},
    // A look-up by a typed word stays near the bare query with the same rows.
    {"BM_ProductSearchWord50k", "BM_BareProductSearch50k", 1.5},
    {"BM_CustomerSearchWord20k", "BM_BareCustomerSearch20k", 1.5},
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-28s %-26s %12s %12s %7s %7s  %s\n", "benchmark", "baseline", "time", "base time", "ratio",
                "target", "result");
    for (const Pair& p : kPairs) {
        auto t = reporter.times.find(p.name);
        auto b = reporter.times.find(p.baseline);
        if (t == reporter.times.end() || b == reporter.times.end()) continue;
        const double ratio = t->second / b->second;
        std::printf("%-28s %-26s %12.1f %12.1f %7.2f %7.2f  %s\n", p.name.c_str(), p.baseline.c_str(), t->second,
                    b->second, ratio, p.target, ratio <= p.target ? "pass" : "falls short");
    }
    benchmark::Shutdown();
    return 0;
}
