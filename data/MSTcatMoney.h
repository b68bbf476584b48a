#pragma once

#include "data/DMSTcatMoney.h"
#include "data/MSTtable.h"

// The money-category table TBLcatMoney: the kinds of receipt and payment (現金, 振込, …).
class MSTcatMoney : public MSTtable<DMSTcatMoney> {
public:
    MSTcatMoney();
    static const MSTschema& tableSchema();

    // Creates the table when missing and loads it in key order; with fillDefaults the
    // table gets those of the 10 default kinds it lacks and never had (all of them
    // when it is empty; MSTtableBase::insertMissingDefaultRows).
    QUBRAresult checkTable(bool fillDefaults);
};
