// Estimates and orders received on the generated company: saving a new 300-line slip
// through the store (numbering, header and lines in one locked transaction) against the
// same statements bare in one transaction; and a stored 500-line slip's lines read into
// its window's list, with unit and supplier names, against the bare joined select of those
// lines. The slips each run adds are deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <memory>

#include "bench/BenchSupport.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipLineModel.h"
#include "data/SlipKindTraits.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"
#include "slips/SlipTransfer.h"
#include "slips/Westimate.h"
#include "slips/Wjyuchu.h"
#include "testsupport/TestAppContext.h"

namespace {

// A slip of `kind` for the first customer with the first `lines` products, each line
// naming the first supplier, in the clock's year.
SlipDocument makeSlip(SlipKind kind, int lines) {
    // The generated company must already be open here, since this works on its tables;
    // slipSave300, bareSlipInsert, StoredSlip::open and the transfer benchmark open it first.
    MSThead().checkTable();  // as the program's start-up does: indexes added since the company was made
    // The fixed time outlives this function. slipSave300, StoredSlip::open and
    // BM_OrderSaveTransferred50 lift it again with a null QDateTime once their slips are made and
    // saved.
    QUBRAsetClock(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    SlipDocument s;
    const BenchPartner cust = benchFirstPartner(false);
    DMSThead& h = s.head;
    h.Dcat = storedValue(kind);
    // The one customer fills both partner pairs, so a kind that keeps the DeliveryName group has
    // real values for cust2U_CODE and cust2Name.
    h.cust1U_CODE = h.cust2U_CODE = cust.code;
    h.cust1Name = h.cust2Name = cust.name;
    h.date1 = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    h.kenmei = QStringLiteral("定期受注");
    h.ESTnouki = QStringLiteral("別途打ち合わせ");
    const qint32 supplier = benchFirstPartner(true).code;
    // A count of 0 is used too: BM_OrderSaveTransferred50 asks for a slip without lines and puts
    // the taken ones in afterwards.
    s.lines = benchProductLines(lines, 1000, 10);
    for (DMSTmeisai& l : s.lines) {
        l.prodGenka = QUBRAcurrency::fromWhole(600);
        l.custU_CODE2 = supplier;
    }
    // Has to follow the loop, because the totals must match the lines with their final cost.
    // bareSlipInsert binds price1 and the profits straight from this document and works out none
    // of them itself.
    SlipRules::applyTotals(s);
    return s;
}

constexpr int kSaveLines = 300;
constexpr int kOpenLines = 500;

void slipSave300(benchmark::State& state, SlipKind kind) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const SlipDocument s = makeSlip(kind, kSaveLines);
    // Both marks are read before the first save. The clean-up treats every header and line with a
    // higher key as added by this run, so nothing else may add slips to the company meanwhile.
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    for (auto _ : state) {
        // The document is const and saved unchanged each round, so every iteration adds one more
        // slip with 300 lines and the tables grow while the benchmark runs.
        const SlipStore::Result r = SlipStore::save(s, {}, {});
        // A failed save only marks the run as failed; there is no return, so the slips saved in
        // earlier rounds are still removed and the clock is still reset below.
        if (!r.is(SlipStore::Outcome::Saved)) state.SkipWithError("save failed");
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

// The header columns a slip of `kind` writes, in the store's order, beside the
// bare values of `h` by column.
QStringList headColumnsOf(SlipKind kind) {
    // These 14 columns are written whatever the kind. The order of the list matters only for the
    // statement text: bare.head walks the same list to build its values, so columns and values
    // cannot drift apart.
    QStringList columns = {"Dcat",           "cust1U_CODE",      "cust1Name",   "date1",     "staff1U_CODE",
                           "staff2U_CODE",   "staff3U_CODE",     "kenmei",      "memo",      "price1",
                           "X_shitenU_CODE", "X_FLGinvalidData", "X_SearchStr", "DATEmodify"};
    // The groups come from the traits of the kind, so an estimate and an order get their different
    // column sets without a test on the kind here.
    for (SlipHeadGroup group : SlipKindTraits::of(kind).head) {
        switch (group) {
            case SlipHeadGroup::DeliveryName:
                columns << "cust2U_CODE"
                        << "cust2Name";
                break;
            case SlipHeadGroup::Profit:
                columns << "X_profit";
                break;
            case SlipHeadGroup::TimeOut:
                columns << "FLGtimeOut";
                break;
            case SlipHeadGroup::TmpAddressUse:
                columns << "printTmpFLGuseInfo";
                break;
            case SlipHeadGroup::TmpAddress:
                columns << "printTmpFLGcompany"
                        << "printTmpZip1"
                        << "printTmpZip2"
                        << "printTmpAdd1"
                        << "printTmpAdd2"
                        << "printTmpAdd3"
                        << "printTmpTel"
                        << "printTmpFax";
                break;
            case SlipHeadGroup::SendAddress:
                columns << "printSendFLGuseInfo"
                        << "printSendFLGcompany"
                        << "printSendZip1"
                        << "printSendZip2"
                        << "printSendAdd1"
                        << "printSendAdd2"
                        << "printSendAdd3"
                        << "printSendTel"
                        << "printSendName";
                break;
            case SlipHeadGroup::EstimateTerms:
                columns << "ESTkigen"
                        << "ESTnouki"
                        << "ESTplace"
                        << "ESTpayment";
                break;
            // A group that lands here adds no column and raises no error. If an estimate or an
            // order gains a group, it needs a case above, or the bare insert writes fewer columns
            // than the store and the comparison is no longer even.
            default:  // the groups of the later stages
                break;
        }
    }
    return columns << "X_no"
                   << "X_Dno"
                   << "DATEcreate";
}

// The statements the store runs for a new slip, bare: the branch of the staff member,
// the year's highest number, the header with every column its kind keeps, each line.
void bareSlipInsert(benchmark::State& state, SlipKind kind, int lineCount) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const SlipDocument s = makeSlip(kind, lineCount);
    const DMSThead& h = s.head;
    // Converted once and shared by the header and all its lines, so the conversion is not repeated
    // for each line.
    const QVariant date1 = benchStamp(h.date1);
    BenchBareSlip bare;
    bare.staff = h.staff1U_CODE;
    bare.dcat = h.Dcat;
    bare.lineCount = int(s.lines.size());
    bare.headColumns = headColumnsOf(kind);
    // Unlike the header, the lines are matched by position: these 25 names and the 25 values in
    // bare.line must keep the same order. A column added, moved or dropped here needs the same
    // change there.
    bare.lineColumns = {
        "U_U_CODE",  "no",        "custU_CODE",  "custU_CODE2",    "prodU_CODE",        "prodKataban",
        "prodName",  "prodTanka", "prodGenka",   "prodCount",      "prodUnit",          "prodPrice",
        "prodTaxU",  "prodTax",   "prodMemo",    "PreStageU_CODE", "X_prodPriceForTax", "X_Dcat",
        "X_Ddate",   "X_profit",  "X_searchStr", "X_Dno",          "FLGlastMeisai",     "DATEmodify",
        "DATEcreate"};
    // Both lambdas capture by reference, including bare itself for its headColumns. That holds
    // because benchBareSlipInserts is called at the end of this function, while s, h, date1 and
    // bare still exist; the lambdas must not be kept any longer.
    bare.head = [&](qint64 no, const QString& dno, const QVariant& now) {
        // Every column by name; the texts and flags a new slip leaves empty stay so.
        const QHash<QString, QVariant> byColumn = {
            {"Dcat", h.Dcat},
            {"cust1U_CODE", h.cust1U_CODE},
            {"cust1Name", h.cust1Name},
            {"date1", date1},
            {"staff1U_CODE", 0},
            {"staff2U_CODE", 0},
            {"staff3U_CODE", 0},
            {"kenmei", h.kenmei},
            {"memo", h.memo},
            {"price1", h.price1.toDouble()},
            {"X_shitenU_CODE", 0},
            {"X_SearchStr", QUBRAmakeSearchStr(h.cust1Name + h.kenmei)},
            {"DATEmodify", now},
            {"cust2U_CODE", h.cust2U_CODE},
            {"cust2Name", h.cust2Name},
            {"X_profit", h.X_profit.toDouble()},
            {"ESTnouki", h.ESTnouki},
            {"X_no", no},
            {"X_Dno", dno},
            {"DATEcreate", now}};
        QVariantList values;
        // A column missing from the table gets a default by its name: X_FLGinvalidData contains
        // FLG and becomes a false flag, while printTmpZip1 becomes QString(). A new numeric column
        // must therefore be entered above, or it would be bound as text.
        for (const QString& column : bare.headColumns)
            values << byColumn.value(
                column, column.contains(QStringLiteral("FLG")) ? benchFlag(false) : QVariant(QString()));
        return values;
    };
    bare.line = [&](int i, const QVariant& code, const QString& dno, const QVariant& now) {
        const DMSTmeisai& l = s.lines[i];
        // The first value is the key of the header the line belongs to, the one the line select
        // later searches by. The last-line flag compares i + 1 with the line count, so of 300
        // lines only the one with i = 299 carries it.
        return QVariantList{code,
                            l.no,
                            h.cust1U_CODE,
                            l.custU_CODE2,
                            l.prodU_CODE,
                            l.prodKataban,
                            l.prodName,
                            l.prodTanka.toDouble(),
                            l.prodGenka.toDouble(),
                            l.prodCount.toDouble(),
                            l.prodUnit,
                            l.prodPrice.toDouble(),
                            0,
                            0,
                            QString(),
                            0,
                            0,
                            h.Dcat,
                            date1,
                            l.X_profit.toDouble(),
                            QUBRAmakeSearchStr(l.prodName),
                            dno,
                            benchFlag(i + 1 == s.lines.size()),
                            now,
                            now};
    };
    benchBareSlipInserts(state, bare);
}

// A stored 500-line slip of `kind`, saved once for the benchmark.
struct StoredSlip {
    SlipKind kind;
    qint32 code = 0;
    qint64 head = 0;
    qint64 lines = 0;

    bool open() {
        if (!benchOpenGeneratedCompany()) return false;
        // The marks are taken before the save so that close() also removes the slip stored here.
        head = benchHighestKey("TBLhead");
        lines = benchHighestKey("TBLmeisai");
        const SlipStore::Result r = SlipStore::save(makeSlip(kind, kOpenLines), {}, {});
        // Reset before the result is looked at, so the fixed time is lifted whether or not the
        // save succeeded.
        QUBRAsetClock(QDateTime());
        if (!r.is(SlipStore::Outcome::Saved)) return false;
        code = r.slipU_CODE;
        return true;
    }
    // Call only after open() has succeeded: until then both marks are 0, and the company's own
    // slips would count as added.
    void close() { benchRemoveSlipsAfter(head, lines); }
};

void slipLinesOpen500(benchmark::State& state, SlipKind kind) {
    StoredSlip order{kind};
    if (!order.open()) {
        state.SkipWithError("no generated company, or the slip was not saved");
        return;
    }
    auto app = std::make_unique<TestAppContext>();
    app->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    // The two window pointers have no common type for the conditional operator, so one is cast to
    // the base and the other converts to it. Any kind but Estimate gets the order window.
    SlipWindowBase* w =
        kind == SlipKind::Estimate ? static_cast<SlipWindowBase*>(new Westimate) : new Wjyuchu;
    for (auto _ : state) {
        w->loadLines(order.code);
        // The same window is loaded again each round, so the count also shows that a load replaces
        // the list: if it appended, the second round would give 1000 instead of 500.
        if (w->lineModel()->count() != kOpenLines) state.SkipWithError("lines missing");
    }
    // The window is deleted before the context it was created under, and the stored slip goes
    // last, when no window shows it any more.
    delete w;
    app.reset();
    order.close();
}

void bareSlipLinesSelect500(benchmark::State& state, SlipKind kind) {
    StoredSlip order{kind};
    if (!order.open()) {
        state.SkipWithError("no generated company, or the slip was not saved");
        return;
    }
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    // Left joins keep a line whose unit or supplier is not found, so the slip's 500 lines all come
    // back. The key breaks ties between lines with the same no.
    q.prepare(QStringLiteral(
        "select m.*,u.name,c.name from TBLmeisai m left join TBLunit u on u.U_CODE=m.prodUnit "
        "left join TBLcust c on c.U_CODE=m.custU_CODE2 where m.U_U_CODE=? order by m.no,m.U_CODE"));
    for (auto _ : state) {
        // The statement is prepared once, outside the timing. Each exec() starts positional
        // binding over, so this fills the single placeholder again every round.
        q.addBindValue(order.code);
        if (!q.exec()) {
            state.SkipWithError(q.lastError().text().toStdString().c_str());
            // Leaves the loop rather than the function, so the stored slip is still removed.
            break;
        }
        benchmark::DoNotOptimize(benchReadAll(q));
    }
    order.close();
}

void BM_OrderSave300(benchmark::State& state) {
    slipSave300(state, SlipKind::Order);
}
void BM_BareOrderInsert300(benchmark::State& state) {
    bareSlipInsert(state, SlipKind::Order, kSaveLines);
}
void BM_OrderLinesOpen500(benchmark::State& state) {
    slipLinesOpen500(state, SlipKind::Order);
}
void BM_BareOrderLinesSelect500(benchmark::State& state) {
    bareSlipLinesSelect500(state, SlipKind::Order);
}
// A new order of 50 lines taken from a stored estimate (taken once, before the timing),
// saved whole; against the same statements bare.
constexpr int kTransferLines = 50;

void BM_OrderSaveTransferred50(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    // Read before the estimate is saved, so the clean-up removes the estimate along with the
    // orders made from it.
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    const SlipStore::Result stored = SlipStore::save(makeSlip(SlipKind::Estimate, kTransferLines), {}, {});
    QStringList picked;
    // The keys of the stored estimate lines become one comma-separated text, the form in which
    // SlipTransfer::take is given its selection.
    for (qint32 code : stored.lineCodes) picked << QString::number(code);
    SlipDocument order = makeSlip(SlipKind::Order, 0);
    const SlipTransfer::Result taken =
        SlipTransfer::take(SlipKind::Estimate, SlipKind::Order, order.head.cust1U_CODE, picked.join(u','), 0);
    order.lines = taken.lines;
    // makeSlip worked out the totals for a slip without lines, so they are made again for the 50
    // taken ones.
    SlipRules::applyTotals(order);
    // Checked only now because a failed save or an incomplete take must still reach the clean-up
    // below; the timed loop is simply left out.
    if (!stored.is(SlipStore::Outcome::Saved) || taken.lines.size() != kTransferLines)
        state.SkipWithError("the estimate was not saved or its lines not taken");
    else
        for (auto _ : state) {
            const SlipStore::Result r = SlipStore::save(order, {}, {});
            if (!r.is(SlipStore::Outcome::Saved)) state.SkipWithError("save failed");
        }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

void BM_BareOrderInsert50(benchmark::State& state) {
    // These lines come from makeSlip and not from an estimate, so PreStageU_CODE is written as 0
    // in each of them.
    bareSlipInsert(state, SlipKind::Order, kTransferLines);
}

void BM_EstimateSave300(benchmark::State& state) {
    slipSave300(state, SlipKind::Estimate);
}
void BM_BareEstimateInsert300(benchmark::State& state) {
    bareSlipInsert(state, SlipKind::Estimate, kSaveLines);
}
void BM_EstimateLinesOpen500(benchmark::State& state) {
    slipLinesOpen500(state, SlipKind::Estimate);
}
void BM_BareEstimateLinesSelect500(benchmark::State& state) {
    bareSlipLinesSelect500(state, SlipKind::Estimate);
}

}  // namespace

// Each benchmark through the program's own code is registered just before its bare counterpart, so
// the two times stand one under the other in the report.
BENCHMARK(BM_OrderSave300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOrderInsert300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderSaveTransferred50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOrderInsert50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderLinesOpen500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOrderLinesSelect500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstimateSave300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEstimateInsert300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstimateLinesOpen500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEstimateLinesSelect500)->Unit(benchmark::kMillisecond);
