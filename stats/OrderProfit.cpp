/*
 * Builds the list of orders with their profit from two selects and a set of computed columns. run
 * reads the grouped sums of the sale and purchase lines, then the orders, and writes the sums into
 * each row by order code; profit, rate and names are worked out from values in the same row. Both
 * selects use the same condition and a limit made from the same `now`, so the sums belong to the
 * orders listed. The lines behind a single order have a query of their own.
 */
#include "stats/OrderProfit.h"

#include <QHash>

#include "data/SlipCodes.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArate.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;

// The slips of one kind, as the kind traits name it in SQL.
auto kindIs(SlipKind kind) {
    return [kind](const SlipKindTraits& t) { return t.kind == kind; };
}

C amount(QStringView name, QStringView heading) {
    return C::shown(name, heading).amount(QUBRAformat::kWhole).wide(u"100").missing(u"0");
}

QUBRAcurrency exact(const QUBRAresultRow& row, int c) {
    // A null amount counts as zero.
    return row.value(c).isNull() ? QUBRAcurrency() : row.value(c).value<QUBRAcurrency>();
}

// The orders of the list: open ones whatever their date, closed ones dated after `limit`.
QString listedOrders() {
    // Holds one `?`, for which each statement built on it must bind limitText. The outer brackets
    // keep the `or` together when further conditions are joined with `and`.
    return QStringLiteral(
               "(((TBLhead.FLGtimeOut is false) or (TBLhead.FLGtimeOut is null)) or "
               "(TBLhead.date1>?)) and ") +
           SlipKindTraits::sqlMatch(u"TBLhead.Dcat", kindIs(SlipKind::Order));
}

QString limitText(const QDateTime& now) {
    // The same moment a year before; 29 February goes back to the 28th.
    return QUBRAformat::dateTime(now.addMonths(-12), u"yyyy-MM-dd HH:mm:ss");
}

QString text(const QUBRAresultRow& row, int c) {
    return row.value(c).toString();
}

}  // namespace

// The columns must stand in the order of the Column enum, because the computed ones and run
// address the row by those numbers. Sales and Purchases have neither a source nor a function of
// their own: run fills them in.
QUBRAquery OrderProfit::query() {
    using O = OrderProfit;
    QVector<C> columns = {
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLhead.U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"name", u"案件")
            .tagged({QStringLiteral("longName")})
            .computed([](const QUBRAresultRow& row) -> QVariant {
                return QUBRAformat::date(row.value(O::Date1).toDate(), u"yyyy-MM-dd") + u' ' +
                       nameText(text(row, O::Cust1), text(row, O::Cust2), text(row, O::Kenmei));
            }),
        amount(u"price1", u"受注金額").from(u"TBLhead.price1"),
        amount(u"sales", u"売上"),
        amount(u"purchases", u"仕入"),
        amount(u"profit", u"粗利").computed([](const QUBRAresultRow& row) -> QVariant {
            return QVariant::fromValue(realised(exact(row, O::Sales), exact(row, O::Purchases)));
        }),
        amount(u"X_profit", u"受注粗利").from(u"TBLhead.X_Profit"),
        C::shown(u"rate", u"%")
            .amount(u"##0%;-##0%;0%")
            .wide(u"60")
            .missing(u"---")
            .computed([](const QUBRAresultRow& row) -> QVariant {
                // The rate is taken from the sales rounded to whole yen, the same figure the
                // realised profit starts from. Where no rate can be formed the value stays null
                // and the cell shows "---".
                const qint64 sales = exact(row, O::Sales).roundedWhole();
                const std::optional<qint64> r =
                    QUBRArate::rounded(realised(exact(row, O::Sales), exact(row, O::Purchases)),
                                       QUBRAcurrency::fromWhole(sales));
                return r ? QVariant::fromValue(QUBRAcurrency::fromWhole(*r)) : QVariant();
            }),
        C::carried(u"longName").computed([](const QUBRAresultRow& row) -> QVariant {
            return longDate(row.value(O::Date1).toDate()) +
                   nameText(text(row, O::Cust1), text(row, O::Cust2), text(row, O::Kenmei));
        }),
        C::carried(u"date1").from(u"TBLhead.date1").date(),
        C::carried(u"cust1Name").from(u"TBLhead.cust1Name"),
        C::carried(u"cust2Name").from(u"TBLhead.cust2Name"),
        C::carried(u"kenmei").from(u"TBLhead.kenmei"),
        C::carried(u"memo").from(u"TBLhead.memo"),
    };
    return QUBRAquery(columns);
}

QUBRAstatement OrderProfit::orders(const QDateTime& now) {
    return {QStringLiteral("select ") + query().selectList() + QStringLiteral(" from TBLhead where ") +
                listedOrders() + QStringLiteral(" order by TBLhead.date1 DESC"),
            {limitText(now)}};
}

// Gives at most one row per order and kind: the order's code, the kind and the sum, which run
// reads by position. An order without such lines has no row at all.
QUBRAstatement OrderProfit::sums(const QDateTime& now) {
    // The orders lead and find their lines by the order index. Left to themselves both
    // engines walk every line of the two kinds instead; each keeps the written order of
    // the tables for its own word of the join.
    const QString join =
        QUBRAdbFLGrealSQL ? QStringLiteral(" cross join ") : QStringLiteral(" straight_join ");
    return {QStringLiteral(
                "select TBLmeisai.preStageU_CODE,TBLmeisai.X_Dcat,sum(TBLmeisai.prodPrice) from TBLhead") +
                join + QStringLiteral("TBLmeisai on TBLmeisai.preStageU_CODE=TBLhead.U_CODE where ") +
                listedOrders() + QStringLiteral(" and ") +
                SlipKindTraits::sqlMatch(u"TBLmeisai.X_Dcat",
                                         [](const SlipKindTraits& t) {
                                             return t.kind == SlipKind::Sale || t.kind == SlipKind::Purchase;
                                         }) +
                QStringLiteral(" group by TBLmeisai.preStageU_CODE,TBLmeisai.X_Dcat"),
            {limitText(now)}};
}

