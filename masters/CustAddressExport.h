#pragma once

#include <QString>

#include "lib/QUBRAquery.h"
#include "lib/QUBRAresult.h"

// The address list of every customer and supplier as a query (reading order, then
// code) and its file CUSTADD.CSV: a heading line, then each row with every field
// quoted, in Shift_JIS (QUBRAexportWriter).
class CustAddressExport {
public:
    static const QUBRAquery& query();
    static QUBRAresultTable run();

    // Writes the rows of run() to `path`, replacing it; a failure leaves the file as it was.
    static QUBRAresult write(const QString& path, const QUBRAresultTable& rows);
};
