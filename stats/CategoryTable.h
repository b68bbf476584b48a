#pragma once

#include <QString>
#include <QVector>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

struct DMSTprintTEMP;

// The multi-month category table: from a start month, for 1 to 12 months and the
// period, each category's sales amount, gross profit and quantity, the categories in
// the order chosen, and the totals of every column. It is calculated once, through the
// scratch table of the multi-month statistics, and then printed or exported as it is.
class CategoryTable {
public:
    // The orders of the rows, as the window offers them.
    enum Sort { ByCategory = 0, BySales = 1, ByProfit = 2, ByCount = 3 };

    struct Line {
        QString name;
        // Columns 0 .. months - 1 the months, column `months` the period.
        QVector<QUBRAcurrency> sell, profit, count;
    };

    int firstYM = 0;  // year × 100 + month
    int months = 0;
    int sort = ByCategory;
    QVector<Line> lines;
    Line total;

    // Year and month of the start month; the month at place `i` (from 0).
    int year() const { return firstYM / 100; }
    int month() const { return firstYM % 100; }
    int ymAt(int i) const;

    // The scratch table's order of the rows for a sort choice and a month count: the
    // category order, or the period's figure highest first (equal figures in the
    // category order).
    static QString order(int sort, int months);
    // True when the start month (2000 .. 2100, 1 .. 12) and the month count (1 .. 12)
    // may be calculated.
    static bool accepts(int year, int month, int months);

    // Calculates the table on this thread's connection: the sums read first, then the
    // scratch table emptied, filled and read back under its lock. A failure has been
    // reported (unless silenced) and leaves `out` as it was.
    [[nodiscard]] static QUBRAresult calculate(int firstYM, int months, int sort, CategoryTable& out);
    // The table of the scratch rows read back.
    static CategoryTable fromScratch(const QVector<DMSTprintTEMP>& rows, int firstYM, int months, int sort);
};
