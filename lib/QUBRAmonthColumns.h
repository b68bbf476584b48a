#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRAresultTable.h"

// A run of consecutive months, from any month on and across year ends, as the columns
// of a report: the rows of one GROUP BY over (key, month) become one row per key with a
// column per month and value, and a total per value. Month numbers in column names are
// the month's place in the run, two digits, the totals taking the place after the last
// month ("price01" … "price12", "price13"), as the statistics have always named them.
class QUBRAmonthColumns {
public:
    // `firstYM` is year × 100 + month; `months` at least 1.
    QUBRAmonthColumns(int firstYM, int months);

    int months() const { return months_; }
    // Year × 100 + month of the month at place `i` (from 0).
    int ymAt(int i) const;
    // The place of a year × 100 + month in the run, -1 outside it.
    int placeOf(int ym) const;
    // The first day of the run and the first day after it, for "d>=? and d<?".
    QDate from() const { return first_; }
    QDate until() const { return first_.addMonths(months_); }

    // The SQL of the year × 100 + month of a date-time column on the engine in use.
    static QString monthOf(const QString& dateColumn);
    // "name" followed by the place from 1 in two digits.
    static QString columnName(QStringView value, int place);

    // The table of the grouped rows: the `keys` columns of `grouped` (in the order the rows
    // first name each key), then for each month the `values` columns and for the total
    // once more. Each value column is declared by its template: its name is the value's
    // column in `grouped` and the prefix of the new columns' names; its kind, pattern,
    // alignment and count carry over; the headings name the month ("2025年12月") or,
    // for the total, the template's heading. Rows of months outside the run are dropped.
    // Sums are exact.
    QUBRAresultTable pivot(const QUBRAresultTable& grouped, const QStringList& keys, QStringView monthColumn,
                           const QVector<QUBRAcolumn>& values) const;

private:
    QDate first_;
    int months_;
};
