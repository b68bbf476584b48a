#pragma once

#include <QString>

#include "data/SlipSums.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAresultTable.h"

// The figures of the statistics by product category: per category (every row of
// TBLcatProd, in the order of its number) the sales lines' amount and gross profit of a
// month, the purchase lines' amount of a month, or the sales of a run of months. A line
// counts under its product's main category only; a line whose product is gone, or
// whose category is no row of TBLcatProd, counts nowhere. Sales are dated and kinded by
// the line, purchases by their slip header. Sums are exact.
class CategorySums {
public:
    // The month's sales: "U_CODE", "name", "price", "profit" and the rate "rate".
    static SlipSums monthlySales(int targetYM);
    static QUBRAquery salesQuery();
    // The month's purchases: "U_CODE", "name", "price".
    static SlipSums monthlyPurchases(int targetYM);
    // The rows of the lists; `ok` false when the select failed (the library has told).
    static QUBRAresultTable sales(int targetYM, bool* ok = nullptr);
    static QUBRAresultTable purchases(int targetYM, bool* ok = nullptr);

    // The month by month sales of the multi-month table: "catCODE", "prodCatNAME" and
    // "price", "profit", "count".
    static SlipSums salesMonths(const QUBRAmonthColumns& span);

    // The rounded rate of the columns `price` and `profit` of a row, "-----" without sales.
    static QUBRAcolumn rateColumn(int price, int profit);
    // The rate of a list: rounded whole percent, "-----" without sales.
    static QString rateText(QUBRAcurrency profit, QUBRAcurrency sales);
    static constexpr QStringView kRatePattern = u"##0%;-##0%;0%";
    static constexpr QStringView kNoRate = u"-----";
};
