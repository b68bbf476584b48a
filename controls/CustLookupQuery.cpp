/*
 * Builds the select behind the customer look-up and runs it through one shared column description.
 * That description supplies both the select list and the computed texts, so the columns read and
 * the columns shown stay in step. The side and the search word become conditions, and the word's
 * values travel beside the SQL text as a list.
 */
#include "controls/CustLookupQuery.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;

QString shown(const QVariant& text) {
    return QUBRAtrimAll(QUBRAzenToHan(text.toString()));
}

}  // namespace

const QUBRAquery& CustLookupQuery::query() {
    // Built once, on the first call, and shared by later ones.
    static const QUBRAquery q = [] {
        // add2 is carried without being shown, because the address column needs it.
        QUBRAquery q({
            C::shown(u"U_CODE", u"U_CODE").from(u"U_CODE").whole().wide(u"0").unsorted(),
            C::shown(u"name", u"取引先名").from(u"name").wide(u"200"),
            C::shown(u"address", u"住所").from(u"add1").wide(u"300"),
            C::shown(u"addTel", u"TEL").from(u"addTel").wide(u"150"),
            C::carried(u"add2").from(u"add2"),
        });
        // Shown half-width and without blanks; the address joins its two lines.
        const int name = q.column(u"name"), add1 = q.column(u"address"), add2 = q.column(u"add2"),
                  tel = q.column(u"addTel");
        // The column numbers are captured by value, since these functions are kept in the query
        // after the locals are gone.
        q.computing(u"name", [=](const QUBRAresultRow& r) { return QVariant(shown(r[name])); });
        q.computing(u"address", [=](const QUBRAresultRow& r) {
            return QVariant(shown(r[add1].toString() + r[add2].toString()));
        });
        q.computing(u"addTel", [=](const QUBRAresultRow& r) { return QVariant(shown(r[tel])); });
        return q;
    }();
    return q;
}

// For custCat 1 and a search word the text becomes " where (URflag is true) and " plus the word's
// condition; with neither side nor word there is no where at all.
QUBRAresultTable CustLookupQuery::run(const QString& searchText, int custCat) {
    QString condition;
    if (custCat == 1) condition = QStringLiteral("(URflag is true)");
    if (custCat == 2) condition = QStringLiteral("(SHflag is true)");
    QVariantList values;
    if (const QString found = QUBRAlikeSearch(QStringLiteral("X_searchStr"), searchText, values);
        !found.isEmpty())
        condition += (condition.isEmpty() ? QString() : QStringLiteral(" and ")) + found;
    if (!condition.isEmpty()) condition = QStringLiteral(" where ") + condition;
    return query().run(QUBRAstatement{QStringLiteral("select ") + query().selectList() +
                                          QStringLiteral(" from TBLcust ") + condition +
                                          QStringLiteral(" order by yomikana,name,X_number"),
                                      values});
}
