#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The HDMR edition's product look-up as a query: every product whose search key holds
// the search form of a text, with the model and variant parts of its name, three
// prices and the stock of its latest ledger month over all branches; retired products last.
class ProdLookupHDMRQuery {
public:
    static const QUBRAquery& query();
    static QUBRAstatement statement(const QString& searchText);
    static QUBRAresultTable run(const QString& searchText);
};
