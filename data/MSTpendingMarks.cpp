/*
 * Keeps requests to lower ledger marks in a queue and retries them by timer until they are
 * written, oldest first.
 */
#include "data/MSTpendingMarks.h"

#include <atomic>

#include "data/MSTdirtyMark.h"
#include "data/MSTtableBase.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAnoLockWait.h"

namespace {
std::atomic<int> retryMs{2000};
}  // namespace

MSTpendingMarks::MSTpendingMarks(std::unique_ptr<MSTtableBase> table, QObject* owner)
    : QObject(owner), table_(std::move(table)) {
    // One timeout makes one attempt; attempt starts the timer again only while requests remain.
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { attempt(); });
}

MSTpendingMarks::~MSTpendingMarks() = default;

void MSTpendingMarks::setRetryMsForTesting(int ms) {
    retryMs = ms;
}

bool MSTpendingMarks::lower(const QList<qint32>& codes, const QString& dateText) {
    waiting_.append({codes, dateText});
    return attempt();
}

bool MSTpendingMarks::attempt() {
    {
        // Nobody is told: a mark that cannot be written now is tried again, not lost.
        QUBRAsilenceErrors quiet;
        QUBRAnoLockWait noWait;
        // Inside a transaction nothing is written, so the request waits for the timer.
        while (!waiting_.isEmpty() && QUBRAdbIsOpen() && !QUBRAinTransaction()) {
            const auto& [codes, date] = waiting_.first();
            if (MSTdirtyMark::lowerWithin(*table_, codes, date).failed()) break;
            // Removed only after success: codes and date refer into this entry, and a failed one
            // stays first.
            waiting_.removeFirst();
        }
    }
    if (waiting_.isEmpty()) return true;
    retry_.start(retryMs.load());
    return false;
}
