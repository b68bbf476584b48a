#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

#include "ledger/LedgerMonth.h"
#include "ledger/LedgerSlices.h"
#include "lib/QUBRAresult.h"

class LedgerCodeSet;

// The accounts ledgers of many customers rebuilt from their first month by grouped
// statements: the rows come out as MotoKrebuild writes them one customer at a time
// (the same slip months, clean-up, per-billing tax, corrections, carried balances,
// tax codes and new rows), computed and written by the engine. Customers without
// ledger slips, or without a customer row, go through MotoKrebuild. Runs on the
// calling thread's connection: the reads first, each standing alone, then, at its
// turn, the writes, in one unit on the local file.
class MotoKsetRebuild {
public:
    explicit MotoKsetRebuild(LedgerStop stop = {}, LedgerTurn turn = {})
        : stop_(std::move(stop)), turn_(std::move(turn)) {}

    // Distinct codes; every month is summed afresh.
    [[nodiscard]] QUBRAresult calcMotoK(const QList<qint32>& codes);
    // The slips of each customer, as the slices of a rebuild share out the work; empty when
    // it could not be read.
    static QHash<qint32, qint64> rowsPerCode();

private:
    // The ledger rows from the set's tables of what was read; `single` one by one.
    // `fresh`: the rows were worked out before the turn, when no moved customer had a row.
    QUBRAresult write(LedgerCodeSet& set, const QList<LedgerItem>& single, bool fresh) const;
    LedgerStop stop_;
    LedgerTurn turn_;
};
