/*
 * Pairs a column list with the select that feeds it; the select list comes from query(), so a
 * column is added in one place.
 */
#include "slips/MoneyHistoryQuery.h"

namespace {

using C = QUBRAcolumn;

}  // namespace

// Built once, on the first call, and then shared by every caller.
const QUBRAquery& MoneyHistoryQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"U_CODE").whole().unsorted().wide(u"0"),
        C::shown(u"X_Ddate", u"日付").from(u"X_Ddate").date().wide(u"90"),
        C::shown(u"X_Dno", u"伝票No").from(u"X_Dno").wide(u"90"),
        C::shown(u"prodName", u"種別").from(u"prodName").wide(u"120"),
        C::shown(u"prodTanka", u"金額").from(u"prodTanka").amount(u"###,###,##0;-###,###,##0").wide(u"100"),
        C::shown(u"prodMemo", u"備考").from(u"prodMemo"),
    });
    return q;
}

// Counterpart and kind are bound as values, in the order of the two question marks.
QUBRAstatement MoneyHistoryQuery::statement(qint32 custU_CODE, SlipKind kind) {
    return {
        QStringLiteral("select ") + query().selectList() +
            QStringLiteral(" from TBLmeisai where (custU_CODE=?) and (X_Dcat=?) order by X_Ddate DESC,X_Dcat,"
                           "X_Dno DESC,no,U_CODE limit 0,500"),
        {custU_CODE, storedValue(kind)}};
}
