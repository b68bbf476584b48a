#pragma once

#include "lib/QUBRAquery.h"

// The newest 1000 lines of one product on stored sales slips or stored purchase slips,
// newest slip first: date, slip number, counterpart, unit price, quantity, amount and
// gross profit. Lines of unsaved slips (no header) and of other kinds are left out.
class ProdHistoryQuery {
public:
    static const QUBRAquery& query();
    static QUBRAstatement statement(int prodU_CODE, bool sales);
    static QUBRAresultTable run(int prodU_CODE, bool sales);
    // The counterpart: the first name, with the second in 【】 when it differs from the
    // first in more than blanks and letter width.
    static QString counterpart(const QString& cust1Name, const QString& cust2Name);
};
