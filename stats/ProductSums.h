#pragma once

#include <QString>

#include "data/SlipSums.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresultTable.h"

// The month's sales per product: every product of the master, or only those with sales
// lines in the month, of one category or of all, ordered by the category's number, the
// product's number within it and its code; a product whose category row is missing
// comes first. A line counts on its own kind and date; a line whose product is gone
// counts nowhere. Sales and gross profit are cut to whole yen toward zero per product,
// the rate is their rounded whole percent ("-----" without sales), the quantity shows
// as summed.
class ProductSums {
public:
    // The grouped sums of the month: "U_CODE", "catName", "name", "count", "price", "profit".
    static SlipSums monthlySales(int targetYM, bool allProducts, int category);
    // The list's columns: those above and the rate "rate".
    static QUBRAquery listQuery();
    // The list's rows; `ok` false when the select failed (the library has told).
    static QUBRAresultTable sales(int targetYM, bool allProducts, int category, bool* ok = nullptr);

    // The month's totals of the rows: the quantity as a running whole (the whole part of
    // the total so far plus each row's quantity), sales and gross profit summed.
    struct Totals {
        qint64 count = 0;
        QUBRAcurrency sell, profit;
    };
    static Totals totals(const QUBRAresultTable& rows);
    // The totals row's cells from the second on: "n 件", "n 個", sales, profit, rate.
    static QStringList totalsRow(const QUBRAresultTable& rows);

    // The whole part of an amount or a quantity, cut toward zero (2.5 is 2, -2.5 is -2).
    static QUBRAcurrency toWhole(QUBRAcurrency v);

    static constexpr QStringView kCountPattern = u"###,###,##0;-###,###,##0;0";
    static constexpr QStringView kAmountPattern = u"###,###,##0;-###,###,##0";
};
