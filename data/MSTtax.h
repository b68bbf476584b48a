#pragma once

#include <QString>

#include "data/DMSTtax.h"
#include "data/MSTtable.h"

// The tax-rate table TBLtax: one row per rate period, by start date.
class MSTtax : public MSTtable<DMSTtax> {
public:
    MSTtax();
    static const MSTschema& tableSchema();

    // The rate in force on the given day (a date text as typed); 0 for a blank or
    // invalid text and for a day before the first period. Replaces dat.
    double LIBgetTaxRateByDate(const QString& date);
    // True when some row has exactly this rate. Replaces dat.
    bool LIBcheckCorrectRate(double rate);

    // Creates the table when missing and loads it in key order; with fillDefaults the
    // table gets, of the rate periods 3 % (1989-04-01), 5 % (1997-04-01), 8 %
    // (2014-04-01) and 10 % (2019-10-01), those it lacks and never had (all of them
    // when it is empty; MSTtableBase::insertMissingDefaultRows). Rows it has are
    // never changed.
    QUBRAresult checkTable(bool fillDefaults);
};
