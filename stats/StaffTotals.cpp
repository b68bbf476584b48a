/*
 * Sums a period's slips of one kind per staff member, once by the first staff column and once by
 * the second, and joins both sides to the staff list in memory. load runs the selects and returns
 * unsplit sums; the rule and percent enter only in memberRows, through split, so changing them
 * needs no new select. slips lists the slips behind one member under the same kind and day limits.
 * Columns are read by position in several places, so a query's column order and the indexes
 * reading it must change together.
 */
#include "stats/StaffTotals.h"

#include <QHash>

#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;

// The kinds are compared as numbers, so a kind outside the enum simply equals none.
std::function<bool(const SlipKindTraits&)> ofKind(int kind) {
    return [kind](const SlipKindTraits& t) { return int(t.kind) == kind; };
}

QString day(const QDate& d) {
    return QUBRAformat::date(d, u"yyyy-MM-dd");
}

// The sum of `value` over the slips whose other staff column is set (or not): an empty
// column is not set.
C sideSum(QStringView name, QStringView value, QStringView other, bool set) {
    // A null code becomes 0 and fails >0 but passes <1; a code of 7 does the reverse. The two
    // tests exclude each other, so a slip adds to either the shared or the alone sum, never both.
    const QString test = QStringLiteral("coalesce(TBLhead.") + other.toString() +
                         (set ? QStringLiteral(",0)>0") : QStringLiteral(",0)<1"));
    return C::carried(name)
        .from(QStringLiteral("case when ") + test + QStringLiteral(" then TBLhead.") + value.toString() +
              QStringLiteral(" else 0 end"))
        .amount(QUBRAformat::kWhole);
}

QUBRAcurrency exact(const QUBRAresultTable& t, int r, int c) {
    const QVariant v = t.value(r, c);
    return v.isNull() ? QUBRAcurrency() : v.value<QUBRAcurrency>();
}

// Reads four neighbouring columns in the order of Side's fields, which is also the order in which
// side declares its measures.
StaffTotals::Side sideOf(const QUBRAresultTable& t, int r, int firstMeasure) {
    return {exact(t, r, firstMeasure), exact(t, r, firstMeasure + 1), exact(t, r, firstMeasure + 2),
            exact(t, r, firstMeasure + 3)};
}

// Positions of slipQuery's columns; the slip text finds its parts through them.
enum SlipColumn { SlipKey, SlipShown, SlipPrice, SlipProfit, SlipDate, SlipCustomer, SlipSubject, SlipMemo };

}  // namespace

// A percent of 0 gives 0 even for a sum past the range, because it skips the early return and
// multiplies to 0.
QUBRAcurrency StaffTotals::share(QUBRAcurrency sum, int percent) {
    // A share of a sum past the range is past it too, never the largest figure.
    if (sum.pastRange() && percent != 0) return percent < 0 ? -sum : sum;
    // Exact in ten-thousandths times the percent; only the whole number is rounded.
    const __int128 n = __int128(sum.units()) * percent;
    const __int128 unit = __int128(100) * QUBRAcurrency::kScale;
    const __int128 magnitude = n < 0 ? -n : n;
    // Adding unit - 1 before the division rounds the magnitude up, and the sign is put back
    // afterwards. 33 % of 101 is 33.33 and gives 34, 33 % of -101 gives -34, and 33 % of 100 stays
    // 33.
    __int128 whole = (magnitude + unit - 1) / unit;
    if (n < 0) whole = -whole;
    // The largest whole number the scaled 64-bit figure can hold. Holding the result to one beyond
    // it also lets the 128-bit value fit into qint64.
    constexpr qint64 kMost = std::numeric_limits<qint64>::max() / QUBRAcurrency::kScale;
    // One past the range stays past it (fromWhole saturates), never cut to the largest.
    return QUBRAcurrency::fromWhole(qint64(qBound(__int128(-kMost - 1), whole, __int128(kMost + 1))));
}

// With 1000 shared and 500 alone on each side and 60 %, BothInFull gives 1500 and 1500,
// ShareOrFull 600 + 500 = 1100 and 400 + 500 = 900, ShareAlways 900 and 600. Each share is rounded
// up by itself, so the two halves of 101 are 51 and 51, one more than the sum.
std::optional<StaffTotals::Figures> StaffTotals::split(const Member& m, int rule, int percent) {
    switch (rule) {
        case BothInFull:
            return Figures{m.first.price(), m.first.profit(), m.second.price(), m.second.profit()};
        case ShareOrFull:
            return Figures{share(m.first.sharedPrice, percent) + m.first.alonePrice,
                           share(m.first.sharedProfit, percent) + m.first.aloneProfit,
                           share(m.second.sharedPrice, 100 - percent) + m.second.alonePrice,
                           share(m.second.sharedProfit, 100 - percent) + m.second.aloneProfit};
        case ShareAlways:
            // Shared and alone are added before the share is taken, so rounding happens once per
            // figure.
            return Figures{share(m.first.price(), percent), share(m.first.profit(), percent),
                           share(m.second.price(), 100 - percent), share(m.second.profit(), 100 - percent)};
        default:
            return std::nullopt;
    }
}

