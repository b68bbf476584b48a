#pragma once

#include <QList>
#include <QString>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAquery.h"

// The accounts ledger month list as a query: one row per counterpart of the side,
// with the figures of its latest ledger row on or before the month in one column
// group. A row of the month itself shows its figures, the carried-over balance
// corrected where a correction is set ("訂"); an earlier row carries its closing
// balance with no movements; a counterpart without any row shows "-". "×" marks a
// month-end closing day (28 and later) whose carried-over balance differs from the
// partner group's. Amounts are numbers, summed as numbers and shown whole.
class MotoKlistQuery {
public:
    // Listed columns, in list order.
    enum Column {
        LedgerCode,  // the ledger row's U_CODE, hidden; its cell tag is the counterpart's code
        Closing,     // "末" for 28 and later, else the day in two places
        Name,
        Before,  // the six amounts, counted
        Mark,
        Received,
        Balance,
        Sold,
        Tax,
        Final,
        Listed  // the number of listed columns
    };

    static const QUBRAquery& query(MotoKgroup group);

    // The list of the month: counterparts of the side in the order closing day, reading, code.
    static QUBRAstatement statement(MotoKgroup group, int targetYM);
    // The rows of the listed counterparts `codes`, whatever their side, in no order.
    static QUBRAstatement statementFor(MotoKgroup group, int targetYM, const QList<qint32>& codes);
    // `ok`, where given: false when the select did not run or its rows did not all come.
    static QUBRAresultTable run(MotoKgroup group, int targetYM, bool* ok = nullptr);
    static QUBRAresultTable runFor(MotoKgroup group, int targetYM, const QList<qint32>& codes,
                                   bool* ok = nullptr);

    // The counterpart a row belongs to.
    static qint32 custCode(const QUBRAresultRow& row);
    // A row's amounts shown as missing ("-") and its mark cleared: its counterpart is gone.
    static void clearFigures(QUBRAresultRow& row);

    // The closing day as the list shows it: "末" for 28 and later, else right-aligned in two places.
    static QString closingText(qint64 day);
};
