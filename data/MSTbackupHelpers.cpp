/*
 * Reads backup pieces on helper threads and copies them back in the order the caller asks. The
 * constructor has one thread lock the tables, opens the caller's view and the helpers' views under
 * that lock, and releases it once each helper has reported. After that queue() adds to the waiting
 * list, a helper writes the piece to a temporary file, and take() waits for it and copies it out.
 * One mutex and one condition variable serve all these hand-overs, so each waiter tests its own
 * condition.
 */
#include "data/MSTbackupHelpers.h"

#include <QTemporaryFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "data/MSTreadSnapshot.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtransaction.h"

namespace {
// The caller fills the range before queueing; the helper then sets file, result and fileFailed
// together with done under the mutex, so whoever has seen done may read them without it.
struct Piece {
    QString table;
    MSTbackupBlock::Layout layout;
    std::optional<qint64> after, upTo;
    int total = 0;
    int pageRows = 0;
    std::unique_ptr<QTemporaryFile> file;
    bool done = false;
    bool fileFailed = false;
    QUBRAresult result;
};
}  // namespace

struct MSTbackupHelpers::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // Owns the pieces. A piece keeps its address when the vector grows, which the raw pointers in
    // waiting rely on, and its index stays its number.
    std::vector<std::unique_ptr<Piece>> pieces;
    std::deque<Piece*> waiting;
    bool lockHeld = false, lockFailed = false, unlock = false, closing = false;
    int ready = 0, refused = 0;
    std::vector<std::thread> threads;
    // Called on the helper threads, so it must bear calls from several at once.
    std::function<bool()> stopRequested;
    std::atomic<bool> closed{false};
    std::optional<MSTreadSnapshot> view;  // the caller's

    // A piece still being read when the caller closes is not finished.
    bool stopped() { return closed || (stopRequested && stopRequested()); }
    // A second call finds no threads to join, so a failed start and the destructor may both call
    // it. Clearing the threads also makes active() false.
    void close() {
        {
            std::lock_guard lock(mutex);
            closing = true;
            closed = true;
        }
        changed.notify_all();
        for (std::thread& t : threads) t.join();
        threads.clear();
    }

    // A helper: its view, then pieces until the caller closes.
    void help() {
        QUBRAsilenceErrors quiet;  // the caller tells of a failed piece, once
        // Lives as long as the loop, so each piece of this helper is read from the one view taken
        // under the table lock.
        MSTreadSnapshot view;
        {
            std::lock_guard lock(mutex);
            ++(view.active() ? ready : refused);
        }
        changed.notify_all();
        if (!view.active()) return;
        for (;;) {
            Piece* piece = nullptr;
            {
                std::unique_lock lock(mutex);
                // Closing goes before waiting pieces: those still queued are never done, so take()
                // must not be waiting when the object is destroyed.
                changed.wait(lock, [&] { return closing || !waiting.empty(); });
                if (closing) return;
                piece = waiting.front();
                waiting.pop_front();
            }
            QUBRAresult result;
            bool fileFailed = false;
            auto file = std::make_unique<QTemporaryFile>();  // owner-only, removed with the piece
            if (!file->open()) {
                result = QUBRAresult::failure(piece->table, file->errorString());
                fileFailed = true;
            } else {
                QTextStream out(file.get());
                result = MSTbackupBlock::writeRows(
                    out, piece->table, piece->layout, piece->after, piece->upTo, piece->total, {},
                    [this] { return stopped(); }, piece->pageRows);
                // Text may still sit in the stream or the file buffer. Flushing both here makes a
                // full disk a failure of this piece instead of a file cut short.
                out.flush();
                if (result.ok() && (out.status() != QTextStream::Ok || !file->flush())) {
                    result = QUBRAresult::failure(piece->table, file->errorString());
                    fileFailed = true;
                }
            }
            {
                std::lock_guard lock(mutex);
                piece->file = std::move(file);
                piece->result = result;
                piece->fileFailed = fileFailed;
                piece->done = true;
            }
            changed.notify_all();
        }
    }
};

