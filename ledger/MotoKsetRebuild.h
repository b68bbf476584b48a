#pragma once

#include <QList>
#include <QtGlobal>

#include "ledger/LedgerMonth.h"
#include "lib/QUBRAresult.h"

class LedgerCodeSet;

// The accounts ledgers of many customers rebuilt from their first month by grouped
// statements: the rows come out as MotoKrebuild writes them one customer at a time
// (the same slip months, clean-up, per-billing tax, corrections, carried balances,
// tax codes and new rows), computed and written by the engine. Customers without
// ledger slips, or without a customer row, go through MotoKrebuild. Runs on the
// calling thread's connection: the reads first, each standing alone, then the writes,
// in one unit on the local file.
class MotoKsetRebuild {
public:
    explicit MotoKsetRebuild(LedgerStop stop = {}) : stop_(std::move(stop)) {}

    // Distinct codes; every month is summed afresh.
    [[nodiscard]] QUBRAresult calcMotoK(const QList<qint32>& codes);

private:
    // The ledger rows from the set's tables of what was read; `single` one by one.
    QUBRAresult write(LedgerCodeSet& set, const QList<LedgerItem>& single) const;
    LedgerStop stop_;
};
