#include "masters/CustListQuery.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
const QString kOrder = QStringLiteral(" order by yomikana,name,X_number");

QString dayPart(int day) {
    if (day > 28) return QStringLiteral("末");
    if (day < 1) return QStringLiteral("×");
    return QString::number(day).rightJustified(2, u'0');
}

QUBRAresultTable read(const QUBRArecordSet& rs) {
    const QUBRAquery& q = CustListQuery::query();
    const int name = q.column(u"name"), yomikana = q.column(u"yomikana"), address = q.column(u"address"),
              add2 = q.column(u"add2"), add3 = q.column(u"add3"), tel = q.column(u"addTel"),
              sales = q.column(u"sales"), urFlag = q.column(u"URflag"), urDay = q.column(u"URlimitDay"),
              urMonth = q.column(u"URincomeMonth"), urPay = q.column(u"URincomeDay"),
              purchases = q.column(u"purchases"), shFlag = q.column(u"SHflag"),
              shDay = q.column(u"SHlimitDay"), shMonth = q.column(u"SHpayMonth"),
              shPay = q.column(u"SHpayDay");
    auto terms = [](const QUBRAresultRow& r, int flag, int day, int month, int pay) {
        return r[flag].toBool()
                   ? CustListQuery::limitText(int(r[day].toLongLong()), int(r[month].toLongLong()),
                                              int(r[pay].toLongLong()))
                   : QStringLiteral("-");
    };
    return q.read(rs, [=](QUBRAresultRow& r) {
        r[name] = QUBRAtrimAll(r[yomikana].toString()).left(1) + QStringLiteral("）") +
                  QUBRAtrimAll(r[name].toString());
        r[address] = QUBRAtrimAll(r[address].toString() + r[add2].toString() + r[add3].toString());
        r[tel] = QUBRAtrimAll(r[tel].toString());
        r[sales] = terms(r, urFlag, urDay, urMonth, urPay);
        r[purchases] = terms(r, shFlag, shDay, shMonth, shPay);
    });
}

}  // namespace

const QUBRAquery& CustListQuery::query() {
    static const QUBRAquery q({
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
    return q;
}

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
    QString condition = QUBRAlikeSearch(QStringLiteral("X_searchStr"), searchText, values);
    if (!condition.isEmpty()) condition = QStringLiteral(" where ") + condition;
    return read(QUBRA_SYS_DBsqlSelectP(QStringLiteral("select ") + query().selectList() +
                                           QStringLiteral(" from TBLcust") + condition + kOrder,
                                       values));
}

QUBRAresultTable CustListQuery::one(int U_CODE) {
    return read(QUBRA_SYS_DBsqlSelectP(QStringLiteral("select ") + query().selectList() +
                                           QStringLiteral(" from TBLcust where U_CODE=? ") + kOrder,
                                       {U_CODE}));
}
