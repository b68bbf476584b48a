#pragma once

#include <QString>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAquery.h"

// The slip list of one kind as a query: one row per slip header of a date range,
// narrowed to a customer or to a free search text (through the slip's lines too),
// invalid slips always; with the totals that the list's totals line shows.
class SlipListQuery {
public:
    // The columns are the same either way; only a list dated by entry reads the entry.
    static const QUBRAquery& query(bool datedByEntry = false);

    // The slips of a kind, newest first (invalid ones before all), each once. `records`
    // gets the rows the select read: a search reads a slip once per matching line.
    static QUBRAresultTable run(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                                const QString& searchText, int* records = nullptr);
    // What run() reads: the kind's invalid slips, then the slips of the range and filter.
    static QVector<QUBRAstatement> statements(int kind, const QString& dateFrom, const QString& dateTo,
                                              int custU_CODE, const QString& searchText);
    // One slip's row; no row when it is gone.
    static QUBRAresultTable one(int U_CODE);

    // Where the build switch is on, the list of a kind whose traits say so dates each slip
    // by its entry, to the minute, in a wider date column; every other list by its slip date.
    static bool datesByEntry(int kind);
    // The list's column widths for a kind.
    static QString columnWidths(int kind);

    struct Totals {
        QUBRAcurrency withoutTax, tax, withTax, profit;
        QUBRAcurrency withoutTaxYet, profitYet;  // the slips not closed
    };
    static Totals totals(const QUBRAresultTable& table);
};
