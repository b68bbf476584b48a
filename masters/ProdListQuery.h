#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The product master list as a query: every product, or those whose search key holds
// a search word, with category, numbers, name, three prices and supplier, in category
// order.
class ProdListQuery {
public:
    static const QUBRAquery& query();
    static QUBRAresultTable run(const QString& searchText);
    // One product as the list shows it again after an edit: its name without the mark,
    // "-" for a category or supplier that cannot be read. No row when it is gone.
    static QUBRAresultTable one(int U_CODE);
};
