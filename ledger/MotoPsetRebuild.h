#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

#include "ledger/LedgerMonth.h"
#include "ledger/LedgerSlices.h"
#include "lib/QUBRAresult.h"

class LedgerCodeSet;

// The stock ledgers of many products rebuilt from their first month by grouped
// statements: the rows come out as MotoPrebuild writes them one product at a time
// (the same months, clean-up, corrections, carried stock and new rows in the same
// order), computed and written by the engine. Runs on the calling thread's
// connection: the reads first, each standing alone, then, at its turn, the writes, in
// one unit on the local file.
class MotoPsetRebuild {
public:
    explicit MotoPsetRebuild(LedgerStop stop = {}, LedgerTurn turn = {})
        : stop_(std::move(stop)), turn_(std::move(turn)) {}

    // Distinct codes; every month is summed afresh.
    [[nodiscard]] QUBRAresult calcMotoP(const QList<qint32>& codes);
    // The lines of each product, as the slices of a rebuild share out the work; empty when
    // it could not be read.
    static QHash<qint32, qint64> rowsPerCode();

private:
    // The ledger rows from the set's tables of what was read; `fresh`: no product of the
    // set had a row and the rows were worked out before the turn.
    QUBRAresult write(LedgerCodeSet& set, bool fresh) const;
    LedgerStop stop_;
    LedgerTurn turn_;
};
