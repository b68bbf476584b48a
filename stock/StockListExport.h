#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "stock/StockListQuery.h"
#include "lib/QUBRAresultTable.h"
#include "lib/QUBRAresult.h"

// The monthly stock list as a Shift_JIS text file on the Desktop: a title line of
// the month and branch, a heading line, and one line per product with each field
// followed by a TAB; figures as the list shows them, right-aligned in at least 12
// characters and never cut.
class StockListExport {
public:
    // "ZAIKOLIST-20260305-140509.txt"
    static QString fileName(const QDateTime& at);
    // The lines of the file, before encoding.
    static QStringList lines(const QUBRAresultTable& table, const StockListChoice& choice);
    // Writes the file named for `at` on the Desktop; a failure leaves no file.
    static QUBRAresult write(const QUBRAresultTable& table, const StockListChoice& choice,
                             const QDateTime& at);
};
