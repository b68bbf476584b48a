#pragma once

#include <QList>

#include "ledger/LedgerPass.h"
#include "lib/QUBRAjobRunner.h"

class LedgerNotices;

// The background ledger recalculation as this workstation runs it: one pass for each side, each
// telling the open windows through `notices` what it has rebuilt and what it was refused (a
// ledger past what a row holds), so that each window says it once and clears its line once
// the ledger is mended and rebuilt.
class LedgerPassJobs {
public:
    // Every side a pass runs for, in the order the passes start.
    static const QList<LedgerPass::Side>& sides();
    // One pass of `side` on a job runner's thread.
    static QUBRAjobRunner::Work work(LedgerPass::Side side, LedgerNotices* notices);
};
