#pragma once

#include <QList>
#include <QVector>
#include <QMap>
#include <QtGlobal>

#include <limits>

#include "ledger/LedgerMonth.h"
#include "ledger/LedgerSlice.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAresult.h"

// The stock ledger (TBLmotoP) of one product rebuilt per branch from its sales
// and purchase lines, on the calling thread's connection. Each step returns its
// first failure; the caller then puts the product's mark back.
class MotoPrebuild {
public:
    explicit MotoPrebuild(LedgerStop stop = {}) : stop_(std::move(stop)) {}

    // The largest quantity a month row holds either way: its figure columns are plain
    // integers, on the server 32 bits, which it would clamp a larger figure to.
    static constexpr qint64 kLargestFigure = std::numeric_limits<qint32>::max();

    // In and out are summed afresh from `fromYM` on; the stock always rolls from
    // the opening stock.
    QUBRAresult calcMotoP(qint32 prodU_CODE, qint32 fromYM);
    // Several products (distinct codes) in one unit, their lines, rows and opening stocks
    // read together: the products a pass holds.
    QUBRAresult calcMotoP(const QList<LedgerItem>& items);
    // A product without movement: one row of the current month per branch whose
    // opening stock is not 0.
    QUBRAresult calcMotoP01(qint32 prodU_CODE);

private:
    class Batch;
    QUBRAresult rebuildBatch(const QList<LedgerItem>& items);
    QUBRAresult rebuildOne(Batch& batch, const LedgerItem& item);
    // In and out per (branch, month).
    using InOut = QMap<std::pair<qint64, qint64>, std::pair<qint64, qint64>>;
    // The branches' months written from the movement months (ascending), the product's
    // rows as the clean-up left them and, when already summed, the quantities from the
    // first month to re-sum on.
    QUBRAresult calcMotoP02(Batch& batch, const LedgerItem& item, const QList<qint64>& months,
                            const LedgerSlice& rows, const InOut* summed);
    LedgerStop stop_;
};
