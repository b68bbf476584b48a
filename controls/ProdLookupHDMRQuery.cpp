/*
 * Builds the product select, runs it and finishes the rows. One static column description serves
 * both the select list and the reading of the result. statement() adds the search and the order,
 * and run() attaches the computations of the two name columns to the result table, leaving the
 * shared query unchanged.
 */
#include "controls/ProdLookupHDMRQuery.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kAmount = u"###,###,##0;-###,###,##0";

}  // namespace

const QUBRAquery& ProdLookupHDMRQuery::query() {
    // Built on first use and kept. The stock sub-select adds up every row of the product's newest
    // targetYM; a product without ledger rows gets null, not 0.
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"model", u"商品名").from(u"name"),
        C::shown(u"variant", u" ").wide(u"110"),
        C::shown(u"Uprice1", u"定価").from(u"Uprice1").amount(kAmount).wide(u"70"),
        C::shown(u"Uprice2", u"売価").from(u"Uprice2").amount(kAmount).wide(u"70"),
        C::shown(u"Sprice", u"仕入").from(u"Sprice").amount(kAmount).wide(u"70"),
        C::shown(u"stock", u"在庫")
            .from(
                u"(select sum(total) from TBLmotoP where (prodU_CODE=TBLprod.U_CODE) and (targetYM=(select "
                u"targetYM from TBLmotoP where prodU_CODE=TBLprod.U_CODE order by targetYM desc limit 0,1)))")
            .whole(kAmount)
            .wide(u"50"),
        C::carried(u"FLGretire").from(u"FLGretire").flag(),
    });
    return q;
}

QUBRAstatement ProdLookupHDMRQuery::statement(const QString& searchText) {
    QString sql = QStringLiteral("select ") + query().selectList() + QStringLiteral(" from TBLprod");
    QVariantList values;
    // Without a condition from the search text no where is added, and every product is read.
    if (const QString found = QUBRAlikeSearch(QStringLiteral("X_searchStr"), searchText, values);
        !found.isEmpty())
        sql += QStringLiteral(" where ") + found;
    sql += QStringLiteral(" order by FLGretire,X_longProdNum,yomikana,name,U_CODE");
    return {sql, values};
}

QUBRAresultTable ProdLookupHDMRQuery::run(const QString& searchText) {
    const QUBRAquery& q = query();
    // The stored name holds the model and the variant, split at ":".
    const int name = q.column(u"model"), retired = q.column(u"FLGretire");
    // A stored name "AB:C" gives "AB" for 0 and "C" for 1. Without a ":" part 1 is simply empty.
    const auto part = [name](const QUBRAresultRow& r, int i) {
        return QUBRAtrimAll(QUBRAzenToHan(r[name].toString())).split(u':').value(i);
    };
    QUBRAresultTable t = q.run(statement(searchText));
    t.column(name).compute = [=](const QUBRAresultRow& r) {
        return QVariant((r[retired].toBool() ? QStringLiteral("【停】") : QString()) + part(r, 0));
    };
    t.column(q.column(u"variant")).compute = [=](const QUBRAresultRow& r) { return QVariant(part(r, 1)); };
    return t;
}
