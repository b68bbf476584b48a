#pragma once

#include <QString>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAquery.h"

// The statement window's check list as a query: every counterpart of the side
// (customers on the sales side, suppliers on the purchase side) with its closing day,
// name, address, a tick and the final balance of its latest ledger row on or before the
// month in the mode's column group (0 without one), ordered by closing day, reading,
// number and code. The closing day shows "末" from 28 on; its cell tag is the day, 31
// from 28 on, which the ticking by closing day matches.
class StatementCustQuery {
public:
    enum Column {
        CustCode,  // hidden
        Closing,
        Name,     // first character of the reading, "）", the short name; spaces removed
        Address,  // add1, add2 and add3 with every space removed
        Check,
        Balance,
        Listed,
        LimitDay = Listed,  // carried: the closing day as stored
        ClosingTag,         // carried: the day the ticks match
    };

    static const QUBRAquery& query(MotoKgroup mode);
    static QUBRAstatement statement(MotoKgroup mode, int targetYM);
    static QUBRAresultTable run(MotoKgroup mode, int targetYM);

    // The day ticks match for a closing day: 31 from 28 on.
    static int closingTag(qint64 limitDay) { return limitDay > 27 ? 31 : int(limitDay); }
    // The closing day proposed for ticking on a day of the month: the day rounded down
    // to a multiple of five, 31 before the 5th.
    static int proposedClosingDay(int dayOfMonth);
    // "3 件 / 120 件中".
    static QString countText(int checked, int all);
};
