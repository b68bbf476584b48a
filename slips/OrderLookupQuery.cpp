/*
 * Describes the order look-up's columns and builds its select. Two shown columns, customer and
 * subject, have no database field of their own: they are computed for each row from the carried
 * fields. statement() puts the SQL and its bound values together, and run() hands both to the
 * shared query.
 */
#include "slips/OrderLookupQuery.h"

#include <QVariantList>

#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kAmount = u"###,###,##0.00;-###,###,##0.00";

}  // namespace

const QUBRAquery& OrderLookupQuery::query() {
    // The lambda runs once, on the first call; later calls get the same finished query.
    static const QUBRAquery q = [] {
        QUBRAquery q({
            C::shown(u"U_CODE", u"U_CODE").from(u"TBLhead.U_CODE").whole().wide(u"0").unsorted(),
            C::shown(u"customer", u"得意先"),
            C::shown(u"subject", u"件名/備考"),
            C::shown(u"price1", u"売上").from(u"TBLhead.price1").amount(kAmount).wide(u"90"),
            C::shown(u"X_profit", u"粗利").from(u"TBLhead.X_profit").amount(kAmount).wide(u"90"),
            C::carried(u"cust1name").from(u"TBLhead.cust1name"),
            C::carried(u"cust2name").from(u"TBLhead.cust2name"),
            C::carried(u"kenmei").from(u"TBLhead.kenmei"),
            C::carried(u"memo").from(u"TBLhead.memo"),
        });
        // Positions are looked up once here. The functions below copy them, since they are still
        // called after these locals are gone.
        const int cust1 = q.column(u"cust1name"), cust2 = q.column(u"cust2name"),
                  kenmei = q.column(u"kenmei"), memo = q.column(u"memo");
        q.computing(u"customer", [=](const QUBRAresultRow& r) {
            return QVariant(customerText(r[cust1].toString(), r[cust2].toString()));
        });
        q.computing(u"subject", [=](const QUBRAresultRow& r) {
            return QVariant(r[kenmei].toString() + u' ' + r[memo].toString());
        });
        return q;
    }();
    return q;
}

// The second name is dropped when it is blank or equals the first apart from case and what
// QUBRAtrimAll removes: "ABC" with "abc" gives "ABC", with "XYZ" it gives "ABC【XYZ】". The texts
// returned are the converted names, not the trimmed ones.
QString OrderLookupQuery::customerText(const QString& cust1Name, const QString& cust2Name) {
    const QString first = QUBRAzenToHan(cust1Name);
    const QString second = QUBRAzenToHan(cust2Name);
    const QString bare = QUBRAtrimAll(second);
    if (bare.isEmpty() || bare.compare(QUBRAtrimAll(first), Qt::CaseInsensitive) == 0) return first;
    return first + QStringLiteral("【") + second + QStringLiteral("】");
}

QUBRAstatement OrderLookupQuery::statement(const QString& searchText) {
    QString sql = QStringLiteral("select ") + query().selectList() + QStringLiteral(" from TBLhead where ") +
                  SlipKindTraits::sqlMatch(u"TBLhead.Dcat", {SlipKind::Order}) + u' ';
    QVariantList values;
    // QUBRAlikeSearch fills `values` to go with the condition it returns, so both must reach the
    // statement together. An empty condition adds nothing, and all orders are listed.
    if (const QString found = QUBRAlikeSearch(QStringLiteral("TBLhead.X_searchStr"), searchText, values);
        !found.isEmpty())
        sql += QStringLiteral(" and ") + found;
    sql += QStringLiteral(" order by date1 DESC ");
    return {sql, values};
}

QUBRAresultTable OrderLookupQuery::run(const QString& searchText) {
    return query().run(statement(searchText));
}
