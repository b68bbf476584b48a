// Purchase orders on the generated company: saving a new 300-line purchase order with
// its one-off and direct-delivery addresses through the store (numbering, header and
// lines in one locked transaction) against the same statements bare in one transaction.
// The purchase orders each run adds are deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QVariant>

#include <utility>

#include "bench/BenchSupport.h"
#include "data/MSThead.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"

namespace {

constexpr int kSaveLines = 300;

// A purchase order of the first supplier with the first `lines` products, in the clock's
// year, with both addresses and the note filled.
SlipDocument makePurchaseOrder(int lines) {
    MSThead().checkTable();  // as the program's start-up does: indexes added since the company was made
    QUBRAsetClock(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    SlipDocument s;
    const BenchPartner supplier = benchFirstPartner(true);
    DMSThead& h = s.head;
    h.Dcat = storedValue(SlipKind::PurchaseOrder);
    h.cust1U_CODE = supplier.code;
    h.cust1Name = supplier.name;
    h.date1 = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    h.kenmei = QStringLiteral("定期発注");
    h.printTmpFLGuseInfo = true;
    h.printTmpZip1 = QStringLiteral("530");
    h.printTmpZip2 = QStringLiteral("0001");
    h.printTmpAdd1 = QStringLiteral("大阪府大阪市北区梅田");
    h.printSendFLGuseInfo = true;
    h.printSendAdd1 = QStringLiteral("東京都港区芝公園");
    h.printSendName = QStringLiteral("南商会 資材部");
    h.printSendMemo = QStringLiteral("午前中着");
    s.lines = benchProductLines(lines, 600, 10);
    SlipRules::applyTotals(s);
    return s;
}

void BM_PurchaseOrderSave300(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const SlipDocument s = makePurchaseOrder(kSaveLines);
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    for (auto _ : state) {
        const SlipStore::Result r = SlipStore::save(s, {}, {});
        if (!r.is(SlipStore::Outcome::Saved)) state.SkipWithError("save failed");
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

// One row of a bare insert: each column with its bound value, in statement order.
using BareRow = QList<std::pair<QString, QVariant>>;

QStringList columnsOf(const BareRow& row) {
    QStringList names;
    for (const auto& [name, value] : row) names << name;
    return names;
}

QVariantList valuesOf(const BareRow& row) {
    QVariantList values;
    for (const auto& [name, value] : row) values << value;
    return values;
}

// The statements the store runs for a new purchase order, bare: the branch of the staff
// member, the year's highest number, the header with the 36 columns a purchase order
// keeps, each line.
void BM_BarePurchaseOrderInsert300(benchmark::State& state) {
    if (!benchOpenGeneratedCompany()) {
        state.SkipWithError("no generated company");
        return;
    }
    const SlipDocument s = makePurchaseOrder(kSaveLines);
    const DMSThead& h = s.head;
    const QVariant date1 = benchStamp(h.date1);
    const auto headRow = [&](qint64 no, const QString& dno, const QVariant& now) -> BareRow {
        return {{"Dcat", h.Dcat},
                {"cust1U_CODE", h.cust1U_CODE},
                {"cust1Name", h.cust1Name},
                {"date1", date1},
                {"staff1U_CODE", 0},
                {"staff2U_CODE", 0},
                {"staff3U_CODE", 0},
                {"kenmei", h.kenmei},
                {"memo", h.memo},
                {"price1", h.price1.toDouble()},
                {"X_no", no},
                {"X_Dno", dno},
                {"X_profit", 0},
                {"X_shitenU_CODE", 0},
                {"X_FLGinvalidData", benchFlag(false)},
                {"printTmpFLGuseInfo", benchFlag(h.printTmpFLGuseInfo)},
                {"printTmpFLGcompany", benchFlag(false)},
                {"printTmpZip1", h.printTmpZip1},
                {"printTmpZip2", h.printTmpZip2},
                {"printTmpAdd1", h.printTmpAdd1},
                {"printTmpAdd2", h.printTmpAdd2},
                {"printTmpAdd3", h.printTmpAdd3},
                {"printTmpTel", h.printTmpTel},
                {"printTmpFax", h.printTmpFax},
                {"FLGtimeOut", benchFlag(false)},
                {"printSendFLGuseInfo", benchFlag(h.printSendFLGuseInfo)},
                {"printSendFLGcompany", benchFlag(false)},
                {"printSendZip1", h.printSendZip1},
                {"printSendZip2", h.printSendZip2},
                {"printSendAdd1", h.printSendAdd1},
                {"printSendAdd2", h.printSendAdd2},
                {"printSendAdd3", h.printSendAdd3},
                {"printSendTel", h.printSendTel},
                {"printSendName", h.printSendName},
                {"printSendMemo", h.printSendMemo},
                {"X_SearchStr", QUBRAmakeSearchStr(u'/' + dno + u'/' + h.cust1Name + u'/' + h.kenmei)},
                {"DATEcreate", now},
                {"DATEmodify", now}};
    };
    const auto lineRow = [&](const DMSTmeisai& l, int i, const QVariant& code, const QString& dno,
                             const QVariant& now) -> BareRow {
        return {{"U_U_CODE", code},
                {"no", l.no},
                {"custU_CODE", h.cust1U_CODE},
                {"custU_CODE2", 0},
                {"prodU_CODE", l.prodU_CODE},
                {"prodKataban", l.prodKataban},
                {"prodName", l.prodName},
                {"prodTanka", l.prodTanka.toDouble()},
                {"prodGenka", 0},
                {"prodCount", l.prodCount.toDouble()},
                {"prodUnit", l.prodUnit},
                {"prodPrice", l.prodPrice.toDouble()},
                {"prodTaxU", 0},
                {"prodTax", 0},
                {"prodMemo", l.prodMemo},
                {"PreStageU_CODE", 0},
                {"X_prodPriceForTax", 0},
                {"X_Dcat", h.Dcat},
                {"X_Ddate", date1},
                {"X_profit", 0},
                {"X_searchStr",
                 QUBRAmakeSearchStr(u'/' + l.prodKataban + u'/' + l.prodName + QStringLiteral("//"))},
                {"X_Dno", dno},
                {"FLGlastMeisai", benchFlag(i + 1 == s.lines.size())},
                {"DATEcreate", now},
                {"DATEmodify", now}};
    };
    BenchBareSlip bare;
    bare.staff = h.staff1U_CODE;
    bare.dcat = h.Dcat;
    bare.lineCount = int(s.lines.size());
    bare.headColumns = columnsOf(headRow(0, {}, {}));
    bare.lineColumns = columnsOf(lineRow(s.lines[0], 0, {}, {}, {}));
    bare.head = [&](qint64 no, const QString& dno, const QVariant& now) {
        return valuesOf(headRow(no, dno, now));
    };
    bare.line = [&](int i, const QVariant& code, const QString& dno, const QVariant& now) {
        return valuesOf(lineRow(s.lines[i], i, code, dno, now));
    };
    benchBareSlipInserts(state, bare);
}

}  // namespace

BENCHMARK(BM_PurchaseOrderSave300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePurchaseOrderInsert300)->Unit(benchmark::kMillisecond);
