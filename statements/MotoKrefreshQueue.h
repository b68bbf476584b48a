#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QTimer;

// The refresh queue of an accounts ledger month list: counterparts whose ledger was
// rebuilt, and 0 for every row. A pass works through it on the user-interface thread
// in short steps, one refresh per step: an entry 0 anywhere stands for everything
// pending; otherwise up to `batch` counterparts from the front are refreshed
// together. Entries that arrive meanwhile are taken by the same pass. Stopping a
// pass keeps every entry not yet done; nothing is lost. A refresh that fails (its read
// did not come) puts its entries back and ends the pass; a new one tries them again after
// retryMs, or sooner when an entry arrives. The entries are the rows not yet read again.
class MotoKrefreshQueue : public QObject {
    Q_OBJECT

public:
    static constexpr int kBatch = 200;

    static inline int retryMs = 5000;  // tests shorten it

    // `refresh` re-reads the rows of the codes given (a code 0: every row); false when
    // they could not be read.
    explicit MotoKrefreshQueue(std::function<bool(const QList<qint32>&)> refresh, QObject* parent = nullptr);

    void append(qint32 custU_CODE);
    // Appends the entry 0 unless it is already there.
    void appendAll();
    // Starts a pass unless one runs; nothing when the queue is empty.
    void start();
    // Ends the running pass at its next step, and a retry waiting; the entries stay.
    void stop();
    bool running() const { return running_; }
    const QList<qint32>& entries() const { return entries_; }

signals:
    void passStarted();
    void passEnded();
    // A refresh failed: its entries are back in the queue, and the pass has ended.
    void refreshFailed();

private:
    void step();
    void end();

    std::function<bool(const QList<qint32>&)> refresh_;
    QTimer* retry_ = nullptr;
    QList<qint32> entries_;
    bool running_ = false;
    bool scheduled_ = false;
};
