#include "stats/StaffTotals.h"

#include <QHash>

#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;

std::function<bool(const SlipKindTraits&)> ofKind(int kind) {
    return [kind](const SlipKindTraits& t) { return int(t.kind) == kind; };
}

QString day(const QDate& d) {
    return QUBRAformat::date(d, u"yyyy-MM-dd");
}

// The sum of `value` over the slips whose other staff column is set (or not): an empty
// column is not set.
C sideSum(QStringView name, QStringView value, QStringView other, bool set) {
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

StaffTotals::Side sideOf(const QUBRAresultTable& t, int r, int firstMeasure) {
    return {exact(t, r, firstMeasure), exact(t, r, firstMeasure + 1), exact(t, r, firstMeasure + 2),
            exact(t, r, firstMeasure + 3)};
}

enum SlipColumn { SlipKey, SlipShown, SlipPrice, SlipProfit, SlipDate, SlipCustomer, SlipSubject, SlipMemo };

}  // namespace

QUBRAcurrency StaffTotals::share(QUBRAcurrency sum, int percent) {
    // Exact in ten-thousandths times the percent; only the whole number is rounded.
    const __int128 n = __int128(sum.units()) * percent;
    const __int128 unit = __int128(100) * QUBRAcurrency::kScale;
    const __int128 magnitude = n < 0 ? -n : n;
    __int128 whole = (magnitude + unit - 1) / unit;
    if (n < 0) whole = -whole;
    constexpr qint64 kMost = std::numeric_limits<qint64>::max() / QUBRAcurrency::kScale;
    return QUBRAcurrency::fromWhole(qint64(qBound(__int128(-kMost), whole, __int128(kMost))));
}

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
            return Figures{share(m.first.price(), percent), share(m.first.profit(), percent),
                           share(m.second.price(), 100 - percent), share(m.second.profit(), 100 - percent)};
        default:
            return std::nullopt;
    }
}

SlipSums StaffTotals::side(bool firstMember, const QDate& first, const QDate& last, int kind) {
    const QStringView own = firstMember ? u"staff1U_CODE" : u"staff2U_CODE";
    const QStringView other = firstMember ? u"staff2U_CODE" : u"staff1U_CODE";
    SlipSums sums(SlipSumRows::Heads, ofKind(kind));
    sums.master(u"TBLstaff", QStringLiteral("TBLhead.") + own.toString())
        .masterJoin(u"left join TBLshiten on TBLstaff.shitenU_CODE=TBLshiten.U_CODE")
        .masterColumn(C::carried(u"U_CODE").from(u"TBLstaff.U_CODE").whole())
        .masterColumn(C::carried(u"branch").from(u"TBLshiten.name"))
        .masterColumn(C::carried(u"name").from(u"TBLstaff.name"))
        .masterColumn(C::carried(u"retired").from(u"TBLstaff.FLGretire").flag())
        .measure(sideSum(u"sharedPrice", u"price1", other, true))
        .measure(sideSum(u"sharedProfit", u"X_profit", other, true))
        .measure(sideSum(u"alonePrice", u"price1", other, false))
        .measure(sideSum(u"aloneProfit", u"X_profit", other, false))
        .period(first, last.addDays(1))
        .orderBy(u"TBLshiten.no,TBLstaff.FLGretire,TBLstaff.NoInShiten,TBLstaff.U_CODE");
    return sums;
}

QUBRAstatement StaffTotals::totals(const QDate& first, const QDate& last, int kind) {
    return {QStringLiteral("select sum(price1),sum(X_profit) from TBLhead where date1>=? and date1<? and ") +
                SlipKindTraits::sqlMatch(u"Dcat", ofKind(kind)),
            {day(first), day(last.addDays(1))}};
}

StaffTotals::Result StaffTotals::load(const QDate& first, const QDate& last, int kind) {
    Result out;
    bool ok1 = false, ok2 = false;
    const QUBRAresultTable firsts = side(true, first, last, kind).run(&ok1);
    const QUBRAresultTable seconds = side(false, first, last, kind).run(&ok2);
    static const QUBRAquery sums({C::carried(u"price").from(u"sum(price1)").amount(QUBRAformat::kWhole),
                                  C::carried(u"profit").from(u"sum(X_profit)").amount(QUBRAformat::kWhole)});
    const QUBRArecordSet rs = totals(first, last, kind).select();
    if (!ok1 || !ok2 || !rs.ok()) return out;
    const QUBRAresultTable total = sums.read(rs);
    if (total.rowCount() > 0) {
        out.totalPrice = exact(total, 0, 0);
        out.totalProfit = exact(total, 0, 1);
    }
    // The second side is matched by the member's code, never by its place.
    constexpr int kMeasures = 4;
    QHash<qint64, int> secondRow;
    for (int r = 0; r < seconds.rowCount(); ++r) secondRow.insert(seconds.value(r, 0).toLongLong(), r);
    out.members.reserve(firsts.rowCount());
    for (int r = 0; r < firsts.rowCount(); ++r) {
        Member m;
        m.code = int(firsts.value(r, 0).toLongLong());
        m.branch = firsts.value(r, 1).toString();
        m.name = (firsts.value(r, 3).toBool() ? QStringLiteral("【退職】") : QString()) +
                 firsts.value(r, 2).toString();
        m.first = sideOf(firsts, r, kMeasures);
        const int s = secondRow.value(m.code, -1);
        if (s >= 0) m.second = sideOf(seconds, s, kMeasures);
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

QUBRAresultTable StaffTotals::memberRows(const QVector<Member>& members, int rule, int percent) {
    QUBRAresultTable t = memberQuery().empty();
    t.reserve(int(members.size()));
    for (const Member& m : members) {
        QUBRAresultRow row = {qint64(m.code), m.branch, m.name, QVariant(), QVariant(), QVariant(), QVariant()};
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
    return QStringLiteral("'") + QUBRAformat::date(date1, u"yy-MM-dd") + u'【' + customer + u'】' + subject + memo;
}
