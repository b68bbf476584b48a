#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The order-received look-up as a query: the orders received (slip kind 2) whose
// search string holds the search form of a text, newest first, with customer, subject
// and memo, amount and gross profit.
class OrderLookupQuery {
public:
    static const QUBRAquery& query();
    static QUBRAstatement statement(const QString& searchText);
    static QUBRAresultTable run(const QString& searchText);
    // The billing customer, with the delivery destination in 【】 when it is another name.
    static QString customerText(const QString& cust1Name, const QString& cust2Name);
};