MSTbackupHelpers::MSTbackupHelpers(const QStringList& tables, int helpers,
                                   std::function<bool()> stopRequested)
    : shared_(std::make_shared<Shared>()) {
    if (QUBRAdbFLGrealSQL || helpers < 1 || tables.isEmpty()) return;
    Shared& s = *shared_;
    s.stopRequested = std::move(stopRequested);
    QStringList locks;
    // Tables A and B give "LOCK TABLES A READ,B READ". It has to be one statement, as a second
    // LOCK TABLES would release the first one's locks.
    for (const QString& t : tables) locks << t + QStringLiteral(" READ");
    const QString lockText = QStringLiteral("LOCK TABLES ") + locks.join(u',');
    // The lock is held on a connection of its own: on the caller's, starting its view
    // would let the lock go first.
    std::thread locker([&s, lockText] {
        QUBRAsilenceErrors quiet;
        // Ended by the server once idle as a unit's session is (its program dead, on any
        // account), and kept busy meanwhile while the helpers start.
        const bool held =
            QUBRA_SYS_DBsqlExecute(QStringLiteral("SET SESSION lock_wait_timeout=5, wait_timeout=%1")
                                       .arg(QUBRAtransaction::idleEndsSeconds))
                .ok() &&
            QUBRA_SYS_DBsqlExecute(lockText).ok();
        std::unique_lock lock(s.mutex);
        (held ? s.lockHeld : s.lockFailed) = true;
        s.changed.notify_all();
        if (!held) return;
        // False means the interval passed without unlock: a trivial statement then keeps the
        // session alive, with the mutex released so that helpers can report meanwhile.
        while (!s.changed.wait_for(lock, std::chrono::milliseconds(QUBRAtransaction::keepBusyEveryMs),
                                   [&] { return s.unlock; })) {
            lock.unlock();
            QUBRA_SYS_DBsqlExecute(QStringLiteral("do 0"))
                .ignore();  // a lost one is the backup's own failure
            lock.lock();
        }
        lock.unlock();
        QUBRA_SYS_DBsqlExecute(QStringLiteral("UNLOCK TABLES"))
            .ignore();  // the connection ends with the thread
    });
    {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.lockHeld || s.lockFailed; });
    }
    bool viewsTaken = false;
    if (s.lockHeld) {
        s.view.emplace();
        if (s.view->active()) {
            for (int i = 0; i < helpers; ++i) s.threads.emplace_back([&s] { s.help(); });
            std::unique_lock lock(s.mutex);
            // A view opened after the unlock could include a later write, so the lock stays until
            // all have reported. With 3 ready and 1 refused of 4, all are given up.
            s.changed.wait(lock, [&] { return s.ready + s.refused == helpers; });
            viewsTaken = s.refused == 0;
        }
    }
    {
        std::lock_guard lock(s.mutex);
        s.unlock = true;
    }
    s.changed.notify_all();
    locker.join();
    if (!viewsTaken) s.close();
}

MSTbackupHelpers::~MSTbackupHelpers() {
    shared_->close();
    // The caller's view ends on the caller's thread, after the helpers'.
    shared_->view.reset();
}

bool MSTbackupHelpers::active() const {
    return !shared_->threads.empty();
}

int MSTbackupHelpers::queue(const QString& table, const MSTbackupBlock::Layout& layout,
                            std::optional<qint64> after, std::optional<qint64> upTo, int total,
                            int pageRows) {
    Shared& s = *shared_;
    auto piece = std::make_unique<Piece>();
    piece->table = table;
    piece->layout = layout;
    piece->after = after;
    piece->upTo = upTo;
    piece->total = total;
    piece->pageRows = pageRows;
    std::lock_guard lock(s.mutex);
    s.waiting.push_back(piece.get());
    s.pieces.push_back(std::move(piece));
    s.changed.notify_all();
    return int(s.pieces.size()) - 1;
}

// A piece can be taken once: success removes its temporary file, which frees the disk while later
// pieces are still being written.
QUBRAresult MSTbackupHelpers::take(int index, QTextStream& out, bool& fileFailed) {
    fileFailed = false;
    Shared& s = *shared_;
    Piece* piece = nullptr;
    {
        std::unique_lock lock(s.mutex);
        piece = s.pieces.at(std::size_t(index)).get();
        s.changed.wait(lock, [&] { return piece->done; });
    }
    fileFailed = piece->fileFailed;
    if (piece->result.failed()) return piece->result;
    // From here a failure concerns the temporary file or `out`, so the flag is set ahead and taken
    // back only at the end.
    fileFailed = true;
    if (!piece->file->seek(0)) return QUBRAresult::failure(piece->table, piece->file->errorString());
    QIODevice* device = out.device();
    if (!device || out.encoding() != QStringConverter::Utf8) {
        out << QString::fromUtf8(piece->file->readAll());
    } else {
        // The pieces are UTF-8 like the file: copied as they are.
        out.flush();
        // The chunks bypass the stream, hence the flush before them: its buffered text would
        // otherwise land after the piece. At most 1 MiB is held at a time, so 2.5 MiB takes three
        // writes.
        while (!piece->file->atEnd()) {
            const QByteArray chunk = piece->file->read(1 << 20);
            if (chunk.isEmpty() || device->write(chunk) != chunk.size())
                return QUBRAresult::failure(piece->table, device->errorString());
        }
    }
    fileFailed = false;
    piece->file.reset();
    return {};
}
