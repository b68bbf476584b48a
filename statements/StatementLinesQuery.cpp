/*
 * Builds one select from a table of column definitions, runs it for a counterpart and month, and
 * reworks each row from stored values into display cells. The column table from make() supplies
 * the select list and the layout of the result, and the Column enum indexes into it, so both must
 * keep the same order. The row callback carries state from one row to the next, which ties it to
 * the order by of statement(). After the last row, the two sums it gathered choose the number
 * formats of the price and quantity columns.
 */
#include "statements/StatementLinesQuery.h"

#include "data/SlipKindTraits.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"
#include "statements/StatementPeriod.h"

namespace {

using C = QUBRAcolumn;
using Q = StatementLinesQuery;

// The columns date, no, name, tax, slipNo and money name no source here: run() fills them from the
// carried ones. A column added or moved here needs the same change in the Column enum.
QUBRAquery make() {
    const QStringView dashes = u"--------";
    QVector<C> columns = {
        C::shown(u"U_CODE", u"U_CODE")
            .from(u"TBLmeisai.U_CODE")
            .whole()
            .wide(u"0")
            .tagged({QStringLiteral("slip")}),
        C::shown(u"date", u"日付").date().wide(u"85"),
        C::shown(u"no", u"No").wide(u"75"),
        C::shown(u"name", u"品名").wide(u"190"),
        C::shown(u"unitPrice", u"単価")
            .from(u"TBLmeisai.prodTanka")
            .amount(QUBRAformat::kWhole, QUBRAformat::kTwoDecimals)
            .missing(dashes)
            .wide(u"90"),
        C::shown(u"count", u"数量")
            .from(u"TBLmeisai.prodCount")
            .amount(QUBRAformat::kWhole, QUBRAformat::kTwoDecimals)
            .missing(dashes)
            .wide(u"90"),
        C::shown(u"unit", u"単位").from(u"TBLunit.name").aligned(2).wide(u"50"),
        C::shown(u"amount", u"金額").from(u"TBLmeisai.prodPrice").amount(QUBRAformat::kWhole).wide(u"90"),
        C::shown(u"memo", u"備考").from(u"TBLmeisai.prodMemo").wide(u"120"),
        C::shown(u"tax", u"消費税").amount(QUBRAformat::kWhole).wide(u"60"),
        C::carried(u"slip").from(u"TBLhead.U_CODE").whole(),
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
        C::carried(u"date1").from(u"TBLhead.date1").date(),
        C::carried(u"slipNo"),
        C::carried(u"prodName").from(u"TBLmeisai.prodName"),
        C::carried(u"prodTax").from(u"TBLmeisai.prodTax").amount(QUBRAformat::kWhole),
        C::carried(u"price2").from(u"TBLhead.price2").amount(QUBRAformat::kWhole),
        C::carried(u"taxRise").from(u"TBLhead.taxRise").whole(),
        C::carried(u"FLGlastMeisai").from(u"TBLmeisai.FLGlastMeisai").flag(),
        C::carried(u"money").flag(),
        C::carried(u"prodUnit").from(u"TBLmeisai.prodUnit").whole(),
        // The free number and the system number, read to choose the shown one.
        C::carried(u"DnoFree").from(u"TBLhead.DnoFree"),
        C::carried(u"X_Dno").from(u"TBLhead.X_Dno"),
    };
    // The list keeps the statement's order.
    for (C& c : columns) c.sortable = false;
    return QUBRAquery(std::move(columns));
}

// These two helper columns have no enum entry and are found by their place right behind ProdUnit,
// so a column put between them and ProdUnit must shift both numbers.
constexpr int kDnoFree = Q::ProdUnit + 1;
constexpr int kXDno = Q::ProdUnit + 2;

QList<SlipKind> kindsOf(bool salesSide) {
    // The kinds that move a counterpart's balance on the side: sales and receipts, or
    // purchases and payments.
    const SlipPartnerSide side = salesSide ? SlipPartnerSide::Customer : SlipPartnerSide::Supplier;
    return SlipKindTraits::kindsWhere(
        [side](const SlipKindTraits& t) { return t.side == side && t.marksPartner; });
}

// Tests the scaled integer itself, so no rounding is involved, and a negative amount works too
// because its remainder is also zero when it is whole.
bool isWhole(QUBRAcurrency v) {
    return v.units() % QUBRAcurrency::kScale == 0;
}

}  // namespace

const QUBRAquery& StatementLinesQuery::query() {
    static const QUBRAquery q = make();
    return q;
}

