#pragma once

#include <QVector>

#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAquery.h"
#include "stats/TrendGraph.h"

// The monthly sales and gross profit of the sales slips, by their slip date, as the
// trend graph shows them: one grouped select for the whole span, months without a slip
// at 0. Sums are whole yen, their fractions dropped.
class SalesTrend {
public:
    // The month of the oldest sales slip; 0 when there is none. A slip without a date
    // (stored as 1900-01-01) does not count, or the graph would start in 1900.
    static int oldestYM(bool* ok = nullptr);
    static QUBRAstatement statement(const QUBRAmonthColumns& span);
    static QVector<TrendGraph::Month> figures(const QUBRAmonthColumns& span, bool* ok = nullptr);
};
