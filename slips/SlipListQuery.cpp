#include "slips/SlipListQuery.h"

#include <QVariantList>

#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kAmount = u"###,###,##0;-###,###,##0";

QString dateTimeOf(const QString& text) {
    return QUBRAmakeDateFormat(text) + QStringLiteral(" 00:00:00");
}

bool nonBlank(const QString& text) {
    return !QUBRAtrimAll(text).isEmpty();
}

}  // namespace

const QUBRAquery& SlipListQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLhead.U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"date1", u"日付").from(u"TBLhead.date1").date().wide(u"90"),
        C::shown(u"number", u"伝No/刷回").wide(u"100").tagged({QStringLiteral("closed")}),
        C::shown(u"customer", u"取引先").wide(u"240"),
        C::shown(u"price1", u"金額")
            .from(u"TBLhead.price1")
            .amount(kAmount)
            .counted()
            .wide(u"100")
            .tagged({QStringLiteral("price2"), QStringLiteral("price3"), QStringLiteral("X_profit")}),
        C::shown(u"subject", u"件名/備考"),
        C::shown(u"invalidMark", u" ").wide(u"30").aligned(2),
        C::carried(u"X_Dno").from(u"TBLhead.X_Dno"),
        C::carried(u"DnoFree").from(u"TBLhead.DnoFree"),
        C::carried(u"printNo").from(u"TBLhead.printNo").whole(),
        C::carried(u"cust1Name").from(u"TBLhead.cust1Name"),
        C::carried(u"cust2Name").from(u"TBLhead.cust2Name"),
        C::carried(u"kenmei").from(u"TBLhead.kenmei"),
        C::carried(u"memo").from(u"TBLhead.memo"),
        C::carried(u"price2").from(u"TBLhead.price2").amount(kAmount).counted(),
        C::carried(u"price3").from(u"TBLhead.price3").amount(kAmount).counted(),
        C::carried(u"X_profit").from(u"TBLhead.X_profit").amount(kAmount).counted(),
        C::carried(u"X_FLGinvalidData").from(u"TBLhead.X_FLGinvalidData").flag(),
        C::carried(u"FLGtimeOut").from(u"TBLhead.FLGtimeOut").flag(),
        // "1" for a closed estimate or order received, "0" for an open one; none for other kinds.
        C::carried(u"closed"),
    });
    return q;
}

namespace {

// The shown texts of a slip, from its stored values.
QUBRAquery::Completion completion(int kind) {
    const QUBRAquery& q = SlipListQuery::query();
    const int number = q.column(u"number"), customer = q.column(u"customer"), subject = q.column(u"subject"),
              mark = q.column(u"invalidMark"), dno = q.column(u"X_Dno"), dnoFree = q.column(u"DnoFree"),
              printNo = q.column(u"printNo"), cust1 = q.column(u"cust1Name"), cust2 = q.column(u"cust2Name"),
              kenmei = q.column(u"kenmei"), memo = q.column(u"memo"), invalid = q.column(u"X_FLGinvalidData"),
              timeOut = q.column(u"FLGtimeOut"), closed = q.column(u"closed");
    const bool ordersStage = kind == 1 || kind == 2;
    return [=](QUBRAresultRow& r) {
        const QString free = r[dnoFree].toString();
        QString n = nonBlank(QUBRAzenToHan(free)) ? free : r[dno].toString();
        const bool isClosed = r[timeOut].toBool();
        if (kind == 4 && r[printNo].toLongLong() > 0)
            n += QStringLiteral("【") + QString::number(r[printNo].toLongLong()) + QStringLiteral("】");
        else if (ordersStage && isClosed)
            n += QStringLiteral("【完】");
        r[number] = n;
        if (ordersStage) r[closed] = isClosed ? QStringLiteral("1") : QStringLiteral("0");

        const QString c1 = r[cust1].toString();
        const QString c2 = r[cust2].toString();
        r[customer] = (ordersStage || kind == 4) && nonBlank(c2) && QUBRAtrimAll(c2) != QUBRAtrimAll(c1)
                          ? c1 + QStringLiteral("【") + c2 + QStringLiteral("】")
                          : c1;
        const QString k = r[kenmei].toString();
        const QString m = r[memo].toString();
        r[subject] = nonBlank(k) && nonBlank(m) ? k + QStringLiteral("【") + m + QStringLiteral("】") : k + m;
        r[mark] = r[invalid].toBool() ? QStringLiteral("×") : QStringLiteral(" ");
    };
}

}  // namespace

QUBRAresultTable SlipListQuery::run(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                                    const QString& searchText, int* records) {
    const bool searchMode = custU_CODE == 0 && !QUBRAisBlank(searchText);
    QString d1 = dateTimeOf(dateFrom);
    QString d2 = dateTimeOf(dateTo);
    if (d2 < d1) std::swap(d1, d2);

    QString sql = QStringLiteral("select ") + query().selectList() + QStringLiteral(" from ");
    sql += searchMode ? QStringLiteral("TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE ")
                      : QStringLiteral("TBLhead");
    sql += QStringLiteral(" where (TBLhead.Dcat=?) and ((((TBLhead.date1>=?) and (TBLhead.date1<=?)) ");
    QVariantList values{QString::number(kind), d1, d2};
    if (searchMode) {
        sql += QStringLiteral(" and ((TBLhead.X_SearchStr like ?) or (TBLmeisai.X_SearchStr like ?)) ");
        const QString pattern = u'%' + QUBRAmakeSearchStr(searchText) + u'%';
        values << pattern << pattern;
    } else if (custU_CODE > 0) {
        sql += QStringLiteral(" and (TBLhead.cust1U_CODE=?) ");
        values << custU_CODE;
    }
    sql += QStringLiteral(") or (TBLhead.X_FLGinvalidData is true))");
    sql += QStringLiteral(
        " order by TBLhead.X_FLGinvalidData DESC,TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLhead.cust1U_CODE,"
        "TBLhead.U_CODE DESC");
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
    if (records) *records = rs.RecordCount();

    QUBRAresultTable read = query().read(rs, completion(kind));
    if (!searchMode) return read;
    // A search reads a slip once per matching line, one after the other.
    QUBRAresultTable once(read.columns());
    for (int i = 0; i < read.rowCount(); ++i)
        if (i == 0 || read.value(i, 0) != read.value(i - 1, 0)) once.appendRow(read.row(i));
    return once;
}

QUBRAresultTable SlipListQuery::one(int U_CODE, int kind) {
    return query().read(QUBRA_SYS_DBsqlSelectP(QStringLiteral("select ") + query().selectList() +
                                                   QStringLiteral(" from TBLhead where U_CODE=?"),
                                               {U_CODE}),
                        completion(kind));
}

SlipListQuery::Totals SlipListQuery::totals(const QUBRAresultTable& t) {
    const int timeOut = t.columnIndex(u"FLGtimeOut");
    const auto open = [timeOut](const QUBRAresultRow& r) { return !r[timeOut].toBool(); };
    const int price1 = t.columnIndex(u"price1"), profit = t.columnIndex(u"X_profit");
    return {t.sum(price1),
            t.sum(t.columnIndex(u"price2")),
            t.sum(t.columnIndex(u"price3")),
            t.sum(profit),
            t.sum(price1, open),
            t.sum(profit, open)};
}