QUBRAstatement StatementLinesQuery::statement(qint32 custU_CODE, int targetYM, MotoKgroup mode) {
    const StatementPeriod period = StatementPeriod::of(targetYM);
    // A column name cannot be bound as a parameter, so it is joined into the text; it is one of
    // two fixed names.
    const QString date = StatementPeriod::dateColumn(mode.closingDayBasis);
    // A line without its slip has no date or kind: the conditions on TBLhead drop it.
    return {QStringLiteral("select ") + query().selectList() +
                QStringLiteral(" from TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE"
                               " left join TBLunit on TBLunit.U_CODE=TBLmeisai.prodUnit"
                               " where (TBLmeisai.custU_CODE=?) and (") +
                date + QStringLiteral(">=?) and (") + date + QStringLiteral("<=?) and ") +
                SlipKindTraits::sqlMatch(u"TBLhead.Dcat", kindsOf(mode.salesSide)) +
                QStringLiteral(
                    " order by TBLhead.date1,TBLhead.X_Dno,TBLhead.U_CODE,TBLmeisai.no,TBLmeisai.U_CODE"),
            {custU_CODE, period.start(), period.end()}};
}

QUBRAresultTable StatementLinesQuery::run(qint32 custU_CODE, int targetYM, MotoKgroup mode) {
    // No counterpart chosen: no line is of it, and nothing is read.
    if (custU_CODE < 1) return QUBRAresultTable(query().columns());
    // What the rows before have shown, and the sums that choose the formats.
    qint64 previousKind = 0;
    QString previousDate, previousNumber;
    QUBRAcurrency priceSum, countSum;
    QUBRAresultTable table = query().run(statement(custU_CODE, targetYM, mode), [&](QUBRAresultRow& row) {
        const qint64 kind = row[Kind].toLongLong();
        // The lookup can give null for a kind it does not know. Such a row counts as not money,
        // and traits is not dereferenced for it further down.
        const SlipKindTraits* traits = SlipKindTraits::find(qint32(kind));
        const bool money = traits && traits->lineEditor == SlipLineEditorKind::Money;
        row[Money] = money;
        // A new kind forgets both values, so a receipt dated the same day as the sale above it
        // shows its date again.
        if (kind != previousKind) previousDate = previousNumber = QString();
        previousKind = kind;

        const QString date = row[SlipDate].toDate().toString(QStringLiteral("yyyy-MM-dd"));
        row[Date] = date == previousDate ? QVariant() : row[SlipDate];
        // Remembers the stored date even when the cell was blanked. With three lines on one day,
        // the third is still compared with the real date and stays blank like the second.
        previousDate = date;

        const QString free = row[kDnoFree].toString();
        const QString number = QUBRAisBlank(free) ? row[kXDno].toString() : free;
        row[SlipNumber] = number;
        // Number and date are compared separately: two slips of one kind on the same day show the
        // date once but each its own number.
        row[Number] = number == previousNumber ? QString() : number;
        previousNumber = number;

        // The sums must be taken before the money branch empties these two cells.
        priceSum += row[UnitPrice].value<QUBRAcurrency>();
        countSum += row[Quantity].value<QUBRAcurrency>();
        const QString name = row[ProdName].toString();
        if (money) {
            row[Name] = QStringLiteral("【") + QString::fromUtf8(traits->word) + QStringLiteral("】") + name;
            // An empty value makes the column show its missing text, the dashes given in make().
            row[UnitPrice] = row[Quantity] = QVariant();
            row[Unit] = QStringLiteral("---");
            // Leaves before the tax step, so a money line gets no tax.
            return;
        }
        row[Name] = name;
        const qint64 unit = row[TaxPosting].toLongLong();
        // With per-slip posting, a slip of three lines leaves the tax blank on the first two and
        // shows the header's price2 on the third, the one flagged as last.
        if (unit == storedValue(PostingUnit::PerLine))
            row[Tax] = row[LineTax];
        else if (unit == storedValue(PostingUnit::PerSlip) && row[LastLine].toBool())
            row[Tax] = row[SlipTax];
    });
    // One format per load for each column, from the period's sum over every line.
    table.column(UnitPrice).pattern =
        (isWhole(priceSum) ? QUBRAformat::kWhole : QUBRAformat::kTwoDecimals).toString();
    table.column(UnitPrice).decimalsPattern.clear();
    // Quantities of 1.50 and 2 add up to 3.50, so the whole column takes two decimals and the
    // second line reads 2.00.
    table.column(Quantity).pattern =
        (isWhole(countSum) ? QUBRAformat::kWhole : QUBRAformat::kTwoDecimals).toString();
    // With the second pattern emptied, the one chosen from the sum is the column's only format.
    table.column(Quantity).decimalsPattern.clear();
    return table;
}
