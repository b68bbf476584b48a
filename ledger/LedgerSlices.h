#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <future>
#include <memory>

#include "lib/QUBRAresult.h"

struct LedgerTurnOrder;

// A slice's turn at the writer. The slices of one rebuild read side by side but write
// one after the other in code order, so the new rows are numbered as a single rebuild
// numbers them and no slice waits on the file's one writer holding its unit open. A
// default turn is always free.
class LedgerTurn {
public:
    LedgerTurn() = default;
    LedgerTurn(std::shared_ptr<LedgerTurnOrder> order, int position)
        : order_(std::move(order)), position_(position) {}

    // Runs `write` once the slices before this one have written, then hands the turn on
    // (also when it fails).
    [[nodiscard]] QUBRAresult write(const std::function<QUBRAresult()>& work) const;

private:
    std::shared_ptr<LedgerTurnOrder> order_;
    int position_ = 0;
};

// A long list of codes rebuilt in slices side by side, each slice on a thread and
// connection of its own: the grouped reads of a large company take most of a rebuild
// and one connection works them on one processor.
namespace LedgerSlices {
using Rebuild = std::function<QUBRAresult(const QList<qint32>& slice, const LedgerTurn& turn)>;
// The codes, in their order, in at most `most` slices of at least `least` codes each,
// cut so that each holds about the same share of the codes' `rows` (what a code's
// rebuild reads); one slice runs on the calling thread. The first failure is the
// result; every slice runs to its end.
[[nodiscard]] QUBRAresult run(const QList<qint32>& codes, const QHash<qint32, qint64>& rows, int least,
                              int most, const Rebuild& rebuild);
// `read` on a thread and connection of its own beside the caller's work, as a part of it, as a
// slice is: a close that waits for the caller gives up its statement as the caller's. Its errors
// are the caller's to tell.
std::future<QHash<qint32, qint64>> readAside(std::function<QHash<qint32, qint64>()> read);
}  // namespace LedgerSlices
