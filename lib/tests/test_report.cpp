/*
 * Checks report tables that turn grouped database rows into one column per month or day with a
 * total at the end, and the share and rank columns added to a finished table. The database tests
 * fill a table S afresh, group it through a query built from column descriptions, pivot the result
 * over a span of places and compare the cells with sums asked separately for each place. Query and
 * pivot take the same span, which sets both the date bounds and the column layout. The share and
 * rank tests need no database and fill their tables by hand.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAresultTable.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"

namespace {

using C = QUBRAcolumn;

// Amounts are built from decimal text, so a figure such as 24699.99 is not rounded to a binary
// double on its way into the table.
QUBRAcurrency cur(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

// Sales lines of three categories over November 2024 to January 2026, amounts with
// decimals, on both engines.
class ReportTable : public CompanyTest {
protected:
    // The base set-up comes first because the statements after it need its database. A failed
    // ASSERT_DONE here is fatal, so googletest does not go on to the test body with half the
    // lines.
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral(
            "create table S (U_CODE integer not null primary key auto_increment, cat text, prod text, "
            "d DATETIME, qty integer, amount double)")));
        // The times sit on the edges of months: 2024-11-30 23:59:59 must still count in November,
        // and 2024-10-31 23:59:59 must fall outside a run starting in November. One product name
        // holds a quote, a backslash and a character outside the basic plane.
        const struct {
            const char *cat, *prod, *d;
            int qty;
            const char* amount;
        } lines[] = {
            {"飲料", "お茶", "2024-11-01 00:00:00", 3, "1234.5"},
            {"飲料", "お茶", "2024-11-30 23:59:59", 1, "0.25"},
            {"飲料", "お茶", "2025-01-15 10:00:00", 2, "100"},
            {"飲料", "水", "2024-12-31 23:59:59", 10, "-50.75"},
            {"飲料", "水", "2025-10-31 12:00:00", 4, "999999999.99"},
            {"飲料", "水", "2025-11-01 00:00:00", 5, "7"},
            {"菓子", "O'Brien 'x \\ 𠮷", "2025-02-28 08:00:00", 1, "1234567890"},
            {"菓子", "飴", "2025-06-10 09:00:00", 7, "70.1"},
            {"菓子", "飴", "2026-01-01 00:00:00", 1, "1"},
            {"雑貨", "袋", "2024-10-31 23:59:59", 9, "9"},
            {"雑貨", "袋", "2025-03-03 03:03:03", 2, "20.2"},
        };
        for (const auto& l : lines)
            ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("insert into S (cat,prod,d,qty,amount) values(?,?,?,?,?)"),
                {QString::fromUtf8(l.cat), QString::fromUtf8(l.prod), QString::fromLatin1(l.d), l.qty,
                 QString::fromLatin1(l.amount).toDouble()}));
    }

    // The lines of the run grouped by category and `key`.
    static QUBRAresultTable groupedBy(const QUBRAquery& q, const QUBRAmonthColumns& span,
                                      const QString& key) {
        // `key` must be the expression the query selects as its place column, since the grouping
        // is by it and the pivot reads the place from that column. The bounds are half open: a
        // line at midnight of until() belongs to the next run. `key` becomes part of the statement
        // text, so it has to be an SQL expression and never a value.
        return q.run({QStringLiteral("select ") + q.selectList() +
                          QStringLiteral(" from S where d>=? and d<? group by cat, ") + key +
                          QStringLiteral(" order by cat"),
                      {QUBRAformat::date(span.from(), u"yyyy-MM-dd"),
                       QUBRAformat::date(span.until(), u"yyyy-MM-dd")}});
    }

    // An independent sum, rounded where a double sum may leave a trace.
    static QUBRAcurrency sqlSum(const QString& column, const QString& where, const QVariantList& values) {
        // The sum is rounded to four decimals before it becomes a currency, so that adding doubles
        // such as 1234.5 and 0.25 cannot make an equal amount differ in a far digit.
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select round(sum(") + column + QStringLiteral("),4) s from S where ") + where,
            values);
        // SQL gives NULL for a sum over no rows, so for a month without lines the comparison rests
        // on that reading as the same zero the pivot shows.
        return QUBRAcurrency::fromDouble(rs.Field(QStringLiteral("s")).DoubleValue());
    }
};

// Month columns across a year end: 12 and 13 months from November 2024, each month's
// figure the database's sum of that month, rows outside the run left out.
TEST_P(ReportTable, MonthColumnsAcrossAYearEnd) {
    const QString ym = QUBRAmonthColumns::monthOf(QStringLiteral("d"));
    // The order matters further down: positions 2 and 3 are handed to the pivot as the figures to
    // spread, and "ym" is named there as the column that picks the place.
    const QUBRAquery q({C::shown(u"cat", u"分類").from(u"cat"), C::shown(u"ym", u"月").from(ym).whole(),
                        C::shown(u"price", u"金額").from(u"sum(amount)").amount(QUBRAformat::kWhole),
                        C::shown(u"count", u"数量").from(u"sum(qty)").whole()});
    for (const int months : {12, 13}) {
        SCOPED_TRACE(months);
        const QUBRAmonthColumns span(202411, months);
        // Places count from 0, so the last of 12 months from 202411 is 202510, and a 13th reaches
        // 202511, the same month a year later.
        EXPECT_EQ(span.ymAt(months - 1), months == 12 ? 202510 : 202511);
        const QUBRAresultTable grouped = groupedBy(q, span, ym);
        const QUBRAresultTable t =
            span.pivot(grouped, {QStringLiteral("cat")}, u"ym", {q.columns()[2], q.columns()[3]});
        // One category column, then a price and count pair for each month and one more pair for
        // the totals: 27 columns for 12 months, 29 for 13.
        ASSERT_EQ(t.columns().size(), 1 + 2 * (months + 1));
        EXPECT_EQ(t.columns()[1].name, QStringLiteral("price01"));
        EXPECT_EQ(t.columns()[1].heading, QStringLiteral("2024年11月"));
        // The price of month m stands at 1 + 2 * m, so index 5 is m = 2, January 2025, the first
        // heading past the year end.
        EXPECT_EQ(t.columns()[2 * 3 - 1].heading, QStringLiteral("2025年1月"));
        EXPECT_EQ(t.columns()[2 * months + 1].name, QUBRAmonthColumns::columnName(u"price", months + 1));
        // Each category has a line inside both runs, so none drops out, although single months of
        // it are empty.
        ASSERT_EQ(t.rowCount(), 3);
        for (int r = 0; r < t.rowCount(); ++r) {
            const QString cat = t.value(r, 0).toString();
            QUBRAcurrency total;
            for (int m = 0; m < months; ++m) {
                const QDate from = span.from().addMonths(m);
                const QUBRAcurrency expected =
                    sqlSum(QStringLiteral("amount"), QStringLiteral("cat=? and d>=? and d<?"),
                           {cat, QUBRAformat::date(from, u"yyyy-MM-dd"),
                            QUBRAformat::date(from.addMonths(1), u"yyyy-MM-dd")});
                // For 飲料 and m = 0 both sides are 1234.5 + 0.25 = 1234.75; the December line at
                // 23:59:59 must land in m = 1.
                EXPECT_EQ(t.amount(t.row(r), 1 + 2 * m), expected) << cat.toStdString() << " " << m;
                total = total + expected;
            }
            EXPECT_EQ(t.amount(t.row(r), 1 + 2 * months), total) << cat.toStdString();
        }
        // The October 2024 line of 雑貨 is before the run; November 2025 only in the 13th month.
        QMap<QString, int> rowOf;
        // Rows are found by category name, so the checks below do not depend on how an engine
        // sorts Japanese text.
        for (int r = 0; r < t.rowCount(); ++r) rowOf[t.value(r, 0).toString()] = r;
        const int counts = t.columnIndex(QUBRAmonthColumns::columnName(u"count", months + 1));
        // Quantities inside 12 months are 3 + 1 + 2 + 10 + 4 = 20; the line of 2025-11-01 adds 5
        // in the 13th.
        EXPECT_EQ(t.value(rowOf[QStringLiteral("飲料")], counts).toLongLong(), months == 12 ? 20 : 25);
        EXPECT_EQ(t.value(rowOf[QStringLiteral("雑貨")], counts).toLongLong(), 2);
        EXPECT_EQ(t.value(rowOf[QStringLiteral("雑貨")], t.columnIndex(u"count01")).toLongLong(), 0);
    }
}

// Day columns over a month end and a year end, every day of a leap February, and month
// columns over that February: each place's figure the database's sum of its day or
// month, lines outside the run left out.
TEST_P(ReportTable, DayAndMonthColumnsAcrossMonthEndsYearEndsAndALeapFebruary) {
    // The first two lines are the outer edges of the leap February and the third lies just past
    // it, so the day run totals 58 and the three-month run, which includes March, 87.
    for (const char* d : {"2024-02-01 00:00:00", "2024-02-29 23:59:59", "2024-03-01 00:00:00"})
        ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into S (cat,prod,d,qty,amount) values(?,?,?,?,?)"),
            {QStringLiteral("飲料"), QStringLiteral("お茶"), QString::fromLatin1(d), 1, 29.0}));
    const struct {
        const char* name;
        QUBRAmonthColumns span;
        int count;
        QString firstHeading, lastHeading;
    } cases[] = {
        {"35 days over two ends", QUBRAmonthColumns::days(QDate(2024, 11, 29), 35), 35,
         QStringLiteral("11月29日 (金)"), QStringLiteral("1月2日 (木)")},
        {"leap February", QUBRAmonthColumns::daysOf(202402), 29, QStringLiteral("1日 (木)"),
         QStringLiteral("29日 (木)")},
        {"three months", QUBRAmonthColumns(202401, 3), 3, QStringLiteral("2024年1月"),
         QStringLiteral("2024年3月")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QUBRAmonthColumns& span = c.span;
        ASSERT_EQ(span.count(), c.count);
        // The grouping has to match the span's kind, as the pivot looks up each row's key among
        // the span's own days or months.
        const QString key = span.byDay() ? QUBRAmonthColumns::dayOf(QStringLiteral("d"))
                                         : QUBRAmonthColumns::monthOf(QStringLiteral("d"));
        const QUBRAquery q({C::shown(u"cat", u"分類").from(u"cat"), C::shown(u"key", u"日").from(key).whole(),
                            C::shown(u"price", u"金額").from(u"sum(amount)").amount(QUBRAformat::kWhole)});
        const QUBRAresultTable grouped = groupedBy(q, span, key);
        const QUBRAresultTable t = span.pivot(grouped, {QStringLiteral("cat")}, u"key", {q.columns()[2]});
        // Only one figure is spread here, so place i stands at 1 + i and the total at 1 + count.
        ASSERT_EQ(t.columns().size(), 1 + c.count + 1);
        // Without a row the loop below would check nothing and still pass.
        ASSERT_GE(t.rowCount(), 1);
        EXPECT_EQ(t.columns()[1].heading, c.firstHeading);
        EXPECT_EQ(t.columns()[c.count].heading, c.lastHeading);
        for (int r = 0; r < t.rowCount(); ++r) {
            const QString cat = t.value(r, 0).toString();
            QUBRAcurrency total;
            for (int i = 0; i < c.count; ++i) {
                // Each place is asked for as its own half-open range, a day or a month long,
                // worked out with QDate and not with the key expression being tested.
                const QDate from = span.byDay() ? span.dayAt(i) : span.from().addMonths(i);
                const QDate until = span.byDay() ? from.addDays(1) : from.addMonths(1);
                const QUBRAcurrency expected = sqlSum(
                    QStringLiteral("amount"), QStringLiteral("cat=? and d>=? and d<?"),
                    {cat, QUBRAformat::date(from, u"yyyy-MM-dd"), QUBRAformat::date(until, u"yyyy-MM-dd")});
                EXPECT_EQ(t.amount(t.row(r), 1 + i), expected) << cat.toStdString() << " " << i;
                total = total + expected;
            }
            EXPECT_EQ(t.amount(t.row(r), 1 + c.count), total) << cat.toStdString();
        }
    }
    // The last second of a month and of a year fall on their own day; the leap day counts.
    const QUBRAmonthColumns run = QUBRAmonthColumns::days(QDate(2024, 11, 29), 35);
    // Places 0 and 1 are 29 and 30 November, 2 to 32 are December, 33 and 34 the first two days of
    // January; a day on either side gives -1.
    EXPECT_EQ(run.placeOf(20241130), 1);
    EXPECT_EQ(run.placeOf(20241201), 2);
    EXPECT_EQ(run.placeOf(20241231), 32);
    EXPECT_EQ(run.placeOf(20250101), 33);
    EXPECT_EQ(run.placeOf(20250103), -1);
    EXPECT_EQ(run.placeOf(20241128), -1);
    // A number inside the month that is no real date has no place either. The year 2100 is
    // divisible by 100 but not by 400, so its February has 28 days.
    EXPECT_EQ(QUBRAmonthColumns::daysOf(202402).placeOf(20240230), -1);
    EXPECT_EQ(QUBRAmonthColumns::daysOf(202302).count(), 28);
    EXPECT_EQ(QUBRAmonthColumns::daysOf(210002).count(), 28);
    EXPECT_EQ(QUBRAmonthColumns::daysOf(202402).until(), QDate(2024, 3, 1));
}

// TEST_P bodies run only for the parameters a suite is instantiated with; the plain TEST below
// does not depend on this line.
TALVEX_BOTH_ENGINES(ReportTable);

// Shares round on the exact value at the asked decimals (never a 4-decimal value
// rounded again); ranks share a place on equal values.
TEST(ReportColumns, ShareAndRankOverTheDetailRows) {
    const QUBRAcolumn amount = C::shown(u"v", u"金額").amount(QUBRAformat::kWhole).counted();
    QUBRAresultTable t({C::shown(u"k", u"キー"), amount});
    // Shares of 200000: 24699.99 → 12.349995 % (12.3, where 12.3500 would give 12.4).
    for (const char* v : {"24699.99", "100000", "50000", "50000", "-24699.99", "1", "0"})
        t.appendRow({QString::fromLatin1(v), QVariant::fromValue(cur(v))});
    // Each call appends a column, so the share is read at index 2 and the rank at index 3;
    // swapping the calls would swap them.
    t.addShare(u"v", C::shown(u"share", u"構成比").amount(u"0.0"));
    t.addRank(u"v", C::shown(u"rank", u"順位").whole());
    const QStringList shares = {"12.3", "50.0", "25.0", "25.0", "-12.3", "0.0", "0.0"};
    // The largest value ranks first. The two 50000 share place 2 and the next value, 24699.99,
    // takes 4, not 3; the negative value comes last, below zero.
    const QList<qint64> ranks = {4, 1, 2, 2, 7, 5, 6};
    for (int r = 0; r < t.rowCount(); ++r) {
        EXPECT_EQ(t.text(r, 2), shares[r]) << r;
        EXPECT_EQ(t.value(r, 3).toLongLong(), ranks[r]) << r;
    }
    QUBRAresultTable t2({C::shown(u"k", u"キー"), amount});
    t2.appendRow({QStringLiteral("a"), QVariant::fromValue(cur("1"))});
    t2.appendRow({QStringLiteral("b"), QVariant::fromValue(cur("-1"))});
    // 1 and -1 add up to zero, so there is nothing to divide by and the cell shows the column's
    // missing text.
    t2.addShare(u"v", C::shown(u"share", u"構成比").amount(u"0.0").missing(u"-"));
    EXPECT_EQ(t2.text(0, 2), QStringLiteral("-")) << "no share of a zero total";
    // A total past the currency's range holds no figure to divide: every share but that of
    // an empty row is past it too, never one of its clamped digits.
    QUBRAresultTable t3({C::shown(u"k", u"キー"), amount});
    // Each amount fits by itself, but the sum of 1200000000000000 does not. The two non-zero rows
    // then show the overflow word and not the missing text "-", while the zero row keeps 0.0.
    for (const char* v : {"900000000000000", "300000000000000", "0"})
        t3.appendRow({QString::fromLatin1(v), QVariant::fromValue(cur(v))});
    t3.addShare(u"v", C::shown(u"share", u"構成比").amount(u"0.0").missing(u"-"));
    for (int r = 0; r < t3.rowCount(); ++r)
        EXPECT_EQ(t3.text(r, 2), r < 2 ? QStringLiteral("桁あふれ") : QStringLiteral("0.0")) << r;
}

}  // namespace
