/*
 * Reads the sales slips' oldest month and their monthly sums for the trend graph. Both selects use
 * the same sale test on the slip kind, and figures places each grouped row by its month key within
 * the span.
 */
#include "stats/SalesTrend.h"

#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

bool sale(const SlipKindTraits& t) {
    return t.kind == SlipKind::Sale;
}

}  // namespace

int SalesTrend::oldestYM(bool* ok) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select min(TBLhead.date1) from TBLhead where TBLhead.date1>=? and ") +
            SlipKindTraits::sqlMatch(u"TBLhead.Dcat", sale),
        {QStringLiteral("1901-01-01 00:00:00")});
    if (ok) *ok = rs.ok();
    // min() over no slips still returns one row, holding null, so the null test is the one that
    // finds an empty table. IdxField counts columns from 1, while the rows in figures count from
    // 0.
    if (rs.RecordCount() < 1 || rs.IdxField(1).isNull()) return 0;
    const QString day = rs.IdxField(1).DateXvalue();
    // "2011-10-05" gives 2011 * 100 + 10 = 201110.
    return day.left(4).toInt() * 100 + day.mid(5, 2).toInt();
}

// The end date is exclusive, so a slip at any time on the span's last day still counts.
QUBRAstatement SalesTrend::statement(const QUBRAmonthColumns& span) {
    const QString month = QUBRAmonthColumns::monthOf(QStringLiteral("TBLhead.date1"));
    return {QStringLiteral("select ") + month +
                QStringLiteral(",sum(TBLhead.price1),sum(TBLhead.X_profit) from TBLhead where "
                               "TBLhead.date1>=? and TBLhead.date1<? and ") +
                SlipKindTraits::sqlMatch(u"TBLhead.Dcat", sale) + QStringLiteral(" group by ") + month,
            {QUBRAformat::date(span.from(), u"yyyy-MM-dd"), QUBRAformat::date(span.until(), u"yyyy-MM-dd")}};
}

QVector<TrendGraph::Month> SalesTrend::figures(const QUBRAmonthColumns& span, bool* ok) {
    QVector<TrendGraph::Month> months(span.count());
    // Each month gets its key before the read, because the select returns no row for a month
    // without slips.
    for (int i = 0; i < span.count(); ++i) months[i].ym = span.keyAt(i);
    const QUBRArecordSet rs = statement(span).select();
    if (ok) *ok = rs.ok();
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const int at = span.placeOf(int(QUBRAfield(row[0], rs.localFile()).IntegerValue()));
        if (at < 0) continue;
        // Whole yen, the fraction dropped.
        months[at].sales = qint64(QUBRAfield(row[1], rs.localFile()).DoubleValue());
        months[at].profit = qint64(QUBRAfield(row[2], rs.localFile()).DoubleValue());
    }
    return months;
}
