#pragma once

#include "lib/QUBRAquery.h"

// The latest purchase of each product a supplier sells: per product on the supplier's
// purchase lines, the line with the latest date and, among lines of one date, the
// highest key, with its date and unit price; products by short product number. A line
// whose product or product category is gone is not listed.
class SupplierPriceQuery {
public:
    enum Column { ProdKey, Date, Category, Product, UnitPrice };

    static const QUBRAquery& query();
    static QUBRAstatement statement(int supplierU_CODE);
};
