#pragma once

#include "lib/QUBRAquery.h"

// The customers' own selling prices (TBLprice), seen from either side: every price of
// one customer, grouped by product category in the categories' order, then by short
// product number and product; or every customer's price of one product, by reading,
// name and customer. A price whose product, category or customer is gone is still
// listed, its names empty, and comes first. Column 0 holds the price row's key.
class CustomerPriceQuery {
public:
    enum ByCustomer { CustKey, CustDate, CustCategory, CustProduct, CustPrice };
    enum ByProduct { ProdKey, ProdDate, ProdCustomer, ProdPrice };

    static const QUBRAquery& byCustomer();
    static QUBRAstatement byCustomerStatement(int custU_CODE);
    static const QUBRAquery& byProduct();
    static QUBRAstatement byProductStatement(int prodU_CODE);
};
