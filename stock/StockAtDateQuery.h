#pragma once

#include <QDate>
#include <QString>

#include "lib/QUBRAquery.h"

// What a stocktake check sheet is computed for: the end of one day, one branch, and
// whether retired products are listed too.
struct StockAtDateChoice {
    QDate date;
    int shitenU_CODE = 0;
    bool includeRetired = false;

    int targetYM() const { return date.year() * 100 + date.month(); }
};

// Every product's stock at the end of a day at one branch, as one query: the opening
// of the day's month (the month's own ledger row, its corrected opening when the
// correction flag is set; else the closing stock of the latest earlier row; else the
// product's opening stock at the branch; else 0), plus the purchases and less the
// sales of the month up to the day's last second, on slips of that branch as the
// ledger rebuild counts them (the slip header's branch, sales and purchase slips
// only). Of two ledger rows of one month, or two opening-stock rows, the lowest code
// counts, as in the rebuild; a month's summed quantities are rounded to whole pieces
// as the rebuild rounds them. The sheet's counted quantity and mark start empty.
class StockAtDateQuery {
public:
    static const QUBRAquery& query();
    static QUBRAstatement statement(const StockAtDateChoice& choice);
    // With errors reported on the calling thread unless silenced; `ok` (when given) is
    // false when the select failed with its report silenced.
    static QUBRAresultTable run(const StockAtDateChoice& choice, bool* ok = nullptr);
    static QUBRAresultTable read(const QUBRArecordSet& rs, const StockAtDateChoice& choice);
};
