/*
 * Reads one month's sales as sums per day and lays them out as two tables of calendar days. The
 * select returns rows just for days that have slips, so the sums go into a hash first and a walk
 * over the calendar picks them up. The month is built aside and moved to the caller at the end,
 * which is how a failed select leaves the caller's month untouched.
 */
#include "stats/DailySums.h"

#include <QHash>

#include "data/SlipKindTraits.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAquery.h"
#include "stats/CategorySums.h"

namespace {

using C = QUBRAcolumn;

constexpr int kFirstHalfDays = 17;

C amount(QStringView name, QStringView heading) {
    return C::shown(name, heading).amount(QUBRAformat::kWhole).wide(u"90").counted();
}

}  // namespace

QUBRAquery DailySums::halfQuery() {
    // rateColumn takes 3 and 4, the places of price and profit counted from 0; moving a column
    // means changing those numbers and the cell order in read as well.
    return QUBRAquery({C::shown(u"DUMMY", u"DUMMY").wide(u"0").unsorted(),
                       C::shown(u"day", u"日").whole().wide(u"40").unsorted(),
                       C::shown(u"weekday", u" ").wide(u"30").aligned(2).unsorted(),
                       amount(u"price", u"売上").unsorted(), amount(u"profit", u"粗利").unsorted(),
                       CategorySums::rateColumn(3, 4).wide(u"60").unsorted()});
}

QUBRAresult DailySums::read(int targetYM, Month& out) {
    // Only the month part is bounded: 202413 becomes 202412 and 202400 becomes 202401.
    const QUBRAmonthColumns days = QUBRAmonthColumns::daysOf(targetYM / 100 * 100 + qBound(1, targetYM % 100, 12));
    const QString day = QUBRAmonthColumns::dayOf(QStringLiteral("TBLhead.date1"));
    const QUBRAstatement statement{
        QStringLiteral("select ") + day + QStringLiteral(",sum(TBLhead.price1),sum(TBLhead.X_profit) from TBLhead "
                                                        "where TBLhead.date1>=? and TBLhead.date1<? and ") +
            SlipKindTraits::sqlMatch(u"TBLhead.Dcat", [](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; }) +
            QStringLiteral(" group by ") + day,
        {QUBRAformat::date(days.from(), u"yyyy-MM-dd"), QUBRAformat::date(days.until(), u"yyyy-MM-dd")}};
    const QUBRArecordSet rs = statement.select();
    if (!rs.ok()) return QUBRAresult::failure(statement.sql, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    QHash<int, std::pair<QUBRAcurrency, QUBRAcurrency>> sums;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const auto field = [&](int c) { return QUBRAfield(rs.row(r)[c], rs.localFile()); };
        sums[int(field(0).IntegerValue())] = {QUBRAcurrency::fromDouble(field(1).DoubleValue()),
                                              QUBRAcurrency::fromDouble(field(2).DoubleValue())};
    }
    Month m{QUBRAresultTable(halfQuery().columns()), QUBRAresultTable(halfQuery().columns()), {}, {}};
    // i counts from 0: i = 16 is the 17th and goes to the first half, i = 17 is the 18th and goes
    // to the second. Qt numbers Monday 1 to Sunday 7, so % 7 + 1 makes Sunday 1 and Saturday 7.
    for (int i = 0; i < days.count(); ++i) {
        const QDate d = days.dayAt(i);
        // A day missing from the hash yields two default amounts and so still gets its row.
        const auto [sell, profit] = sums.value(days.keyAt(i));
        (i < kFirstHalfDays ? m.first : m.second)
            .appendRow({QStringLiteral(" "), d.day(), QUBRAgetJapaneseDayName(d.dayOfWeek() % 7 + 1, false),
                        QVariant::fromValue(sell), QVariant::fromValue(profit), QVariant()});
        m.sell += sell;
        m.profit += profit;
    }
    out = std::move(m);
    return {};
}
