#pragma once

#include "data/DMSTcust.h"
#include "data/MSTtable.h"
#include "lib/QUBRAresult.h"

// The partner table TBLcust (customers and suppliers, one row each).
class MSTcust : public MSTtable<DMSTcust> {
public:
    MSTcust();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

    // Marks the partner for ledger recalculation from the given date: the mark only
    // moves earlier (MSTdirtyMark::lower).
    QUBRAresult LIBsetUpdateDate(qint32 custU_CODE, const QString& dateText);
    // Clears the partner's mark only while it still holds the value the caller read
    // (MSTdirtyMark::clear); the ledger recalculation clears with this.
    QUBRAresult LIBclearUpdateDate(qint32 custU_CODE, const QString& markRead);
};
