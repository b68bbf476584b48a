#pragma once

#include <QString>

#include "lib/QUBRAquery.h"
#include "lib/QUBRAresult.h"

// The KTHM edition's stock file "ZAIKO.DAT": every product, in code order, with its
// supplier's name ("-----" when the product has none or it is gone), its model
// number and name, its stock before 1 July 2009 (opening stock plus purchased minus
// sold quantities on slip lines dated before "2009-07-01 00:00:00", each sum cut to a
// whole 32-bit count), an empty field and its three prices as whole numbers. One TAB
// follows every field; no heading; UTF-8 as the database gives it, lines ending in LF.
class KTHMstockFile {
public:
    static const QUBRAquery& query();
    // One select for every product: the quantities come summed per product.
    static QUBRAstatement statement();
    static QUBRAresultTable run();
    // Writes the file at `path`, replacing an old one. A failure, with nothing read when
    // no file can be made there, leaves an old file as it was.
    static QUBRAresult write(const QString& path);
};
