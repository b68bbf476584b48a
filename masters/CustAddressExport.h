#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The address list of every customer and supplier as a query (reading order, then
// code) and its file CUSTADD.CSV: a heading line, then each row with every field
// quoted, in Shift_JIS (QUBRAexportWriter).
class CustAddressExport {
public:
    static const QUBRAquery& query();
    static QUBRAresultTable run();

    // Writes the rows of run() to `path`, replacing it; false when it could not be
    // written, and the file is then left as it was.
    static bool write(const QString& path, const QUBRAresultTable& rows);
};
