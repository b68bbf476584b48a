// Purchase orders on the generated company: saving a new 300-line purchase order with
// its one-off and direct-delivery addresses through the store (numbering, header and
// lines in one locked transaction) against the same statements bare in one transaction.
// The purchase orders each run adds are deleted again afterwards, outside the timing.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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
    const QUBRArecordSet supplier = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name from TBLcust where SHflag is true order by U_CODE limit 1"));
    DMSThead& h = s.head;
    h.Dcat = storedValue(SlipKind::PurchaseOrder);
    h.cust1U_CODE = qint32(supplier.IdxField(1).IntegerValue());
    h.cust1Name = supplier.IdxField(2).UTF8value();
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
    const QUBRArecordSet prods = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name,kataban,unitU_CODE from TBLprod order by U_CODE limit %1")
            .arg(lines));
    for (int i = 0; i < lines; ++i) {
        const QVector<QVariant>& row = prods.row(i % qMax(1, prods.RecordCount()));
        DMSTmeisai l;
        l.no = i + 1;
        l.prodU_CODE = qint32(QUBRAfield(row[0], prods.localFile()).IntegerValue());
        l.prodName = QUBRAfield(row[1], prods.localFile()).UTF8value();
        l.prodKataban = QUBRAfield(row[2], prods.localFile()).UTF8value();
        l.prodUnit = qint32(QUBRAfield(row[3], prods.localFile()).IntegerValue());
        l.prodTanka = QUBRAcurrency::fromWhole(600);
        l.prodCount = QUBRAcurrency::fromWhole(10);
        l.prodPrice = QUBRAcurrency::fromWhole(6000);
        s.lines.append(l);
    }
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

bool execBound(QSqlQuery& q, const BareRow& row) {
    for (const auto& [name, value] : row) q.addBindValue(value);
    return q.exec();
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
    const auto text = [](const QDateTime& d) {
        return QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    };
    // Booleans as the engine keeps them: the texts 'true' and 'false' in the local file.
    const auto flag = [](bool b) {
        return benchOnServer() ? QVariant(b ? 1 : 0)
                               : QVariant(b ? QStringLiteral("true") : QStringLiteral("false"));
    };
    const QVariant date1 = text(h.date1);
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
                {"price1", h.price1},
                {"X_no", no},
                {"X_Dno", dno},
                {"X_profit", 0},
                {"X_shitenU_CODE", 0},
                {"X_FLGinvalidData", flag(false)},
                {"printTmpFLGuseInfo", flag(h.printTmpFLGuseInfo)},
                {"printTmpFLGcompany", flag(false)},
                {"printTmpZip1", h.printTmpZip1},
                {"printTmpZip2", h.printTmpZip2},
                {"printTmpAdd1", h.printTmpAdd1},
                {"printTmpAdd2", h.printTmpAdd2},
                {"printTmpAdd3", h.printTmpAdd3},
                {"printTmpTel", h.printTmpTel},
                {"printTmpFax", h.printTmpFax},
                {"FLGtimeOut", flag(false)},
                {"printSendFLGuseInfo", flag(h.printSendFLGuseInfo)},
                {"printSendFLGcompany", flag(false)},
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
                {"X_searchStr", QUBRAmakeSearchStr(u'/' + l.prodKataban + u'/' + l.prodName + QStringLiteral("//"))},
                {"X_Dno", dno},
                {"FLGlastMeisai", flag(i + 1 == s.lines.size())},
                {"DATEcreate", now},
                {"DATEmodify", now}};
    };
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery staff(db);
    staff.prepare(QStringLiteral("select shitenU_CODE from TBLstaff where U_CODE=?"));
    QSqlQuery number(db);
    number.prepare(
        QStringLiteral("select max(X_no) from TBLhead where (DATEcreate>=?) and (DATEcreate<=?) and Dcat=?"));
    QSqlQuery insertHead = benchPreparedInsert(db, "TBLhead", columnsOf(headRow(0, {}, {})));
    QSqlQuery insertLine = benchPreparedInsert(db, "TBLmeisai", columnsOf(lineRow(s.lines[0], 0, {}, {}, {})));
    for (auto _ : state) {
        const QVariant now = text(QUBRAnow());
        staff.addBindValue(h.staff1U_CODE);
        staff.exec();
        while (staff.next()) {
        }
        db.transaction();
        number.addBindValue(QStringLiteral("2026-01-01 00:00:00"));
        number.addBindValue(QStringLiteral("2026-12-31 23:59:59"));
        number.addBindValue(h.Dcat);
        // A baseline whose statements fail measures nothing: it says so instead.
        if (!number.exec()) {
            state.SkipWithError(number.lastError().text().toStdString().c_str());
            break;
        }
        const qint64 no = (number.next() ? number.value(0).toLongLong() : 0) + 1;
        const QString dno = QStringLiteral("26-%1").arg(no, 5, 10, QLatin1Char('0'));
        if (!execBound(insertHead, headRow(no, dno, now))) {
            state.SkipWithError(insertHead.lastError().text().toStdString().c_str());
            db.rollback();
            break;
        }
        const QVariant code = insertHead.lastInsertId();
        for (int i = 0; i < s.lines.size(); ++i)
            if (!execBound(insertLine, lineRow(s.lines[i], i, code, dno, now)))
                state.SkipWithError(insertLine.lastError().text().toStdString().c_str());
        db.commit();
    }
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

}  // namespace

BENCHMARK(BM_PurchaseOrderSave300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePurchaseOrderInsert300)->Unit(benchmark::kMillisecond);
