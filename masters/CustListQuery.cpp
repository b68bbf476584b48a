/*
 * Builds one shared query over TBLcust and runs it for a search word or for a single code. The
 * select list comes from the column definitions in query(), and the computing functions then turn
 * the fetched values into display text, with the carried columns supplying the parts the user does
 * not see on their own. run() and one() differ only in their where clause, so their rows have the
 * same shape. A column that a computing function reads has to be among the definitions.
 */
#include "masters/CustListQuery.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
// Starts with a space because it is appended straight to the table name or the where clause.
// X_number settles the order of partners with the same reading and name.
const QString kOrder = QStringLiteral(" order by yomikana,name,X_number");

// A day past 28 counts as the end of the month, so 29, 30 and 31 look the same; 0 or less shows ×,
// and 5 becomes "05".
QString dayPart(int day) {
    if (day > 28) return QStringLiteral("末");
    if (day < 1) return QStringLiteral("×");
    return QString::number(day).rightJustified(2, u'0');
}

}  // namespace

const QUBRAquery& CustListQuery::query() {
    // Built on the first call and shared by the later ones.
    static const QUBRAquery q = [] {
        QUBRAquery q({
            C::shown(u"U_CODE", u"U_CODE").from(u"U_CODE").whole().wide(u"0").unsorted(),
            C::shown(u"name", u"取引先名").from(u"name"),
            C::shown(u"address", u"住所").from(u"add1").wide(u"250"),
            C::shown(u"addTel", u"TEL").from(u"addTel").wide(u"120"),
            C::shown(u"sales", u"売上先").wide(u"80").aligned(2),
            C::shown(u"purchases", u"仕入先").wide(u"80").aligned(2),
            C::carried(u"yomikana").from(u"yomikana"),
            C::carried(u"add2").from(u"add2"),
            C::carried(u"add3").from(u"add3"),
            C::carried(u"URflag").from(u"URflag").flag(),
            C::carried(u"URlimitDay").from(u"URlimitDay").whole(),
            C::carried(u"URincomeMonth").from(u"URincomeMonth").whole(),
            C::carried(u"URincomeDay").from(u"URincomeDay").whole(),
            C::carried(u"SHflag").from(u"SHflag").flag(),
            C::carried(u"SHlimitDay").from(u"SHlimitDay").whole(),
            C::carried(u"SHpayMonth").from(u"SHpayMonth").whole(),
            C::carried(u"SHpayDay").from(u"SHpayDay").whole(),
        });
        const int name = q.column(u"name"), yomikana = q.column(u"yomikana"), add1 = q.column(u"address"),
                  add2 = q.column(u"add2"), add3 = q.column(u"add3"), tel = q.column(u"addTel");
        // The first letter of the reading goes in front: 山田商店 read ヤマダ shows as "ヤ）山田商店".
        q.computing(u"name", [=](const QUBRAresultRow& r) {
            return QVariant(QUBRAtrimAll(r[yomikana].toString()).left(1) + QStringLiteral("）") +
                            QUBRAtrimAll(r[name].toString()));
        });
        q.computing(u"address", [=](const QUBRAresultRow& r) {
            return QVariant(QUBRAtrimAll(r[add1].toString() + r[add2].toString() + r[add3].toString()));
        });
        q.computing(u"addTel",
                    [=](const QUBRAresultRow& r) { return QVariant(QUBRAtrimAll(r[tel].toString())); });
        // The terms of a side the partner is on.
        const auto terms = [&q](const char16_t* flag, const char16_t* day, const char16_t* month,
                                const char16_t* pay) {
            // The column positions are looked up here and captured as numbers, so the stored
            // function keeps no reference to the q under construction.
            return [f = q.column(flag), d = q.column(day), m = q.column(month),
                    p = q.column(pay)](const QUBRAresultRow& r) {
                return QVariant(r[f].toBool() ? limitText(int(r[d].toLongLong()), int(r[m].toLongLong()),
                                                          int(r[p].toLongLong()))
                                              : QStringLiteral("-"));
            };
        };
        q.computing(u"sales", terms(u"URflag", u"URlimitDay", u"URincomeMonth", u"URincomeDay"));
        q.computing(u"purchases", terms(u"SHflag", u"SHlimitDay", u"SHpayMonth", u"SHpayDay"));
        return q;
    }();
    return q;
}

// limitText(20, 1, 10) gives "20/翌/10", and limitText(31, 3, 0) gives "末/03ヶ月/×".
QString CustListQuery::limitText(int limitDay, int month, int day) {
    QString monthPart;
    if (month < 1)
        monthPart = QStringLiteral("当");
    else if (month == 1)
        monthPart = QStringLiteral("翌");
    else if (month == 2)
        monthPart = QStringLiteral("翌々");
    else
        monthPart = QString::number(month).rightJustified(2, u'0') + QStringLiteral("ヶ月");
    return dayPart(limitDay) + u'/' + monthPart + u'/' + dayPart(day);
}

QUBRAresultTable CustListQuery::run(const QString& searchText) {
    QVariantList values;
    // Fills values for the placeholders in its condition, so it has to run before the statement is
    // put together. An empty condition leaves out the where clause, which lists every partner.
    QString condition = QUBRAlikeSearch(QStringLiteral("X_searchStr"), searchText, values);
    if (!condition.isEmpty()) condition = QStringLiteral(" where ") + condition;
    return query().run(QUBRAstatement{QStringLiteral("select ") + query().selectList() +
                                          QStringLiteral(" from TBLcust") + condition + kOrder,
                                      values});
}

QUBRAresultTable CustListQuery::one(int U_CODE) {
    return query().run(QUBRAstatement{QStringLiteral("select ") + query().selectList() +
                                          QStringLiteral(" from TBLcust where U_CODE=? ") + kOrder,
                                      {U_CODE}});
}
