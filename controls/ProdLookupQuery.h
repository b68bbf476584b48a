#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The product look-up as a query: every product whose search key contains the search
// form of a text, retired ones last, with its list price, the price a given customer
// pays and the purchase price. A price column shows two decimals for every row once
// one of its prices has a fraction.
class ProdLookupQuery {
public:
    static const QUBRAquery& query();
    // The customer's price: pattern 0 the customer's newest own price ("-----" when
    // there is none), 2 the list price times the customer's ratio, any other (and no
    // customer) the selling price.
    static QUBRAresultTable run(const QString& searchText, int custU_CODE);
    // The look-up's select of the products.
    static QUBRAstatement statement(const QString& searchText);
    // Whether the look-up finds any product, read no further than the first.
    static bool findsAny(const QString& searchText);
    // The own-price rows of the customer `custU_CODE` (product, price), each product's
    // newest first.
    static QUBRAstatement ownPricesStatement(int custU_CODE);
    // The mark before a retired product's name, here and in the product master list:
    // 【廃】, or 【停】 where an edition stops products from sale instead of retiring them.
    static QString retiredMark();
    static bool retiredAsStopped();
    static void setRetiredAsStopped(bool on);
};
