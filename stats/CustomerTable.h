#pragma once

#include "lib/QUBRAresult.h"
#include "stats/CategoryTable.h"

// The multi-month customer table: from a start month, for 1 to 12 months and the
// period, every customer's sales and gross profit (the categories' table, its
// quantities unused), in reading order or by the period's sales or gross profit, highest
// first. Without `showAll` a customer with neither sales nor gross profit in any month
// of the run is left out. It passes through the scratch table of the multi-month
// statistics, like the tables by category and product.
class CustomerTable {
public:
    // The orders of the rows, as the window offers them.
    enum Sort { ByReading = 0, BySales = 1, ByProfit = 2 };

    // Calculates on this thread's connection: the sums read first, then the scratch table
    // emptied, filled and read back under its lock. A failure has been reported (unless
    // silenced) and leaves `out` as it was.
    [[nodiscard]] static QUBRAresult calculate(int firstYM, int months, int sort, bool showAll,
                                               CategoryTable& out);
};
