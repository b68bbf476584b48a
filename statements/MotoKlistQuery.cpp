/*
 * Builds and runs the select behind the month list and turns each stored row into the shown one.
 * The static query of a group supplies the column list, statement() or statementFor() adds the
 * joins and bound values, and read() passes each fetched row through complete() before it joins
 * the table. The shown amounts have no database source: the stored ones arrive as carried columns,
 * and complete() decides by the ledger row's month which to show. The column enums, the list in
 * make() and the placeholder order have to stay in step.
 */
#include "statements/MotoKlistQuery.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kDash = u"-";

// Carried columns, after the listed ones.
enum Carried {
    // Positions continue from Listed, which is 10, so CustCode is 10 and LimitDay 11. They index
    // the row directly and have to follow the order of the carried columns in make(); a column
    // inserted in one place alone would shift the later figures.
    CustCode = MotoKlistQuery::Listed,
    LimitDay,
    LedgerYM,
    G_before,
    G_flag,
    G_repair,
    G_received,
    G_balance,
    G_sold,
    G_tax,
    G_final,
    P_flag,
    P_repair,
    P_before,
};

// The column gets no source because complete() sets its value. An invalid QVariant left there
// shows as the dash.
C figure(QStringView name, const QString& heading) {
    return C::shown(name, heading).amount(QUBRAformat::kWhole).wide(u"*").missing(kDash).counted();
}

C stored(QStringView name, const QString& source, bool flag = false) {
    C c = C::carried(name).from(source);
    return flag ? c.flag() : c.amount(QUBRAformat::kWhole);
}

QUBRAquery make(MotoKgroup g) {
    // The partner group lends its carried-over balance, correction and flag, which complete()
    // needs for the cross-check.
    const MotoKgroup p = g.partner();
    const auto m = [](const QString& column) { return QStringLiteral("m.") + column; };
    return QUBRAquery({
        C::shown(u"U_CODE", u"U_CODE")
            .from(u"m.U_CODE")
            .whole()
            .wide(u"0")
            .aligned(3)
            .unsorted()
            .tagged({QStringLiteral("custU_CODE")}),
        C::shown(u"closing", u"締").wide(u"30").aligned(2).computed([](const QUBRAresultRow& row) {
            return MotoKlistQuery::closingText(row[LimitDay].toLongLong());
        }),
        C::shown(u"shortName", u"取引先").from(u"c.shortName").wide(u"160"),
        figure(u"before", QStringLiteral("前月残")),
        C::shown(u"mark", u" ").wide(u"30").aligned(2),
        figure(u"received", g.salesSide ? QStringLiteral("入金") : QStringLiteral("支払")),
        figure(u"balance", QStringLiteral("残高")),
        figure(u"sold", g.salesSide ? QStringLiteral("売上") : QStringLiteral("仕入")),
        figure(u"tax", QStringLiteral("消費税")),
        figure(u"final", QStringLiteral("当月請求")),
        C::carried(u"custU_CODE").from(u"c.U_CODE").whole(),
        C::carried(u"limitDay").from(QStringLiteral("c.") + g.closingDay()).whole(),
        C::carried(u"ledgerYM").from(u"m.targetYM").whole(),
        stored(u"gBefore", m(g.before())),
        stored(u"gFlag", m(g.repairFlag()), true),
        stored(u"gRepair", m(g.repair())),
        stored(u"gReceived", m(g.received())),
        stored(u"gBalance", m(g.balance())),
        stored(u"gSold", m(g.sold())),
        stored(u"gTax", m(g.tax())),
        stored(u"gFinal", m(g.finalBalance())),
        stored(u"pFlag", m(p.repairFlag()), true),
        stored(u"pRepair", m(p.repair())),
        stored(u"pBefore", m(p.before())),
    });
}

// Maps a group to 0 to 3: the purchase side without the closing-day basis is 2 + 1 = 3. The array
// in query() is laid out in this order.
int index(MotoKgroup g) {
    return (g.salesSide ? 0 : 2) + (g.closingDayBasis ? 0 : 1);
}

QUBRAcurrency money(const QUBRAresultRow& row, int c) {
    return row[c].value<QUBRAcurrency>();
}

// The shown figures and marks from the stored ones.
void complete(QUBRAresultRow& row, int targetYM) {
    const qint64 ym = row[LedgerYM].toLongLong();
    // The left joins give a null month, read as 0, for a counterpart with no ledger row up to the
    // chosen month. It stays in the list with dashes instead of zeros.
    if (ym <= 0) {
        MotoKlistQuery::clearFigures(row);
        return;
    }
    const auto set = [&row](int c, QUBRAcurrency v) { row[c] = QVariant::fromValue(v); };
    const bool flag = row[G_flag].toBool();
    // The correction replaces the stored balance and is not added to it: 1,000 corrected to 800
    // gives 800.
    const QUBRAcurrency effective = flag ? money(row, G_repair) : money(row, G_before);
    QString mark;
    if (ym == targetYM) {
        set(MotoKlistQuery::Before, effective);
        set(MotoKlistQuery::Received, money(row, G_received));
        set(MotoKlistQuery::Balance, money(row, G_balance));
        set(MotoKlistQuery::Sold, money(row, G_sold));
        set(MotoKlistQuery::Tax, money(row, G_tax));
        set(MotoKlistQuery::Final, money(row, G_final));
        if (flag) mark = QStringLiteral("訂");
    } else {
        // The latest row is of an earlier month: a final balance of 5,000 becomes Before, Balance
        // and Final alike. The movements get default amounts rather than invalid values, so they
        // do not count as missing.
        const QUBRAcurrency closing = money(row, G_final);
        set(MotoKlistQuery::Before, closing);
        set(MotoKlistQuery::Received, {});
        set(MotoKlistQuery::Balance, closing);
        set(MotoKlistQuery::Sold, {});
        set(MotoKlistQuery::Tax, {});
        set(MotoKlistQuery::Final, closing);
    }
    // Closing on the month's end, both bases sum the same days: their carried-over
    // balances should agree.
    const QUBRAcurrency partner = row[P_flag].toBool() ? money(row, P_repair) : money(row, P_before);
    // Both balances compared are those of the stored row, even when an earlier month is carried
    // forward and Before shows its final balance. The mark is appended, so a corrected row that
    // disagrees reads "訂×".
    if (row[LimitDay].toLongLong() > 27 && effective != partner) mark += QStringLiteral("×");
    row[MotoKlistQuery::Mark] = mark;
}

