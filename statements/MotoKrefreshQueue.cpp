#include "statements/MotoKrefreshQueue.h"

#include <QSet>
#include <QTimer>

MotoKrefreshQueue::MotoKrefreshQueue(std::function<bool(const QList<qint32>&)> refresh, QObject* parent)
    : QObject(parent), refresh_(std::move(refresh)) {
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &MotoKrefreshQueue::start);
}

void MotoKrefreshQueue::append(qint32 custU_CODE) {
    entries_.append(custU_CODE < 1 ? 0 : custU_CODE);
}

void MotoKrefreshQueue::appendAll() {
    if (!entries_.contains(0)) entries_.append(0);
}

void MotoKrefreshQueue::start() {
    if (running_ || entries_.isEmpty()) return;
    retry_->stop();
    running_ = true;
    emit passStarted();
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, &MotoKrefreshQueue::step);
    }
}

void MotoKrefreshQueue::stop() {
    retry_->stop();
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
    // Out of the queue while they are read, so that the rows read count as read; back at
    // its front when the read failed or the pass was stopped inside it.
    const QList<qint32> taking = entries_.first(taken);
    entries_.remove(0, taken);
    const bool ok = refresh_(codes);
    if (!ok || !running_) entries_ = taking + entries_;
    if (!ok) {
        if (running_) end();
        retry_->start(retryMs);
        emit refreshFailed();
        return;
    }
    if (!running_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &MotoKrefreshQueue::step);
}
