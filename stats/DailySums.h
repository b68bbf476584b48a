#pragma once

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAresultTable.h"

// The sales of a month day by day, from the sales slips' headers by the day of their
// date, read in one grouped select: a row for every day of the month (a day without
// sales reads 0), in two halves, the 1st to the 17th and the 18th to the month's end,
// with the month's totals. Sums are exact.
class DailySums {
public:
    struct Month {
        QUBRAresultTable first, second;  // "DUMMY", "day", "weekday", "price", "profit", "rate"
        QUBRAcurrency sell, profit;
    };
    // The columns of a half.
    static QUBRAquery halfQuery();
    // The month `targetYM` (year × 100 + month, the month held to 1 .. 12); a failed select
    // has been reported and leaves `out` as it was.
    [[nodiscard]] static QUBRAresult read(int targetYM, Month& out);
};
