/*
 * Builds and runs the SQL that offers source slips and their lines for transfer, then fills the
 * columns the tables do not hold ready-made. Each list has a static query object whose column
 * definitions supply both the select list and the positions looked up by name, so a column can be
 * moved without touching the row code. The target kind decides, through SlipKindTraits, which
 * slips are listed and whether a line shows its cost or its unit price. Carried columns bring in
 * the raw values from which the shown ones are put together after the read.
 */
#include "slips/SlipTransferQuery.h"

#include <algorithm>

#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kAmount = u"###,###,##0;-###,###,##0";
// A line number as stored: whole, or with the decimals it has.
constexpr QStringView kLineNo = u"########0.####;-########0.####;0";
// The null tests matter: in SQL a null flag "is false" does not hold, so a slip whose flag was
// never set would drop out of the lists. The text names TBLhead, so a statement using it must have
// that table in its from clause.
const QString kOpenAndValid = QStringLiteral(
    "((TBLhead.FLGtimeOut is false) or (TBLhead.FLGtimeOut is null)) and "
    "((TBLhead.X_FLGinvalidData is false) or (TBLhead.X_FLGinvalidData is null))");

// Sets no from(): a caller adds it for a stored column such as prodCount, and leaves it off for
// price, which is filled row by row.
C number(QStringView name, QStringView heading) {
    return C::shown(name, heading).amount(QUBRAformat::kWhole, QUBRAformat::kTwoDecimals);
}

C tick(QStringView name) {
    return C::shown(name, name).flag().wide(u"30").aligned(2).unsorted();
}

}  // namespace

int SlipTransferQuery::sourceKind(int targetKind) {
    // A number no slip carries, so the pickers of a kind without sources list nothing.
    constexpr int kNoSlip = 99;
    const std::span<const SlipKind> sources = SlipKindTraits::of(SlipKind(targetKind)).transferSources;
    // Only the first source kind is listed, even where the traits name several. The empty test has
    // to come first, since front() on an empty span is undefined.
    return sources.empty() ? kNoSlip : storedValue(sources.front());
}

bool SlipTransferQuery::pricedAtCost(int targetKind) {
    const SlipKindTraits& target = SlipKindTraits::of(SlipKind(targetKind));
    // One source on another side is enough for cost pricing. A kind without sources gives false,
    // as any_of does on an empty range.
    return std::any_of(target.transferSources.begin(), target.transferSources.end(),
                       [&](SlipKind k) { return SlipKindTraits::of(k).side != target.side; });
}

const QUBRAquery& SlipTransferQuery::slipsQuery() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE")
            .from(u"TBLhead.U_CODE")
            .whole()
            .wide(u"0")
            .unsorted()
            .tagged({QStringLiteral("Dcat")}),
        C::shown(u"date1", u"日付").from(u"TBLhead.date1").date().wide(u"90"),
        C::shown(u"X_Dno", u"伝票No").from(u"TBLhead.X_Dno").wide(u"100"),
        C::shown(u"cust1Name", u"相手先").from(u"TBLhead.cust1Name").wide(u"240"),
        C::shown(u"price1", u"金額").from(u"TBLhead.price1").amount(kAmount).wide(u"90"),
        C::shown(u"subject", u"件名/備考"),
        tick(u"完"),
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
        C::carried(u"kenmei").from(u"TBLhead.kenmei"),
        C::carried(u"memo").from(u"TBLhead.memo"),
    });
    return q;
}

QUBRAstatement SlipTransferQuery::slipsStatement(int targetKind) {
    // The kind is bound to the single "?"; another placeholder would need its value added to this
    // list in the same order. U_CODE comes last in the sort to settle slips that agree in date,
    // number and party.
    return {
        QStringLiteral("select ") + slipsQuery().selectList() +
            QStringLiteral(" from TBLhead where (TBLhead.Dcat=?) and ") + kOpenAndValid +
            QStringLiteral(
                " order by TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLhead.cust1U_CODE,TBLhead.U_CODE DESC"),
        {QString::number(sourceKind(targetKind))}};
}

QUBRAresultTable SlipTransferQuery::slips(int targetKind) {
    const QUBRAquery& q = slipsQuery();

    const int subject = q.column(u"subject"), kenmei = q.column(u"kenmei"), memo = q.column(u"memo");
    QUBRAresultTable t = q.run(slipsStatement(targetKind));
    // Captured by value because the function stays in the returned table after these locals are
    // gone. Kenmei "A" and memo "B" give "A B"; the space is added even when one of them is empty.
    t.column(subject).compute = [=](const QUBRAresultRow& r) {
        return QVariant(r[kenmei].toString() + u' ' + r[memo].toString());
    };
    return t;
}

const QUBRAquery& SlipTransferQuery::slipLinesQuery() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"no", u"No").from(u"no").amount(kLineNo).wide(u"30"),
        C::shown(u"prodName", u"品名").from(u"prodName"),
        number(u"price", u"単価").wide(u"80"),
        number(u"prodCount", u"数量").from(u"prodCount").wide(u"60"),
        C::shown(u"amount", u"金額").amount(kAmount).wide(u"80"),
        C::shown(u"prodMemo", u"備考").from(u"prodMemo").wide(u"100"),
        tick(u"適"),
        C::carried(u"prodTanka").from(u"prodTanka").amount(kAmount),
        C::carried(u"prodGenka").from(u"prodGenka").amount(kAmount),
        C::carried(u"prodPrice").from(u"prodPrice").amount(kAmount),
    });
    return q;
}

