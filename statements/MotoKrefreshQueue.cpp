#include "statements/MotoKrefreshQueue.h"

#include <QSet>
#include <QTimer>

MotoKrefreshQueue::MotoKrefreshQueue(std::function<void(const QList<qint32>&)> refresh, QObject* parent)
    : QObject(parent), refresh_(std::move(refresh)) {}

void MotoKrefreshQueue::append(qint32 custU_CODE) {
    entries_.append(custU_CODE < 1 ? 0 : custU_CODE);
}

void MotoKrefreshQueue::appendAll() {
    if (!entries_.contains(0)) entries_.append(0);
}

void MotoKrefreshQueue::start() {
    if (running_ || entries_.isEmpty()) return;
    running_ = true;
    emit passStarted();
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, &MotoKrefreshQueue::step);
    }
}

void MotoKrefreshQueue::stop() {
    if (running_) end();
}

void MotoKrefreshQueue::end() {
    running_ = false;
    emit passEnded();
}

void MotoKrefreshQueue::step() {
    scheduled_ = false;
    if (!running_) return;
    if (entries_.isEmpty()) {
        end();
        return;
    }
    QList<qint32> codes;
    qsizetype taken = 0;
    if (entries_.contains(0)) {
        // One refresh of every row stands for all that is pending.
        codes = {0};
        taken = entries_.size();
    } else {
        QSet<qint32> seen;
        while (taken < entries_.size() && codes.size() < kBatch) {
            const qint32 code = entries_[taken++];
            if (!seen.contains(code)) {
                seen.insert(code);
                codes.append(code);
            }
        }
    }
    refresh_(codes);
    // Removed only once done, so a pass stopped inside the refresh keeps them.
    if (running_) entries_.remove(0, taken);
    if (!running_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &MotoKrefreshQueue::step);
}
