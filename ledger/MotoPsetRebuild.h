#pragma once

#include <QList>
#include <QtGlobal>

#include "ledger/LedgerMonth.h"
#include "lib/QUBRAresult.h"

class LedgerCodeSet;

// The stock ledgers of many products rebuilt from their first month by grouped
// statements: the rows come out as MotoPrebuild writes them one product at a time
// (the same months, clean-up, corrections, carried stock and new rows in the same
// order), computed and written by the engine. Runs on the calling thread's
// connection: the reads first, each standing alone, then the writes, in one unit on
// the local file.
class MotoPsetRebuild {
public:
    explicit MotoPsetRebuild(LedgerStop stop = {}) : stop_(std::move(stop)) {}

    // Distinct codes; every month is summed afresh.
    [[nodiscard]] QUBRAresult calcMotoP(const QList<qint32>& codes);

private:
    // The ledger rows from the set's tables of what was read.
    QUBRAresult write(LedgerCodeSet& set) const;
    LedgerStop stop_;
};