// The member's own column makes the groups and the other column splits each group's sums. The
// period ends before the day after the last one, so slips at any time on the last day are in.
SlipSums StaffTotals::side(bool firstMember, const QDate& first, const QDate& last, int kind) {
    const QStringView own = firstMember ? u"staff1U_CODE" : u"staff2U_CODE";
    const QStringView other = firstMember ? u"staff2U_CODE" : u"staff1U_CODE";
    SlipSums sums(SlipSumRows::Heads, ofKind(kind));
    sums.master(u"TBLstaff", QStringLiteral("TBLhead.") + own.toString())
        .measure(sideSum(u"sharedPrice", u"price1", other, true))
        .measure(sideSum(u"sharedProfit", u"X_profit", other, true))
        .measure(sideSum(u"alonePrice", u"price1", other, false))
        .measure(sideSum(u"aloneProfit", u"X_profit", other, false))
        .period(first, last.addDays(1));
    // Every slip is in one group of the first side: the totals need no pass of their own.
    if (firstMember)
        sums.measure(C::carried(u"price").from(u"TBLhead.price1").amount(QUBRAformat::kWhole))
            .measure(C::carried(u"profit").from(u"TBLhead.X_profit").amount(QUBRAformat::kWhole));
    // The plain sums come after the four split ones, so those four keep the same positions on both
    // sides.
    return sums;
}

const QUBRAquery& StaffTotals::staffQuery() {
    static const QUBRAquery q({
        C::carried(u"U_CODE").from(u"TBLstaff.U_CODE").whole(),
        C::carried(u"branch").from(u"TBLshiten.name"),
        C::carried(u"name").from(u"TBLstaff.name"),
        C::carried(u"retired").from(u"TBLstaff.FLGretire").flag(),
    });
    return q;
}

// The left join keeps a member whose branch row is gone, with an empty branch name.
QUBRAstatement StaffTotals::staff() {
    return {QStringLiteral("select ") + staffQuery().selectList() +
            QStringLiteral(
                " from TBLstaff left join TBLshiten on TBLstaff.shitenU_CODE=TBLshiten.U_CODE order by "
                "TBLshiten.no,TBLstaff.FLGretire,TBLstaff.NoInShiten,TBLstaff.U_CODE")};
}

StaffTotals::Result StaffTotals::load(const QDate& first, const QDate& last, int kind) {
    Result out;
    bool ok1 = false, ok2 = false;
    const QUBRAresultTable firsts = side(true, first, last, kind).runGroups(&ok1);
    const QUBRAresultTable seconds = side(false, first, last, kind).runGroups(&ok2);
    const QUBRArecordSet staffRows = staff().select();
    // If one select fails, the result goes back with ok false, no members and zero totals, so no
    // partial figures get out.
    if (!ok1 || !ok2 || !staffRows.ok()) return out;
    // The groups: "k0", the four sums from column 1, on the first side the plain sums after them.
    constexpr int kSums = 1, kPrice = 5, kProfit = 6;
    for (int r = 0; r < firsts.rowCount(); ++r) {
        out.totalPrice += exact(firsts, r, kPrice);
        out.totalProfit += exact(firsts, r, kProfit);
    }
    // A member finds the groups of each side by its code, never by their place; the slips
    // naming no member, or one who is gone, count in the totals alone.
    const auto byCode = [](const QUBRAresultTable& groups) {
        QHash<qint64, int> rows;
        // The group of slips without a staff code has a null key and is left out here; its sums
        // are already in the totals.
        for (int r = 0; r < groups.rowCount(); ++r)
            if (const QVariant code = groups.value(r, 0); !code.isNull()) rows.insert(code.toLongLong(), r);
        return rows;
    };
    const QHash<qint64, int> firstRow = byCode(firsts), secondRow = byCode(seconds);
    const QUBRAresultTable staffTable = staffQuery().read(staffRows);
    out.members.reserve(staffTable.rowCount());
    for (int r = 0; r < staffTable.rowCount(); ++r) {
        Member m;
        // Columns 0 to 3 are code, branch, name and retired, as staffQuery declares them.
        m.code = int(staffTable.value(r, 0).toLongLong());
        m.branch = staffTable.value(r, 1).toString();
        m.name = (staffTable.value(r, 3).toBool() ? QStringLiteral("【退職】") : QString()) +
                 staffTable.value(r, 2).toString();
        // Row 0 is a valid group, so -1 stands for none. A member without slips on a side keeps
        // that side's sums at zero.
        if (const int f = firstRow.value(m.code, -1); f >= 0) m.first = sideOf(firsts, f, kSums);
        if (const int s = secondRow.value(m.code, -1); s >= 0) m.second = sideOf(seconds, s, kSums);
        out.members << m;
    }
    out.ok = true;
    return out;
}

