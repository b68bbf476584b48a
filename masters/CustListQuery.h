#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The customer master list as a query: every partner, or those whose search key holds
// a search word, in reading order, with name, address, telephone and the sales and
// purchase terms ("20/翌/10", "-" for a side the partner is not on).
class CustListQuery {
public:
    static const QUBRAquery& query();
    static QUBRAresultTable run(const QString& searchText);
    // One partner's row; none when it is gone.
    static QUBRAresultTable one(int U_CODE);
    // The term text of one side: closing day, month offset, day.
    static QString limitText(int limitDay, int month, int day);
};
