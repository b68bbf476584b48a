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

    // Writes every row to `path` as the select reads it, with no table kept in between;
    // the file is replaced only once the whole of it is written, and a failure leaves it
    // as it was.
    [[nodiscard]] static QUBRAresult write(const QString& path);
};
