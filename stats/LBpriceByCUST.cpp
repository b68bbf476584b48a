/*
 * Shows one customer's special prices, with byCustomer both declaring the columns and running the
 * statement.
 */
#include "stats/LBpriceByCUST.h"

#include "stats/CustomerPriceQuery.h"

LBpriceByCUST::LBpriceByCUST(QWidget* parent) : LBqueryList(CustomerPriceQuery::byCustomer(), parent) {}

void LBpriceByCUST::loadData(int custU_CODE) {
    showRows(CustomerPriceQuery::byCustomer().run(CustomerPriceQuery::byCustomerStatement(custU_CODE)));
}