// latestWhere goes into the innermost select after the month condition, so its values bind right
// after the month. Of two rows 7 and 9 of the same month, max(U_CODE) joins row 9.
QString fromPart(const QString& latestWhere) {
    // Per counterpart its latest month on or before the chosen one, and of two rows of
    // that month the later one, so that each counterpart is one row.
    return QStringLiteral(
               " from TBLcust c left join (select k.custU_CODE,max(k.U_CODE) id from TBLmotoK k join "
               "(select custU_CODE,max(targetYM) ym from TBLmotoK where targetYM<=?") +
           latestWhere +
           QStringLiteral(
               " group by custU_CODE) L on k.custU_CODE=L.custU_CODE and k.targetYM=L.ym group by "
               "k.custU_CODE) "
               "P on P.custU_CODE=c.U_CODE left join TBLmotoK m on m.U_CODE=P.id");
}

}  // namespace

const QUBRAquery& MotoKlistQuery::query(MotoKgroup group) {
    // Built once on first use and kept, so the returned references stay valid.
    static const QUBRAquery queries[4] = {make({true, true}), make({true, false}), make({false, true}),
                                          make({false, false})};
    return queries[index(group)];
}

QString MotoKlistQuery::closingText(qint64 day) {
    return day > 27 ? QStringLiteral("末") : QString::number(day).rightJustified(2, u' ');
}

QUBRAstatement MotoKlistQuery::statement(MotoKgroup group, int targetYM) {
    return {QStringLiteral("select ") + query(group).selectList() + fromPart(QString()) +
                QStringLiteral(" where (c.") + group.sideFlag() + QStringLiteral(" is true) order by c.") +
                group.closingDay() + QStringLiteral(",c.yomikana,c.U_CODE"),
            {targetYM}};
}

QUBRAstatement MotoKlistQuery::statementFor(MotoKgroup group, int targetYM, const QList<qint32>& codes) {
    // The codes are bound twice because the IN list stands twice, in the inner select and in the
    // outer where: month M with codes 5 and 8 binds M, 5, 8, 5, 8.
    QVariantList values{targetYM};
    for (qint32 code : codes) values << code;
    for (qint32 code : codes) values << code;
    const QString in = QUBRAplaceholders(codes.size());
    return {QStringLiteral("select ") + query(group).selectList() +
                fromPart(QStringLiteral(" and custU_CODE in ") + in) + QStringLiteral(" where c.U_CODE in ") +
                in,
            values};
}

namespace {

// Each row is completed before it is moved into the table. If the read breaks off, rows already
// appended are still returned, so ok is what tells a partial table from a full one.
QUBRAresultTable read(MotoKgroup group, const QUBRAstatement& statement, int targetYM, bool* ok) {
    QUBRAresultTable table = MotoKlistQuery::query(group).empty();
    const bool ran = MotoKlistQuery::query(group).each(statement, [&](QUBRAresultRow& row) {
        complete(row, targetYM);
        table.appendRow(std::move(row));
    });
    if (ok) *ok = ran;
    return table;
}

}  // namespace

QUBRAresultTable MotoKlistQuery::run(MotoKgroup group, int targetYM, bool* ok) {
    return read(group, statement(group, targetYM), targetYM, ok);
}

QUBRAresultTable MotoKlistQuery::runFor(MotoKgroup group, int targetYM, const QList<qint32>& codes,
                                        bool* ok) {
    // Set before the early return, so that an empty list counts as a successful read. No statement
    // is built for it, as its IN list would hold no codes.
    if (ok) *ok = true;
    if (codes.isEmpty()) return query(group).empty();
    return read(group, statementFor(group, targetYM, codes), targetYM, ok);
}

// Reads the carried c.U_CODE, not the ledger's custU_CODE, so it is filled for a counterpart
// without a ledger row too.
qint32 MotoKlistQuery::custCode(const QUBRAresultRow& row) {
    return qint32(row.value(CustCode).toLongLong());
}

void MotoKlistQuery::clearFigures(QUBRAresultRow& row) {
    // The carried columns are left alone, so custCode() still works on a cleared row.
    for (int c : {Before, Received, Balance, Sold, Tax, Final}) row[c] = QVariant();
    row[Mark] = QString();
}