// Merges the two results in memory. An order with sales of 500 and purchases of 300 arrives as two
// grouped rows and ends as one Sums entry holding both.
QUBRAresultTable OrderProfit::run(const QDateTime& now, bool* ok) {
    const QUBRArecordSet grouped = sums(now).select();
    struct Sums {
        QUBRAcurrency sales, purchases;
    };
    QHash<qint64, Sums> byOrder;
    const qint32 saleKind = storedValue(SlipKind::Sale);
    for (int r = 0; r < grouped.RecordCount(); ++r) {
        const QVector<QVariant>& row = grouped.row(r);
        const qint64 code = QUBRAfield(row[0], grouped.localFile()).IntegerValue();
        const QUBRAcurrency sum =
            QUBRAquery::typed(QUBRAvalueKind::Amount, row[2], grouped.localFile()).value<QUBRAcurrency>();
        // The first row of an order creates its entry with both sums at zero; a second row fills
        // the other one. Whatever is not a sale is taken as a purchase, which relies on sums()
        // selecting just these two kinds.
        Sums& s = byOrder[code];
        (QUBRAfield(row[1], grouped.localFile()).IntegerValue() == saleKind ? s.sales : s.purchases) = sum;
    }
    const QUBRArecordSet listed = orders(now).select();
    // Both selects have to succeed. The table is returned either way, so a caller that needs
    // complete figures must look at `ok`.
    if (ok) *ok = grouped.ok() && listed.ok();
    return query().read(listed, [&](QUBRAresultRow& row) {
        // An order without lines is not in the hash and gets the default entry, so its sums are
        // zero and not missing.
        const Sums s = byOrder.value(row.value(Code).toLongLong());
        row[Sales] = QVariant::fromValue(s.sales);
        row[Purchases] = QVariant::fromValue(s.purchases);
    });
}

// The order must match LineColumn: the printed sheet picks date, product name, price and product
// code by those numbers.
QUBRAquery OrderProfit::linesQuery() {
    return QUBRAquery({
        C::shown(u"U_U_CODE", u"U_CODE").from(u"TBLmeisai.U_U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"X_Ddate", u"日付").from(u"TBLmeisai.X_Ddate").date(u"yyyy-MM-dd").wide(u"70").unsorted(),
        C::shown(u"prodName", u"内容")
            .from(u"TBLmeisai.prodName")
            .tagged({QStringLiteral("prodU_CODE")})
            .unsorted(),
        amount(u"prodPrice", u"金額").from(u"TBLmeisai.prodPrice").unsorted(),
        C::carried(u"prodU_CODE").from(u"TBLmeisai.prodU_CODE").whole(),
    });
}

// Sorted by date alone, so the order of lines within one day is left to the database.
QUBRAstatement OrderProfit::lines(int order, bool sales) {
    return {QStringLiteral("select ") + linesQuery().selectList() +
                QStringLiteral(" from TBLmeisai where TBLmeisai.preStageU_CODE=? and ") +
                SlipKindTraits::sqlMatch(u"TBLmeisai.X_Dcat",
                                         kindIs(sales ? SlipKind::Sale : SlipKind::Purchase)) +
                QStringLiteral(" order by TBLmeisai.X_Ddate"),
            {order}};
}

QUBRAresultTable OrderProfit::runLines(int order, bool sales) {
    return linesQuery().run(lines(order, sales));
}

// Rounding comes before the subtraction so that the profit agrees with the two cells beside it:
// 1000.4 and 600.6 show as 1000 and 601 and give 399, where the exact difference of 399.8 would
// show as 400.
QUBRAcurrency OrderProfit::realised(QUBRAcurrency sales, QUBRAcurrency purchases) {
    // Kept in the currency, so that a sum past its range stays so in the difference.
    return QUBRAcurrency::fromWhole(sales.roundedWhole()) -
           QUBRAcurrency::fromWhole(purchases.roundedWhole());
}

// Month and day are padded to two digits and the text ends in a space, so a name can follow
// directly. An invalid date gives zeros for all three numbers.
QString OrderProfit::longDate(const QDate& day) {
    return QString::number(day.year()) + QStringLiteral(" 年 ") +
           QStringLiteral("%1").arg(day.month(), 2, 10, QChar(u'0')) + QStringLiteral(" 月 ") +
           QStringLiteral("%1").arg(day.day(), 2, 10, QChar(u'0')) + QStringLiteral(" 日 ");
}

// The second customer is added only when it is neither empty nor the same as the first: "A", "B"
// and "K" give "A【B】K", while "A", "A " and "K" give "AK". The folded forms serve the comparison
// alone; the result uses the names as they are stored.
QString OrderProfit::nameText(const QString& cust1, const QString& cust2, const QString& kenmei) {
    const auto folded = [](const QString& t) { return QUBRAtrimAll(QUBRAzenToHan(t)); };
    const QString destination = folded(cust2);
    if (destination.isEmpty() || destination == folded(cust1)) return cust1 + kenmei;
    return cust1 + u'【' + cust2 + u'】' + kenmei;
}
