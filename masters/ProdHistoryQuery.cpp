/*
 * Lists the latest slip lines of one product. run() executes statement(), whose select list comes
 * from the columns in query(), then fills the counterpart column, which has no database source,
 * from two carried names. Columns are looked up by name, so one renamed in query() must be renamed
 * in run() too.
 */
#include "masters/ProdHistoryQuery.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;

C number(QStringView name, QStringView heading, QStringView source) {
    return C::shown(name, heading)
        .from(source)
        .amount(QUBRAformat::kWhole, QUBRAformat::kTwoDecimals)
        .wide(u"90");
}

}  // namespace

const QUBRAquery& ProdHistoryQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE")
            .from(u"TBLmeisai.U_CODE")
            .whole()
            .wide(u"0")
            .unsorted()
            .tagged({QStringLiteral("slipU_CODE")}),
        C::shown(u"date1", u"日付").from(u"TBLhead.date1").date().aligned(1).wide(u"85").unsorted(),
        C::shown(u"X_Dno", u"No")
            .from(u"TBLhead.X_Dno")
            .wide(u"75")
            .unsorted()
            .tagged({QStringLiteral("Dcat")}),
        C::shown(u"counterpart", u"相手先").unsorted(),
        number(u"prodTanka", u"単価", u"TBLmeisai.prodTanka").unsorted(),
        number(u"prodCount", u"数量", u"TBLmeisai.prodCount").unsorted(),
        number(u"prodPrice", u"金額", u"TBLmeisai.prodPrice").unsorted(),
        number(u"X_profit", u"粗利", u"TBLmeisai.X_profit").unsorted(),
        C::carried(u"slipU_CODE").from(u"TBLhead.U_CODE").whole(),
        C::carried(u"cust1Name").from(u"TBLhead.cust1Name"),
        C::carried(u"cust2Name").from(u"TBLhead.cust2Name"),
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
    });
    return q;
}

// Both names are folded for the comparison alone; the result uses them as stored. A社 and B社 give
// A社【B社】, while a blank or equal second name gives just A社.
QString ProdHistoryQuery::counterpart(const QString& cust1Name, const QString& cust2Name) {
    const QString second = QUBRAtrimAll(QUBRAzenToHan(cust2Name));
    if (second.isEmpty() || second == QUBRAtrimAll(QUBRAzenToHan(cust1Name))) return cust1Name;
    return cust1Name + QStringLiteral("【") + cust2Name + QStringLiteral("】");
}

// The limit applies after sorting, so the newest lines are the ones kept, though the oldest slip
// listed may lose some of its lines. The slip code separates slips of the same date, and the line
// code puts the lines of a slip in ascending order. Kind 4 is read for sales, 6 for purchases.
QUBRAstatement ProdHistoryQuery::statement(int prodU_CODE, bool sales) {
    // The header join is an inner one: a line whose slip is not stored has no header.
    return {
        QStringLiteral("select ") + query().selectList() +
            QStringLiteral(" from TBLmeisai inner join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE"
                           " where TBLmeisai.prodU_CODE=? and TBLhead.Dcat=?"
                           " order by TBLhead.date1 DESC,TBLhead.U_CODE DESC,TBLmeisai.U_CODE limit 1000"),
        {prodU_CODE, sales ? 4 : 6}};
}

QUBRAresultTable ProdHistoryQuery::run(int prodU_CODE, bool sales) {
    const QUBRAquery& q = query();
    const int who = q.column(u"counterpart"), first = q.column(u"cust1Name"), second = q.column(u"cust2Name");
    return q.read(statement(prodU_CODE, sales).select(), [=](QUBRAresultRow& r) {
        r[who] = counterpart(r[first].toString(), r[second].toString());
    });
}
