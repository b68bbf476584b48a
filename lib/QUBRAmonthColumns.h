#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRAresultTable.h"

// A run of consecutive months, or of consecutive days, from any month or day on and
// across month and year ends, as the columns of a report: the rows of one GROUP BY over
// (key, month) or (key, day) become one row per key with a column per month or day and
// value, and a total per value. Numbers in column names are the place in the run, two
// digits, the totals taking the place after the last ("price01" … "price12", "price13"),
// as the statistics have always named them.
class QUBRAmonthColumns {
public:
    // `firstYM` is year × 100 + month; `months` at least 1.
    QUBRAmonthColumns(int firstYM, int months);
    // `days` days (at least 1) from `first`; every day of the month year × 100 + month.
    static QUBRAmonthColumns days(QDate first, int days);
    static QUBRAmonthColumns daysOf(int ym);

    bool byDay() const { return byDay_; }
    // Months or days in the run.
    int months() const { return count_; }
    int count() const { return count_; }
    // Year × 100 + month of the month at place `i` (from 0).
    int ymAt(int i) const;
    // The day at place `i` (from 0) of a run of days.
    QDate dayAt(int i) const { return first_.addDays(i); }
    // The key of place `i` as the grouped rows give it: year × 100 + month, or for days
    // year × 10000 + month × 100 + day.
    int keyAt(int i) const;
    // The place of a key in the run, -1 outside it.
    int placeOf(int key) const;
    // The first day of the run and the first day after it, for "d>=? and d<?".
    QDate from() const { return first_; }
    QDate until() const { return byDay_ ? first_.addDays(count_) : first_.addMonths(count_); }
    // The heading of place `i`: "2025年12月"; for days "31日 (水)" within one month,
    // "12月31日 (水)" where the run crosses a month end.
    QString heading(int i) const;

    // The SQL of the year × 100 + month of a date-time column on the engine in use.
    static QString monthOf(const QString& dateColumn);
    // The SQL of its year × 10000 + month × 100 + day.
    static QString dayOf(const QString& dateColumn);
    // "name" followed by the place from 1 in two digits.
    static QString columnName(QStringView value, int place);

    // The table of the grouped rows: the `keys` columns of `grouped` (in the order the rows
    // first name each key), then for each month the `values` columns and for the total
    // once more. Each value column is declared by its template: its name is the value's
    // column in `grouped` and the prefix of the new columns' names; its kind, pattern,
    // alignment and count carry over; the headings name the month or day (heading) or,
    // for the total, the template's heading. Rows outside the run are dropped.
    // Sums are exact.
    QUBRAresultTable pivot(const QUBRAresultTable& grouped, const QStringList& keys, QStringView monthColumn,
                           const QVector<QUBRAcolumn>& values) const;

    // The pieces of a pivot for readers that gather the sums themselves: the columns (the
    // key columns, then the value columns of each place, as pivot names them); a sum added
    // at its place and to the total (`sums` sized on first use, `width` values a place);
    // a key row completed with its sums as the value columns hold them.
    QVector<QUBRAcolumn> pivotColumns(QVector<QUBRAcolumn> keys, const QVector<QUBRAcolumn>& values) const;
    void addSum(QVector<QUBRAcurrency>& sums, int place, int value, int width, QUBRAcurrency amount) const;
    static void appendSums(QUBRAresultRow& row, const QVector<QUBRAcurrency>& sums,
                           const QVector<QUBRAcolumn>& columns);

private:
    QDate first_;
    int count_;
    bool byDay_ = false;
};
