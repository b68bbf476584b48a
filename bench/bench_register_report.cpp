// The register's period report over 30 days holding 10,000 register sales added to the
// generated company (three lines each, a discount on every fifth, each paid by a linked
// receipt of two money lines): the set queries read into the calculation's rows, the
// calculation and the products sold, against the bare selects reading the same rows.
// The slips are added before the timing and taken out again afterwards.
#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "bench/BenchSupport.h"
#include "lib/QUBRAdb.h"
#include "register/RegisterPeriodCalc.h"
#include "register/RegisterPeriodStore.h"

namespace {

constexpr int kSales = 10000;
const QDateTime kStart(QDate(2026, 6, 1), QTime(12, 0));
// The same 30 days as text for the report's statements; the start has to agree with kStart, from
// which the sales are spread.
const QString kFrom = QStringLiteral("2026-06-01 12:00:00"), kTo = QStringLiteral("2026-07-01 12:00:00");

// The sales added for one benchmark, and taken out when it ends.
class AddedSales {
public:
    // The highest keys are noted before anything is inserted, because the destructor removes the
    // slips by these two marks. All inserts share one transaction, and the two statements are
    // prepared once and bound anew for each row.
    AddedSales() : head_(benchHighestKey("TBLhead")), lines_(benchHighestKey("TBLmeisai")) {
        products_ = benchProductLines(20, 500, 1);
        QSqlDatabase db = QUBRAdbConnection();
        db.transaction();
        QSqlQuery head = benchPreparedInsert(db, "TBLhead", {"Dcat", "DATEcreate", "DATEmodify", "staff3U_CODE",
                                                              "uniqueIPu_code", "X_FLGinvalidData"});
        QSqlQuery line = benchPreparedInsert(
            db, "TBLmeisai", {"U_U_CODE", "no", "prodU_CODE", "prodName", "prodTanka", "prodCount", "prodPrice"});
        // Values are bound in the column order of the prepared insert. The new key is returned so
        // that lines, and for a sale its receipt, can refer to it.
        const auto addHead = [&](int dcat, const QDateTime& at, const QVariant& paid) {
            for (const QVariant& v : QVariantList{dcat, benchStamp(at), benchStamp(at), 1, paid, benchFlag(false)})
                head.addBindValue(v);
            if (!head.exec()) error_ = head.lastError().text();
            return head.lastInsertId();
        };
        // The count is always 1, so the same price serves as unit price and as line amount.
        const auto addLine = [&](const QVariant& to, int no, const DMSTmeisai& p, qint64 price) {
            for (const QVariant& v : QVariantList{to, no, p.prodU_CODE, p.prodName, double(price), 1, double(price)})
                line.addBindValue(v);
            if (!line.exec()) error_ = line.lastError().text();
        };
        for (int i = 0; i < kSales && error_.isEmpty(); ++i) {
            // Steps of 259 seconds fill the period without leaving it: the last sale, at 9999 ×
            // 259 = 2,589,741 seconds, falls 2,259 seconds before the end of the 2,592,000.
            const QDateTime at = kStart.addSecs(qint64(i) * 259);
            const QVariant sale = addHead(4, at, 0);
            qint64 total = 0;
            for (int n = 0; n < 3; ++n) {
                const qint64 price = 300 + 100 * n;
                // The remainder by 19 rotates through the first 19 products and leaves the
                // twentieth for the discount lines alone.
                addLine(sale, n + 1, products_[(i + n) % 19], price);
                total += price;
            }
            if (i % 5 == 0) {
                addLine(sale, 4, products_[19], -100);
                total -= 100;
            }
            // The receipt carries the sale's key in uniqueIPu_code, where the sale itself has 0.
            // Its two lines add up to the sale: 300 + 400 + 500 = 1200 is paid as 500 and 700, and
            // with the discount 1100 as 500 and 600.
            const QVariant paid = addHead(5, at.addSecs(1), sale);
            addLine(paid, 1, products_[0], 500);
            DMSTmeisai cash = products_[0];
            cash.prodU_CODE = 1;
            addLine(paid, 2, cash, total - 500);
        }
        // The first error has already ended the loop, so either every slip is kept or none is.
        if (error_.isEmpty()) db.commit(); else db.rollback();
        // These settings must name the same codes as the inserted lines: the discount product, and
        // the two money codes used on the receipts.
        settings_.discountProduct = products_[19].prodU_CODE;
        settings_.moneyCat = {1, products_[0].prodU_CODE, 0, 0};
        settings_.spread = {false, true, false, false};
        const QUBRArecordSet cats = QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLcatProd order by no"));
        for (int r = 0; r < cats.RecordCount() && r < 7; ++r) settings_.reportCategories << qint32(cats.row(r)[0].toInt());
    }
    ~AddedSales() { benchRemoveSlipsAfter(head_, lines_); }
    const QString& error() const { return error_; }
    const RegisterPeriodCalc::Settings& settings() const { return settings_; }

private:
    qint64 head_, lines_;
    QVector<DMSTmeisai> products_;
    RegisterPeriodCalc::Settings settings_;
    QString error_;
};

// The sales added to the generated company; none (the benchmark skipped) when that failed.
std::unique_ptr<AddedSales> addedSales(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return nullptr;
    }
    auto added = std::make_unique<AddedSales>();
    if (!added->error().isEmpty()) {
        // Returning null also destroys the object, so the removal in its destructor runs after a
        // failure too.
        state.SkipWithError(added->error().toStdString().c_str());
        return nullptr;
    }
    return added;
}

void BM_RegisterReport30Days(benchmark::State& state) {
    // Held until the function returns, since its destruction takes the slips away.
    const std::unique_ptr<AddedSales> added = addedSales(state);
    if (!added) return;
    qint64 lines = 0;
    for (auto _ : state) {
        const auto rows = RegisterPeriodStore::rows(kFrom, kTo, 0, 1);
        if (!rows) {
            state.SkipWithError("the report's selects failed");
            break;
        }
        const RegisterPeriodCalc::Result r = RegisterPeriodCalc::calculate(*rows, added->settings());
        const QUBRAresultTable sold =
            RegisterPeriodStore::productsSoldQuery().run(RegisterPeriodStore::productsSold(kFrom, kTo, 0));
        lines = r.details.size() + sold.rowCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["rows"] = double(lines);
}

// Though used only for the null check, the added sales must stay in scope while the statements are
// read.
void BM_BareRegisterReport30Days(benchmark::State& state) {
    const std::unique_ptr<AddedSales> added = addedSales(state);
    if (!added) return;
    const RegisterPeriodStore::Statements st = RegisterPeriodStore::statements(kFrom, kTo, 0, 1);
    const QUBRAstatement sold = RegisterPeriodStore::productsSold(kFrom, kTo, 0);
    qint64 rows = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter shows the rows of one pass and not a running sum.
        rows = 0;
        for (const QUBRAstatement* s : {&st.sales, &st.receipts, &st.cash, &sold})
            rows += benchReadPlainly(benchAsTheEngineRunsIt(*s));
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

}  // namespace

// The library may call a function several times to settle its iteration count, and each call adds
// and removes its own slips.
BENCHMARK(BM_RegisterReport30Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRegisterReport30Days)->Unit(benchmark::kMillisecond);
