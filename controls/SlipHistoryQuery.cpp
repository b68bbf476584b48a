/*
 * Builds the select for a counterpart's earlier slip lines and turns the rows it returns into the
 * list a window shows. One column list, query(), serves both halves: statement() writes its select
 * list from it, and read() reads the record set by it, then replaces the cells that depend on the
 * window. read() words the rows for the counterpart and window kind it is given, so these have to
 * be the ones the select ran with.
 */
#include "controls/SlipHistoryQuery.h"

#include <QVariantList>

#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;

// Prices, costs and quantities: whole or with two decimals.
C number(QStringView name, QStringView heading) {
    return C::shown(name, heading).amount(QUBRAformat::kWhole, QUBRAformat::kTwoDecimals);
}

}  // namespace

// "number" and "kind" name no table column here: read() computes them from the carried X_Dno,
// cust1U_CODE, cust1Name and Dcat, so those columns have to stay in the list.
const QUBRAquery& SlipHistoryQuery::query() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // good. The language lets one thread alone build it, which matters when select() runs on a
    // worker.
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE")
            .from(u"TBLmeisai.U_CODE")
            .whole()
            .unsorted()
            .tagged({QStringLiteral("slipU_CODE")}),
        C::shown(u"date1", u"日付").from(u"TBLhead.date1").date(),
        C::shown(u"number", u"伝票No"),
        C::shown(u"prodKataban", u"型番").from(u"TBLmeisai.prodKataban"),
        C::shown(u"kind", u"区分").tagged({QStringLiteral("Dcat")}),
        C::shown(u"prodName", u"品名").from(u"TBLmeisai.prodName").tagged({QStringLiteral("prodU_CODE")}),
        number(u"prodTanka", u"単価").from(u"TBLmeisai.prodTanka"),
        number(u"prodGenka", u"(原価)").from(u"TBLmeisai.prodGenka"),
        number(u"prodCount", u"数量").from(u"TBLmeisai.prodCount"),
        C::shown(u"unit", u"単位").from(u"TBLunit.name").aligned(2).tagged({QStringLiteral("unitU_CODE")}),
        C::shown(u"prodPrice", u"金額").from(u"TBLmeisai.prodPrice").amount(u"###,###,##0;-###,###,##0"),
        C::shown(u"prodMemo", u"備考").from(u"TBLmeisai.prodMemo"),
        C::shown(u"supplier", u"(仕入先)").from(u"TBLcust.name"),
        C::carried(u"cust1U_CODE").from(u"TBLhead.cust1U_CODE").whole(),
        C::carried(u"cust1Name").from(u"TBLhead.cust1Name"),
        C::carried(u"X_Dno").from(u"TBLhead.X_Dno"),
        C::carried(u"slipU_CODE").from(u"TBLhead.U_CODE").whole(),
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
        C::carried(u"prodU_CODE").from(u"TBLmeisai.prodU_CODE").whole(),
        C::carried(u"unitU_CODE").from(u"TBLunit.U_CODE").whole(),
    });
    return q;
}

QString SlipHistoryQuery::kindText(int dcat, int windowKind) {
    if (dcat == windowKind) return QString();
    return QString::fromUtf8(SlipKindTraits::of(SlipKind(dcat)).word);
}

bool SlipHistoryQuery::salesSide(int windowKind) {
    return SlipKindTraits::of(SlipKind(windowKind)).side == SlipPartnerSide::Customer;
}

