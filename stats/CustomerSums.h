#pragma once

#include "data/SlipSums.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAresultTable.h"

// The figures of the statistics by counterpart, summed over the slip headers: per sales
// customer (URflag) the month's sales amount and gross profit, per supplier (SHflag)
// the month's purchases, and per row of the customer table (every one, suppliers
// included) the sales of a run of months. The rows come in reading order (yomikana,
// name, code; the multi-month table also by branch number and number in the branch).
// Sums are exact.
class CustomerSums {
public:
    // "U_CODE", "name", "price", "profit"; with salesQuery() the rate "rate" too.
    static SlipSums monthlySales(int targetYM);
    static QUBRAquery salesQuery();
    // "U_CODE", "name", "price".
    static SlipSums monthlyPurchases(int targetYM);

    // The rows of the lists; without `showAll` only the customers with sales or gross
    // profit in the month. `ok` false when the select failed (the library has told).
    static QUBRAresultTable sales(int targetYM, bool showAll, bool* ok = nullptr);
    static QUBRAresultTable purchases(int targetYM, bool* ok = nullptr);

    // The month by month sales of the multi-month table: "prodNAME", "price", "profit".
    static SlipSums salesMonths(const QUBRAmonthColumns& span);
};
