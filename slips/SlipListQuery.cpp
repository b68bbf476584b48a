#include "slips/SlipListQuery.h"

#include <QVariantList>

#include "lib/QUBRAdate.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipSwitches.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kAmount = u"###,###,##0;-###,###,##0";

QString dateTimeOf(const QString& text) {
    return QUBRAmakeDateFormat(text) + QStringLiteral(" 00:00:00");
}

bool nonBlank(const QString& text) {
    return !QUBRAtrimAll(text).isEmpty();
}

// The date column of a list that dates its slips by their entry.
QUBRAcolumn enteredColumn(int created) {
    return C::shown(u"date1", u"日付").wide(u"130").computed([created](const QUBRAresultRow& r) {
        const QVariant v = r.value(created);
        return QVariant(v.isNull() ? QStringLiteral("1900-01-01 00:00") : v.toString());
    });
}

// The list's columns; only a list that dates its slips by their entry reads when they
// were entered.
QUBRAquery makeQuery(bool datedByEntry) {
    QUBRAquery q({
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
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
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
        // When the slip was entered, to the minute: "yyyy-MM-dd HH:mm" on either engine.
        datedByEntry ? C::carried(u"created").from(u"substr(TBLhead.DATEcreate,1,16)")
                     : C::carried(u"created"),
    });
    const int dcat = q.column(u"Dcat"), dno = q.column(u"X_Dno"), dnoFree = q.column(u"DnoFree"),
              printNo = q.column(u"printNo"), cust1 = q.column(u"cust1Name"), cust2 = q.column(u"cust2Name"),
              kenmei = q.column(u"kenmei"), memo = q.column(u"memo"), invalid = q.column(u"X_FLGinvalidData"),
              timeOut = q.column(u"FLGtimeOut");
    const auto traitsOf = [dcat](const QUBRAresultRow& r) -> const SlipKindTraits& {
        return SlipKindTraits::of(SlipKind(r[dcat].toLongLong()));
    };
    // The kinds whose list totals the open slips mark the closed ones.
    const auto ordersStage = [traitsOf](const QUBRAresultRow& r) {
        return traitsOf(r).listTotals == SlipListTotals::Remaining;
    };
    q.computing(u"number", [=](const QUBRAresultRow& r) {
        const QString free = r[dnoFree].toString();
        QString n = nonBlank(QUBRAzenToHan(free)) ? free : r[dno].toString();
        if (traitsOf(r).countsPrints() && r[printNo].toLongLong() > 0)
            n += QStringLiteral("【") + QString::number(r[printNo].toLongLong()) + QStringLiteral("】");
        else if (ordersStage(r) && r[timeOut].toBool())
            n += QStringLiteral("【完】");
        return QVariant(n);
    });
    q.computing(u"closed", [=](const QUBRAresultRow& r) {
        if (!ordersStage(r)) return QVariant();
        return QVariant(r[timeOut].toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    q.computing(u"customer", [=](const QUBRAresultRow& r) {
        const QString c1 = r[cust1].toString();
        const QString c2 = r[cust2].toString();
        const bool both = traitsOf(r).keeps(SlipHeadGroup::DeliveryName) && nonBlank(c2) &&
                          QUBRAtrimAll(c2) != QUBRAtrimAll(c1);
        return QVariant(both ? c1 + QStringLiteral("【") + c2 + QStringLiteral("】") : c1);
    });
    q.computing(u"subject", [=](const QUBRAresultRow& r) {
        const QString k = r[kenmei].toString();
        const QString m = r[memo].toString();
        return QVariant(nonBlank(k) && nonBlank(m) ? k + QStringLiteral("【") + m + QStringLiteral("】")
                                                   : k + m);
    });
    q.computing(u"invalidMark", [=](const QUBRAresultRow& r) {
        return QVariant(r[invalid].toBool() ? QStringLiteral("×") : QStringLiteral(" "));
    });
    return q;
}

}  // namespace

const QUBRAquery& SlipListQuery::query(bool datedByEntry) {
    static const QUBRAquery plain = makeQuery(false);
    static const QUBRAquery entered = makeQuery(true);
    return datedByEntry ? entered : plain;
}

QVector<QUBRAstatement> SlipListQuery::statements(int kind, const QString& dateFrom, const QString& dateTo,
                                                  int custU_CODE, const QString& searchText) {
    const bool searchMode = custU_CODE == 0 && !QUBRAisBlank(searchText);
    QString d1 = dateTimeOf(dateFrom);
    QString d2 = dateTimeOf(dateTo);
    if (d2 < d1) std::swap(d1, d2);

    const QString select =
        QStringLiteral("select ") + query(datesByEntry(kind)).selectList() + QStringLiteral(" from ") +
        (searchMode ? QStringLiteral("TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE")
                    : QStringLiteral("TBLhead"));
    const QString order =
        QStringLiteral("TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLhead.cust1U_CODE,TBLhead.U_CODE DESC");
    // The invalid slips of the kind come first, whatever the range and filter, then the
    // others of the range (a false mark before none): two statements, each read through
    // an index of the kind, in the order one statement with "invalid or in range" gave.
    // The mark is compared with a bound flag, which either engine finds in an index.
    QUBRAstatement invalid{
        select + QStringLiteral(" where (TBLhead.Dcat=?) and (TBLhead.X_FLGinvalidData=?) order by ") + order,
        {QString::number(kind), true}};
    QUBRAstatement inRange{
        select + QStringLiteral(" where (TBLhead.Dcat=?) and (TBLhead.date1>=?) and (TBLhead.date1<=?)"),
        {QString::number(kind), d1, d2}};
    if (searchMode) {
        inRange.sql +=
            QStringLiteral(" and ((TBLhead.X_SearchStr like ?) or (TBLmeisai.X_SearchStr like ?))");
        const QString pattern = u'%' + QUBRAmakeSearchStr(searchText) + u'%';
        inRange.values << pattern << pattern;
    } else if (custU_CODE > 0) {
        inRange.sql += QStringLiteral(" and (TBLhead.cust1U_CODE=?)");
        inRange.values << custU_CODE;
    }
    inRange.sql += QStringLiteral(
                       " and ((TBLhead.X_FLGinvalidData is null) or not (TBLhead.X_FLGinvalidData is true)) "
                       "order by (TBLhead.X_FLGinvalidData is null),") +
                   order;
    return {invalid, inRange};
}

bool SlipListQuery::datesByEntry(int kind) {
    return slipSwitches().salesListCreation && SlipKindTraits::of(SlipKind(kind)).listDatesByEntry;
}

QString SlipListQuery::columnWidths(int kind) {
    return datesByEntry(kind) ? QStringLiteral("0,130,100,240,100,*,30")
                              : QStringLiteral("0,90,100,240,100,*,30");
}

namespace {
// A list's empty table: the query's columns, the date one as the kind dates its slips.
QUBRAresultTable emptyFor(int kind) {
    QUBRAresultTable t = SlipListQuery::query().empty();
    if (SlipListQuery::datesByEntry(kind))
        t.column(t.columnIndex(u"date1")) = enteredColumn(t.columnIndex(u"created"));
    return t;
}
}  // namespace

QUBRAresultTable SlipListQuery::run(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                                    const QString& searchText, int* records) {
    QUBRAresultTable read = emptyFor(kind);
    int count = 0;
    for (const QUBRAstatement& s : statements(kind, dateFrom, dateTo, custU_CODE, searchText)) {
        const QUBRAresultTable part = query(datesByEntry(kind)).run(s);
        count += part.rowCount();
        read.reserve(read.rowCount() + part.rowCount());
        for (const QUBRAresultRow& r : part.rows()) read.appendRow(r);
    }
    if (records) *records = count;
    if (custU_CODE != 0 || QUBRAisBlank(searchText)) return read;
    // A search reads a slip once per matching line, one after the other.
    QUBRAresultTable once = emptyFor(kind);
    for (int i = 0; i < read.rowCount(); ++i)
        if (i == 0 || read.value(i, 0) != read.value(i - 1, 0)) once.appendRow(read.row(i));
    return once;
}

QUBRAresultTable SlipListQuery::one(int U_CODE) {
    // The slip's kind is not known before it is read: where the build dates a list by
    // entry, one slip's entry is read whatever its kind, and shown only where it dates it.
    const QUBRAquery& q = query(slipSwitches().salesListCreation);
    const QUBRAresultTable found = q.run(QUBRAstatement{
        QStringLiteral("select ") + q.selectList() + QStringLiteral(" from TBLhead where U_CODE=?"),
        {U_CODE}});
    if (found.rowCount() != 1) return found;
    QUBRAresultTable one = emptyFor(int(found.row(0).value(query().column(u"Dcat")).toLongLong()));
    one.appendRow(found.row(0));
    return one;
}

SlipListQuery::Totals SlipListQuery::totals(const QUBRAresultTable& t) {
    const int timeOut = t.columnIndex(u"FLGtimeOut"), price1 = t.columnIndex(u"price1"),
              price2 = t.columnIndex(u"price2"), price3 = t.columnIndex(u"price3"),
              profit = t.columnIndex(u"X_profit");
    // One pass: a list's rows are read once, not once per total.
    Totals sums;
    for (const QUBRAresultRow& r : t.rows()) {
        const QUBRAcurrency withoutTax = t.amount(r, price1), gain = t.amount(r, profit);
        sums.withoutTax = sums.withoutTax + withoutTax;
        sums.tax = sums.tax + t.amount(r, price2);
        sums.withTax = sums.withTax + t.amount(r, price3);
        sums.profit = sums.profit + gain;
        if (!r[timeOut].toBool()) {
            sums.withoutTaxYet = sums.withoutTaxYet + withoutTax;
            sums.profitYet = sums.profitYet + gain;
        }
    }
    return sums;
}