// The values are bound by position, so each is appended in the order its "?" enters the text. For
// slip 7, counterpart 12 and a search word they are 7, 12, pattern; with allCustomers they are 7,
// pattern.
QUBRAstatement SlipHistoryQuery::statement(int custU_CODE, const QString& searchText, bool allCustomers,
                                           int windowKind, int excludeSlip) {
    QString sql = QStringLiteral("select ") + query().selectList() + QStringLiteral(" from ");
    // Both texts join the same tables on the same keys and differ only in the parentheses around
    // the joins, so a change to one belongs in the other too.
    sql += QUBRAdbFLGrealSQL
               ? QStringLiteral(
                     "TBLmeisai left join TBLunit on TBLmeisai.prodUnit=TBLunit.U_CODE  left join TBLhead on "
                     "TBLmeisai.U_U_CODE=TBLhead.U_CODE  left join TBLcust on "
                     "TBLmeisai.custU_CODE2=TBLcust.U_CODE ")
               : QStringLiteral(
                     "((TBLmeisai left join TBLunit on TBLmeisai.prodUnit=TBLunit.U_CODE)  left join "
                     "TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE)  left join TBLcust on "
                     "TBLmeisai.custU_CODE2=TBLcust.U_CODE ");
    // A line without a slip head has null here; under SQL's null rules the condition is then not
    // true, and the line drops out in spite of the left join.
    sql += QStringLiteral(" where (not(TBLhead.U_CODE=?)) and ");
    QVariantList values{excludeSlip};
    // The lines of the goods kinds on the window's side of the business.
    const SlipKindTraits& window = SlipKindTraits::of(SlipKind(windowKind));
    // The parenthesis opened after the kinds is closed by the text that starts the order clause;
    // every path between has to put a condition inside it.
    sql += SlipKindTraits::sqlMatch(u"TBLmeisai.X_Dcat",
                                    [&](const SlipKindTraits& t) { return t.sharesHistoryWith(window); }) +
           QStringLiteral(" and (");
    // The word is matched literally: "%", "_" and "\" in it match only themselves.
    const QString like = QStringLiteral("(TBLmeisai.X_searchStr like ?") + QLatin1String(QUBRAlikeEscape) +
                         QStringLiteral(") ");
    if (!allCustomers) {
        sql += QStringLiteral("(TBLmeisai.custU_CODE=?) ");
        values << custU_CODE;
        // With one counterpart the word is optional: text of blanks alone adds no condition, and
        // all of the counterpart's lines qualify.
        if (!QUBRAtrimAll(searchText).isEmpty()) {
            sql += QStringLiteral("and ") + like;
            values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
        }
    } else {
        // The word is not tested for blanks here, because this is the only condition inside the
        // parenthesis and leaving it out would break the statement.
        sql += like;
        values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
    }
    // Within a slip the lines keep their own order, and U_CODE settles ties, so that the cut at
    // 500 rows falls at the same place each time.
    sql += QStringLiteral(
        ") order by TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLmeisai.no,TBLmeisai.U_CODE limit 0,500");
    return {sql, values};
}

QUBRAresultTable SlipHistoryQuery::read(const QUBRArecordSet& rs, int custU_CODE, int windowKind) {
    const QUBRAquery& q = query();
    const int number = q.column(u"number"), kind = q.column(u"kind"), genka = q.column(u"prodGenka"),
              cust1 = q.column(u"cust1U_CODE"), cust1Name = q.column(u"cust1Name"), dno = q.column(u"X_Dno"),
              dcat = q.column(u"Dcat");
    QUBRAresultTable t = q.read(rs);
    // The functions are kept in the returned table and run after this call has ended, so they
    // capture the column positions and arguments by value. For counterpart 12 and slip number 105,
    // a head with cust1U_CODE 12 shows "105"; a head with another code shows its name followed by
    // "（105）".
    t.column(number).compute = [=](const QUBRAresultRow& r) {
        const QString n = r[dno].toString();
        return QVariant(r[cust1].toLongLong() == custU_CODE
                            ? n
                            : r[cust1Name].toString() + QStringLiteral("（") + n + QStringLiteral("）"));
    };
    t.column(kind).compute = [=](const QUBRAresultRow& r) {
        return QVariant(kindText(int(r[dcat].toLongLong()), windowKind));
    };
    // The purchase side shows no cost.
    if (!salesSide(windowKind)) t.column(genka).compute = [](const QUBRAresultRow&) { return QVariant(); };
    return t;
}
