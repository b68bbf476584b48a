#pragma once

#include <QHash>

#include "data/DMSTunit.h"
#include "data/MSTtable.h"

// The unit table TBLunit (台, 個, m, Kg, …).
class MSTunit : public MSTtable<DMSTunit> {
public:
    MSTunit();
    static const MSTschema& tableSchema();

    // Creates the table when missing and loads it in key order; with fillDefaults the
    // table gets those of the 19 default units it lacks and never had (all of them
    // when it is empty; MSTtableBase::insertMissingDefaultRows).
    QUBRAresult checkTable(bool fillDefaults);

    // Every unit's name by its U_CODE; also in dat.
    QHash<qint32, QString> LIBnames();
};