// The slip is chosen by its code alone; targetKind affects only the price and amount shown.
QUBRAresultTable SlipTransferQuery::slipLines(int slipU_CODE, int targetKind) {
    const QUBRAquery& q = slipLinesQuery();
    // U_CODE after no keeps lines that share a number in a definite order.
    const QUBRAstatement lines{QStringLiteral("select ") + q.selectList() +
                                   QStringLiteral(" from TBLmeisai where U_U_CODE=? order by no,U_CODE"),
                               {slipU_CODE}};
    const int price = q.column(u"price"), amount = q.column(u"amount"), count = q.column(u"prodCount"),
              tanka = q.column(u"prodTanka"), genka = q.column(u"prodGenka"), stored = q.column(u"prodPrice");
    const bool purchaseOrder = pricedAtCost(targetKind);
    return q.run(lines, [=](QUBRAresultRow& r) {
        r[price] = r[purchaseOrder ? genka : tanka];
        // At cost, a prodGenka of 120 and a count of 3 give 360, so the amount agrees with the
        // price shown. Otherwise the stored prodPrice is taken as it is and not worked out again.
        r[amount] =
            purchaseOrder
                ? QVariant::fromValue(r[genka].value<QUBRAcurrency>() * r[count].value<QUBRAcurrency>())
                : r[stored];
    });
}

const QUBRAquery& SlipTransferQuery::linesQuery() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE")
            .from(u"TBLmeisai.U_CODE")
            .whole()
            .wide(u"0")
            .unsorted()
            .tagged({QStringLiteral("slipU_CODE")}),
        // Wide enough for a supplier's short name, and the slip's date and number whole; the
        // columns together fill the list.
        C::shown(u"supplier", u"仕入先").wide(u"150"),
        C::shown(u"slip", u"販売側情報").wide(u"290").tagged({QStringLiteral("Dcat")}),
        C::shown(u"no", u"No").from(u"TBLmeisai.no").amount(kLineNo).wide(u"30"),
        C::shown(u"prodName", u"品名").from(u"TBLmeisai.prodName").wide(u"180"),
        number(u"price", u"単価").wide(u"80"),
        number(u"prodCount", u"数").from(u"TBLmeisai.prodCount").wide(u"60"),
        C::shown(u"prodMemo", u"備考").from(u"TBLmeisai.prodMemo").wide(u"90"),
        tick(u"適"),
        tick(u"完"),
        C::carried(u"slipU_CODE").from(u"TBLhead.U_CODE").whole(),
        C::carried(u"supplierName").from(u"TBLcust.name"),
        C::carried(u"supplierShortName").from(u"TBLcust.shortName"),
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
        C::carried(u"date1").from(u"TBLhead.date1").date(),
        C::carried(u"X_Dno").from(u"TBLhead.X_Dno"),
        C::carried(u"cust1Name").from(u"TBLhead.cust1Name"),
        C::carried(u"prodTanka").from(u"TBLmeisai.prodTanka").amount(kAmount),
        C::carried(u"prodGenka").from(u"TBLmeisai.prodGenka").amount(kAmount),
    });
    return q;
}

QUBRAstatement SlipTransferQuery::linesStatement(int targetKind) {
    // Both join spellings link the same tables; the second puts the first join in parentheses. A
    // line without a supplier stays, thanks to the left join on TBLcust, but one without a head
    // goes, because a null Dcat never equals the bound kind. Sorting by the slip's U_CODE before
    // no keeps the lines of two slips with the same date and number from mixing.
    const QString sql =
        QStringLiteral("select ") + linesQuery().selectList() +
        (QUBRAdbFLGrealSQL
             ? QStringLiteral(" from TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE ")
             : QStringLiteral(" from (TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE) ")) +
        QStringLiteral(
            " left join TBLcust on TBLmeisai.custU_CODE2=TBLcust.U_CODE  where (TBLhead.Dcat=?) and ") +
        kOpenAndValid +
        QStringLiteral(" order by TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLhead.U_CODE DESC,TBLmeisai.no");
    return {sql, {QString::number(sourceKind(targetKind))}};
}

QUBRAresultTable SlipTransferQuery::lines(int targetKind) {
    const QUBRAquery& q = linesQuery();

    const int supplier = q.column(u"supplier"), name = q.column(u"supplierName"),
              shortName = q.column(u"supplierShortName"), slip = q.column(u"slip"), date = q.column(u"date1"),
              dno = q.column(u"X_Dno"), cust1 = q.column(u"cust1Name"), price = q.column(u"price"),
              tanka = q.column(u"prodTanka"), genka = q.column(u"prodGenka");
    // Settled once for the whole list, since every row has the same target kind; the query carries
    // both figures so either can be copied into price.
    const int priced = pricedAtCost(targetKind) ? genka : tanka;
    QUBRAresultTable t = q.run(linesStatement(targetKind), [=](QUBRAresultRow& r) { r[price] = r[priced]; });
    t.column(supplier).compute = [=](const QUBRAresultRow& r) {
        const QString s = r[shortName].toString();
        // Trimming serves only the test: a short name of nothing but blanks falls back to the full
        // name, while any other is shown untrimmed.
        return QVariant(QUBRAtrimAll(s).isEmpty() ? r[name].toString() : s);
    };
    t.column(slip).compute = [=](const QUBRAresultRow& r) {
        // Number 1024 and party A read as the date followed by "【1024】A".
        return QVariant(QUBRAformat::date(r[date].toDate(), QUBRAformat::kDate) + QStringLiteral("【") +
                        r[dno].toString() + QStringLiteral("】") + r[cust1].toString());
    };
    return t;
}
