#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The customer look-up as a query: the partners of one side whose search key holds
// the search form of a text (every partner of the side when it is blank), in reading
// order, with name, address and telephone as the look-up shows them.
class CustLookupQuery {
public:
    static const QUBRAquery& query();
    // custCat 1 customers, 2 suppliers, anything else both.
    static QUBRAresultTable run(const QString& searchText, int custCat);
};
