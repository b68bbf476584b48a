/*
 * Lists a product's slip lines for one month and branch and turns them into ledger rows. statement
 * selects the raw slip data into carried columns, and run then fills the shown date, number, kind
 * and quantity cells from them row by row. Blanking repeated values relies on the order of the
 * statement's rows, so its sorting and the row callback belong together.
 */
#include "stock/ProdMovementQuery.h"

#include <QDate>

#include <algorithm>

#include "data/SlipCodes.h"
#include "data/SlipKindTraits.h"
#include "data/SlipLineKinds.h"
#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;

QDate monthStart(qint32 targetYM) {
    // Year and month are clamped separately: 202413 becomes December 2024, 202400 January 2024,
    // and 0 January of year 1.
    const int year = std::clamp(targetYM / 100, 1, 9999), month = std::clamp(targetYM % 100, 1, 12);
    return QDate(year, month, 1);
}

}  // namespace

const QUBRAquery& ProdMovementQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE")
            .from(u"TBLmeisai.U_CODE")
            .whole()
            .wide(u"0")
            .tagged({QStringLiteral("headU_CODE")})
            .unsorted(),
        C::shown(u"date", u"日付").wide(u"85").unsorted(),
        C::shown(u"no", u"No").wide(u"75").unsorted(),
        C::shown(u"kind", u"種別").wide(u"70").unsorted(),
        C::shown(u"cust", u"相手先").from(u"TBLhead.cust1Name").wide(u"*").unsorted(),
        C::shown(u"in", u"入数").whole(QUBRAformat::kWhole).wide(u"70").missing(u" ").unsorted(),
        C::shown(u"out", u"出数").whole(QUBRAformat::kWhole).wide(u"70").missing(u" ").unsorted(),
        C::shown(u"memo", u"備考").from(u"TBLmeisai.prodMemo").wide(u"90").unsorted(),
        C::carried(u"headU_CODE").from(u"TBLhead.U_CODE").whole(),
        C::carried(u"date1").from(u"TBLhead.date1").date(),
        C::carried(u"X_Dno").from(u"TBLhead.X_Dno"),
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
        C::carried(u"count").from(u"TBLmeisai.prodCount").amount(QUBRAformat::kWhole),
    });
    return q;
}

QString ProdMovementQuery::kindLabel(qint64 dcat) {
    // Tested before the traits, so a transfer has its label whatever they say about stock; an
    // unknown kind or one that moves no stock gets an empty label.
    if (dcat == kTransferLineKind) return QStringLiteral("転送");
    const SlipKindTraits* traits = SlipKindTraits::find(qint32(dcat));
    return traits && traits->stock != SlipStock::None ? QString::fromUtf8(traits->word) : QString();
}

QUBRAstatement ProdMovementQuery::statement(qint32 prodU_CODE, qint32 targetYM, qint32 shitenU_CODE) {
    const QDate first = monthStart(targetYM);
    // Stepping back a day from the next month's first gives the right month length: 202402 ends on
    // February 29.
    const QDate last = first.addMonths(1).addDays(-1);
    const QString kinds = stockCheckMovementKinds(u"TBLhead.Dcat");
    // The values are bound by position, so their order must follow the question marks: product,
    // first second of the month, last second, branch.
    return {QStringLiteral("select ") + query().selectList() +
                QStringLiteral(" from TBLmeisai join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE where "
                               "TBLmeisai.prodU_CODE=? and TBLhead.date1>=? and TBLhead.date1<=? and ") +
                kinds +
                QStringLiteral(
                    " and TBLhead.X_shitenU_CODE=? order by TBLhead.date1,TBLhead.X_Dno,TBLhead.U_CODE,"
                    "TBLmeisai.no,TBLmeisai.U_CODE"),
            {prodU_CODE, first.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
             last.toString(QStringLiteral("yyyy-MM-dd 23:59:59")), shitenU_CODE}};
}

QUBRAresultTable ProdMovementQuery::run(qint32 prodU_CODE, qint32 targetYM, qint32 shitenU_CODE) {
    const QUBRAquery& q = query();
    static const int date = q.column(u"date"), no = q.column(u"no"), kind = q.column(u"kind"),
                     in = q.column(u"in"), out = q.column(u"out"), date1 = q.column(u"date1"),
                     dno = q.column(u"X_Dno"), dcat = q.column(u"Dcat"), count = q.column(u"count"),
                     slipCode = q.column(u"headU_CODE");
    // What the line above holds: a value equal to it is left out. The number goes only
    // where the slip repeats: two kinds number their slips alike.
    QString lastDate;
    qint64 lastKind = 0, lastSlip = 0;
    // Needed besides the remembered values, because a first row whose kind or slip code happened
    // to be 0 would otherwise look like a repeat.
    bool first = true;
    // The callback remembers the row before, so the rows must arrive in the statement's order.
    return q.run(statement(prodU_CODE, targetYM, shitenU_CODE), [&](QUBRAresultRow& row) {
        const QString day = row[date1].toDate().toString(QStringLiteral("yyyy-MM-dd"));
        const qint64 k = row[dcat].toLongLong(), slip = row[slipCode].toLongLong();
        row[date] = first || day != lastDate ? day : QString();
        // Compares slip codes, not numbers. A second line of the same slip leaves date, number and
        // kind blank; the next slip of that day and kind shows only its number.
        row[no] = first || slip != lastSlip ? row[dno].toString() : QString();
        row[kind] = first || k != lastKind ? kindLabel(k) : QString();
        first = false;
        lastDate = day;
        lastSlip = slip;
        lastKind = k;
        const qint64 pieces = QUBRAroundByCode(row[count].value<QUBRAcurrency>(), 0);
        const SlipKindTraits* traits = SlipKindTraits::find(qint32(k));
        // A kind without traits counts as moving no stock, so both quantity cells stay empty.
        const SlipStock way = traits ? traits->stock : SlipStock::None;
        // An empty variant, unlike 0, leaves the cell to the blank text that the column declares
        // for missing values.
        row[in] = way == SlipStock::In ? QVariant(pieces) : QVariant();
        row[out] = way == SlipStock::Out ? QVariant(pieces) : QVariant();
    });
}
