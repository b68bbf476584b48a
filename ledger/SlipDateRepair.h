#pragma once

#include <QtGlobal>

#include "lib/QUBRAresult.h"

// Slip headers whose dates are not stored as 19-character date-time text get all
// three dates rewritten at midnight of their day, and their customer and, for sales
// and purchase slips, the products on their lines are marked for a recalculation
// from the first month. Runs on the calling thread's connection at the start of
// every ledger pass, before the pass selects its marked rows.
//
// A slip with a date that cannot be read is left as it is and sounds the alert, at
// every sweep, until someone corrects it. Each slip's header and marks are written
// together or not at all; the first failure ends the sweep and is returned.
class SlipDateRepair {
public:
    struct Counts {
        int repaired = 0;
        int unreadable = 0;
    };

    QUBRAresult calcDcheck();
    // What the last sweep did.
    const Counts& counts() const { return counts_; }

private:
    Counts counts_;
};
