#pragma once

#include <QStringList>
#include <QVariantList>

#include "data/MSTschema.h"

class QUBRArecordSet;

// The values of a stored row as a copy of it writes them: each column read by its
// kind (NULL as 0, false, empty text or the no-date value "1900-01-01 00:00:00",
// texts with the stored tokens decoded) and decimals rounded to three places on
// their decimal value. They go into the copy's insert as bound values, so any text
// arrives unchanged.
class MSTrowCopy {
public:
    // The current row of rs, whose columns are `columns` in that order.
    static QVariantList values(const MSTschema& schema, const QStringList& columns, const QUBRArecordSet& rs);

    // "select c1,c2,… from T where U_CODE=?" for the source row.
    static QString sourceSelect(const MSTschema& schema, const QStringList& columns);
};
