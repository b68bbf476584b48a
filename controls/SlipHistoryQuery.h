#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The earlier lines of one counterpart as a query, newest slip first, at most 500:
// on the sales side lines of sales, orders received and estimates with their cost,
// on the purchase side lines of purchase orders and purchases without it.
class SlipHistoryQuery {
public:
    static const QUBRAquery& query();

    static QUBRAstatement statement(int custU_CODE, const QString& searchText, bool allCustomers,
                                    int windowKind, int excludeSlip);
    // The select, for running where the rows are not shown (a background worker).
    static QUBRArecordSet select(int custU_CODE, const QString& searchText, bool allCustomers, int windowKind,
                                 int excludeSlip) {
        return statement(custU_CODE, searchText, allCustomers, windowKind, excludeSlip).select();
    }
    // The rows of select()'s result as the list of a window of `windowKind` shows them
    // for the counterpart `custU_CODE`.
    static QUBRAresultTable read(const QUBRArecordSet& rs, int custU_CODE, int windowKind);
    // The kind text of a line's slip: empty for the window's own kind.
    static QString kindText(int dcat, int windowKind);
    static bool salesSide(int windowKind);
};
