/*
 * Shows one product's special prices, read through the same byProduct query that declared the
 * columns.
 */
#include "stats/LBpriceByPROD.h"

#include "stats/CustomerPriceQuery.h"

LBpriceByPROD::LBpriceByPROD(QWidget* parent) : LBqueryList(CustomerPriceQuery::byProduct(), parent) {}

void LBpriceByPROD::loadData(int prodU_CODE) {
    showRows(CustomerPriceQuery::byProduct().run(CustomerPriceQuery::byProductStatement(prodU_CODE)));
}
