#pragma once

#include <QList>
#include <QObject>

#include <functional>

// The refresh queue of an accounts ledger month list: counterparts whose ledger was
// rebuilt, and 0 for every row. A pass works through it on the user-interface thread
// in short steps, one refresh per step: an entry 0 anywhere stands for everything
// pending; otherwise up to `batch` counterparts from the front are refreshed
// together. Entries that arrive meanwhile are taken by the same pass. Stopping a
// pass keeps every entry not yet done; nothing is lost.
class MotoKrefreshQueue : public QObject {
    Q_OBJECT

public:
    static constexpr int kBatch = 200;

    // `refresh` re-reads the rows of the codes given (a code 0: every row).
    explicit MotoKrefreshQueue(std::function<void(const QList<qint32>&)> refresh, QObject* parent = nullptr);

    void append(qint32 custU_CODE);
    // Appends the entry 0 unless it is already there.
    void appendAll();
    // Starts a pass unless one runs; nothing when the queue is empty.
    void start();
    // Ends the running pass at its next step; the entries stay.
    void stop();
    bool running() const { return running_; }
    const QList<qint32>& entries() const { return entries_; }

signals:
    void passStarted();
    void passEnded();

private:
    void step();
    void end();

    std::function<void(const QList<qint32>&)> refresh_;
    QList<qint32> entries_;
    bool running_ = false;
    bool scheduled_ = false;
};