const QUBRAquery& StaffTotals::memberQuery() {
    const auto figure = [](QStringView name, QStringView heading) {
        return C::shown(name, heading).amount(QUBRAformat::kWhole).wide(u"100").missing(u"-----");
    };
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").whole().wide(u"0").aligned(2).unsorted(),
        C::shown(u"branch", u"所属").wide(u"80"),
        C::shown(u"name", u"担当者名"),
        figure(u"price1", u"金額(1)"),
        figure(u"profit1", u"粗利(1)"),
        figure(u"price2", u"金額(2)"),
        figure(u"profit2", u"粗利(2)"),
    });
    return q;
}

// Rows come out in the order of the members given. The figures are worked out afresh from the
// unsplit sums on each call.
QUBRAresultTable StaffTotals::memberRows(const QVector<Member>& members, int rule, int percent) {
    QUBRAresultTable t = memberQuery().empty();
    t.reserve(int(members.size()));
    for (const Member& m : members) {
        // The four figure cells start empty and stay so when split returns none, which the columns
        // show as "-----".
        QUBRAresultRow row = {qint64(m.code), m.branch,   m.name,    QVariant(),
                              QVariant(),     QVariant(), QVariant()};
        if (const std::optional<Figures> f = split(m, rule, percent)) {
            row[3] = QVariant::fromValue(f->price1);
            row[4] = QVariant::fromValue(f->profit1);
            row[5] = QVariant::fromValue(f->price2);
            row[6] = QVariant::fromValue(f->profit2);
        }
        t.appendRow(std::move(row));
    }
    return t;
}

const QUBRAquery& StaffTotals::slipQuery() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLhead.U_CODE").whole().wide(u"0").aligned(2).unsorted(),
        C::shown(u"slip", u"取引先").computed([](const QUBRAresultRow& row) -> QVariant {
            return slipText(row.value(SlipDate).toDate(), row.value(SlipCustomer).toString(),
                            row.value(SlipSubject).toString(), row.value(SlipMemo).toString());
        }),
        C::shown(u"price1", u"金額").from(u"TBLhead.price1").amount(QUBRAformat::kWhole).wide(u"110"),
        C::shown(u"X_profit", u"粗利").from(u"TBLhead.X_profit").amount(QUBRAformat::kWhole).wide(u"110"),
        C::carried(u"date1").from(u"TBLhead.date1").date(),
        C::carried(u"cust1Name").from(u"TBLhead.cust1Name"),
        C::carried(u"kenmei").from(u"TBLhead.kenmei"),
        C::carried(u"memo").from(u"TBLhead.memo"),
    });
    return q;
}

// The staff code is bound twice, once for each staff column. A slip naming the member in both
// columns is still listed once.
QUBRAstatement StaffTotals::slips(const QDate& first, const QDate& last, int kind, int staff) {
    return {QStringLiteral("select ") + slipQuery().selectList() +
                QStringLiteral(" from TBLhead where TBLhead.date1>=? and TBLhead.date1<? and ") +
                SlipKindTraits::sqlMatch(u"TBLhead.Dcat", ofKind(kind)) +
                QStringLiteral(" and (TBLhead.staff1U_CODE=? or TBLhead.staff2U_CODE=?)"
                               " order by TBLhead.date1 desc,TBLhead.U_CODE desc"),
            {day(first), day(last.addDays(1)), staff, staff}};
}

QString StaffTotals::slipText(const QDate& date1, const QString& customer, const QString& subject,
                              const QString& memo) {
    // 2011-10-05 with customer A, subject B and memo C gives '11-10-05【A】BC.
    return QStringLiteral("'") + QUBRAformat::date(date1, u"yy-MM-dd") + u'【' + customer + u'】' + subject +
           memo;
}
