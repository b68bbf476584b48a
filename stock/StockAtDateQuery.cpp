/*
 * Computes each product's stock at a branch at the end of a chosen day. statement fetches in one
 * query the latest ledger row up to that month, the opening stock and the month's movements up to
 * the day; read picks the opening figure from these and adds and subtracts the movements. run
 * joins the two steps, while read can also be given a record set selected elsewhere, provided it
 * has this query's columns.
 */
#include "stock/StockAtDateQuery.h"

#include "data/SlipCodes.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;

}  // namespace

// The five shown columns must keep this order, because LBlistMotoPcount addresses them as 0 to 4
// through kCode to kMark.
const QUBRAquery& StockAtDateQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").aligned(2).unsorted(),
        C::shown(u"name", u"品名").from(u"TBLprod.name").wide(u"*").unsorted(),
        C::shown(u"stock", u"現在数").whole(QUBRAformat::kWhole).wide(u"80").unsorted(),
        C::shown(u"counted", u"実数量").wide(u"80").aligned(3).editing().unsorted(),
        C::shown(u"mark", u"注").wide(u"40").aligned(2).unsorted(),
        C::carried(u"ym").from(u"L.targetYM").whole(),
        C::carried(u"repaired").from(u"L.FLGbeforeRepair").flag(),
        C::carried(u"beforeCount").from(u"L.beforeCount").whole(),
        C::carried(u"beforeRepair").from(u"L.beforeRepair").whole(),
        C::carried(u"total").from(u"L.total").whole(),
        C::carried(u"first").from(u"F.no").whole(),
        C::carried(u"sIn").from(u"V.sIn").amount(QUBRAformat::kWhole),
        C::carried(u"sOut").from(u"V.sOut").amount(QUBRAformat::kWhole),
    });
    return q;
}

QUBRAstatement StockAtDateQuery::statement(const StockAtDateChoice& choice) {
    const int branch = choice.shitenU_CODE;
    // The movements run from the month's first second to the chosen day's last: for May 10, from
    // May 1 00:00:00 to May 10 23:59:59.
    const QString first = choice.date.toString(QStringLiteral("yyyy-MM-01 00:00:00"));
    const QString last = choice.date.toString(QStringLiteral("yyyy-MM-dd 23:59:59"));
    const QString moves = SlipKindTraits::sqlMatch(
        u"TBLhead.Dcat", [](const SlipKindTraits& t) { return t.stock != SlipStock::None; });
    // For month 202405 and code 37 the key is 2024049999999963; its remainder by 10^10 is
    // 9999999963, and 10^10 less that is 37 again. Code 52 in the same month gives a smaller key,
    // so max keeps the lower code. This holds while codes are positive and below 10^10.
    QString sql =
        QStringLiteral("select ") + query().selectList() +
        QStringLiteral(
            " from TBLprod"
            // The latest ledger month on or before the day's, its lowest row, in one pass
            // over the branch's rows: the key orders by month, then by the lower code, and
            // gives the row's code back as 10^10 less its remainder. Grouped by "+0" so the
            // server reads the rows once rather than walking the product index and fetching
            // each row by its key.
            " left join (select prodU_CODE,max(targetYM*10000000000-U_CODE) k from TBLmotoP where "
            "shitenU_CODE=? and targetYM<=? group by prodU_CODE+0) LU on LU.prodU_CODE=TBLprod.U_CODE"
            " left join TBLmotoP L on L.U_CODE=10000000000-LU.k%10000000000"
            // The opening stock at the branch, its lowest row.
            " left join (select prodU_CODE,min(U_CODE) u from TBLmotoPfirst where shitenU_CODE=? group by "
            "prodU_CODE) FU on FU.prodU_CODE=TBLprod.U_CODE left join TBLmotoPfirst F on F.U_CODE=FU.u"
            // The month's movements up to the day's last second, by the slip's branch.
            " left join (select TBLmeisai.prodU_CODE,sum(case when ") +
        SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::In) +
        QStringLiteral(" then TBLmeisai.prodCount else 0 end) sIn,sum(case when ") +
        SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::Out) +
        QStringLiteral(
            " then TBLmeisai.prodCount else 0 end) sOut from TBLhead join TBLmeisai on "
            "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.date1>=? and TBLhead.date1<=? and "
            "TBLhead.X_shitenU_CODE=? and ") +
        moves + QStringLiteral(" group by TBLmeisai.prodU_CODE) V on V.prodU_CODE=TBLprod.U_CODE");
    // A missing retired flag counts as not retired.
    if (!choice.includeRetired)
        sql += QStringLiteral(" where ((TBLprod.FLGretire is false) or (TBLprod.FLGretire is null))");
    sql += QStringLiteral(" order by TBLprod.PcatU_CODE,TBLprod.kataban,TBLprod.U_CODE");
    // Bound by position: branch and month for the ledger row, branch for the opening stock, then
    // first, last and branch for the movements. A new placeholder in the SQL needs its value at
    // the same place here.
    return {sql, {branch, choice.targetYM(), branch, first, last, branch}};
}

QUBRAresultTable StockAtDateQuery::run(const StockAtDateChoice& choice, bool* ok) {
    const QUBRArecordSet rs = statement(choice).select();
    // A caller that has to know whether the select failed must pass ok; the table is read from the
    // record set either way.
    if (ok) *ok = rs.ok();
    return read(rs, choice);
}

QUBRAresultTable StockAtDateQuery::read(const QUBRArecordSet& rs, const StockAtDateChoice& choice) {
    const QUBRAquery& q = query();
    static const int stock = q.column(u"stock"), counted = q.column(u"counted"), mark = q.column(u"mark"),
                     ym = q.column(u"ym"), repaired = q.column(u"repaired"),
                     beforeCount = q.column(u"beforeCount"), beforeRepair = q.column(u"beforeRepair"),
                     total = q.column(u"total"), first = q.column(u"first"), sIn = q.column(u"sIn"),
                     sOut = q.column(u"sOut");
    const qint64 month = choice.targetYM();
    return q.read(rs, [&](QUBRAresultRow& row) {
        // Without a ledger row the joined month is null and reads as 0, which leads to the opening
        // stock.
        const qint64 found = row[ym].toLongLong();
        // A row of the chosen month gives its opening, the repaired one if flagged; an older row
        // gives its closing total, since the stock it ended with carries forward.
        qint64 opening;
        if (found <= 0)
            opening = row[first].toLongLong();
        else if (found == month)
            opening = row[repaired].toBool() ? row[beforeRepair].toLongLong() : row[beforeCount].toLongLong();
        else
            opening = row[total].toLongLong();
        const auto pieces = [&](int c) { return QUBRAroundByCode(row[c].value<QUBRAcurrency>(), 0); };
        // An opening of 10 with 5 in and 3 out gives 12. Receipts and issues are each rounded to
        // whole pieces before they are combined.
        row[stock] = opening + pieces(sIn) - pieces(sOut);
        // Count and mark start blank; LBlistMotoPcount fills them as counts are typed.
        row[counted] = QString();
        row[mark] = QString();
    });
}
