#include "ledger/LedgerSlices.h"

#include <QThread>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstatementWatch.h"

struct LedgerTurnOrder {
    explicit LedgerTurnOrder(int count) : finished(size_t(count), false) {}
    // A slice is finished once it wrote, or returned without writing: the turn passes
    // on either way, so a slice that failed early holds up none after it.
    void finish(int position) {
        {
            std::lock_guard<std::mutex> held(lock);
            finished[size_t(position)] = true;
            while (size_t(next) < finished.size() && finished[size_t(next)]) ++next;
        }
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<bool> finished;
    int next = 0;
};

QUBRAresult LedgerTurn::write(const std::function<QUBRAresult()>& work) const {
    if (!order_) return work();
    {
        std::unique_lock<std::mutex> held(order_->lock);
        order_->changed.wait(held, [&] { return order_->next == position_; });
    }
    QUBRAresult done = work();
    order_->finish(position_);
    return done;
}

QUBRAresult LedgerSlices::run(const QList<qint32>& codes, const QHash<qint32, qint64>& rows, int least,
                              int most, const Rebuild& rebuild) {
    const int count = int(qBound(qsizetype(1), codes.size() / qMax(1, least), qsizetype(qMax(1, most))));
    if (count <= 1) return rebuild(codes, LedgerTurn());
    auto order = std::make_shared<LedgerTurnOrder>(count);
    std::vector<QUBRAresult> results(static_cast<size_t>(count));
    // Where each slice starts: the code at which the rows before it reach its share.
    QList<qsizetype> starts{0};
    qint64 total = 0;
    for (qint32 code : codes) total += 1 + rows.value(code);
    qint64 before = 0;
    for (qsizetype i = 0; i < codes.size() && starts.size() < count; ++i) {
        if (before * count >= total * starts.size() && i > starts.last()) starts << i;
        before += 1 + rows.value(codes[i]);
    }
    while (starts.size() < count) starts << codes.size();
    starts << codes.size();
    const auto slice = [&](int i) { return codes.mid(starts[i], starts[i + 1] - starts[i]); };
    std::vector<std::thread> others;
    const Qt::HANDLE owner = QThread::currentThreadId();
    for (int i = 1; i < count; ++i)
        others.emplace_back([&, i] {
            // Each thread reports through its result; its connection closes as it ends. A close
            // that waits for the rebuild gives up its statements as the caller's.
            {
                const QUBRAstatementWatch::WorkingFor helping(owner);
                QUBRAsilenceErrors quiet;
                results[size_t(i)] = rebuild(slice(i), LedgerTurn(order, i));
                order->finish(i);
            }
            QUBRAdbEndThreadConnection();
        });
    results[0] = rebuild(slice(0), LedgerTurn(order, 0));
    order->finish(0);
    for (std::thread& t : others) t.join();
    QUBRAresult done;
    for (const QUBRAresult& r : results) done &= r;
    return done;
}

std::future<QHash<qint32, qint64>> LedgerSlices::readAside(std::function<QHash<qint32, qint64>()> read) {
    const Qt::HANDLE owner = QThread::currentThreadId();
    return std::async(std::launch::async, [owner, read = std::move(read)] {
        const QUBRAstatementWatch::WorkingFor helping(owner);
        QUBRAsilenceErrors quiet;
        return read();
    });
}
