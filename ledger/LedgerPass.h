#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <future>
#include <optional>

#include "ledger/LedgerMonth.h"
#include "lib/QUBRAresult.h"

class QUBRAjobContext;

// One pass of the background ledger recalculation over one queue table (TBLcust
// for the accounts ledger, TBLprod for the stock ledger), shared between
// workstations through the claim stamps. Runs on the calling thread's connection.
//
// A row is taken only by a claim statement that changed it (no one holds it, or
// the claim is older than five minutes); each held row is re-stamped, and released,
// only while it still carries this pass's stamp. While the row is held its mark
// stands in the taken form (LedgerMonth::takenMarkFor), which any save lowers; the
// unit that releases the row after its ledger is committed clears the mark only where
// it still holds that form. A pass that dies leaves the row claimed and marked, and
// the next pass takes it again once the claim is five minutes old, or at once after the
// program's next start on this workstation, and on the local file at the next pass of
// any program that runs on (LedgerClaimJournal): from the month of
// the taken form, or from the beginning when a save lowered the mark after the pass
// died. A rebuild that fails or is stopped puts the mark back. Times are the
// database server's.
class LedgerPass {
public:
    enum class Side { Accounts, Stock };
    // Test hooks at the race points: after the select, after the mark read, between months;
    // once the claims and taken marks are committed, and once the ledgers are written.
    enum class Point { Selected, MarkRead, BetweenMonths, Claimed, Rebuilt, Released };

    explicit LedgerPass(Side side);

    // Repairs the slip dates, then works through the marked rows in code order,
    // claiming up to `batch` at a time and rebuilding those together, until none is
    // left past the last one taken. Progress goes to the context when there is one. A
    // batch refused for a month's figures past what a row holds (LedgerPastRange) is
    // rebuilt ledger by ledger, so that only the ledgers that cannot be rebuilt stay
    // marked. The result is the first failure; when only refusals failed, their words
    // (each naming its ledger and month), one a line.
    QUBRAresult run(QUBRAjobContext* context = nullptr, int batch = 20);
    // One row rebuilt now on this thread, through the same claim, when it is marked:
    // for a window that needs its figures fresh. Held by another pass: waited for (up
    // to heldWaitMs, then a failure) and claimed when that pass left it marked.
    QUBRAresult runFor(qint32 code);
    // The message of runFor's failure for a row still held when the wait is over.
    static const QString kHeldElsewhere;
    int heldWaitMs = defaultHeldWaitMs;
    static inline int defaultHeldWaitMs = 20000;  // tests shorten it
    // A queue at least this long is claimed as one wide batch and rebuilt set-based.
    int wideFrom = 200;

    // ---- The protocol's steps ----
    struct Clock {
        QString now;        // the server's time
        QString reference;  // `backSeconds` earlier (five minutes: older claims count as free)
    };
    // The database server's clock; the local file's is this machine's.
    static std::optional<Clock> serverClock(int backSeconds = 300);
    // Marked rows that no one holds, with codes above `after`.
    QList<qint32> candidates(const QString& reference, int limit, qint32 after = 0) const;
    // True when this statement took the row.
    bool claim(qint32 code, const QString& stamp, const QString& reference) const;
    // Moves this pass's stamp `held` to `now`: true while the row is still this pass's.
    bool restamp(qint32 code, const QString& held, const QString& now) const;
    QUBRAresult release(qint32 code, const QString& held) const;
    // The rows of `codes` that still carry the stamp `held`, in one statement.
    QUBRAresult release(const QList<qint32>& codes, const QString& held) const;
    // Puts the mark of a row this pass holds under `stamp` in its taken form, where it
    // still holds what was read, reading again otherwise; the month key the rebuild
    // starts at (190001 for no mark). `deadClaim`: the row was taken from a pass whose
    // claim aged out, so a mark no longer in the taken form starts from the beginning.
    std::optional<qint32> takeMark(qint32 code, const QString& stamp, bool deadClaim = false) const;
    // Once the ledgers of `items` are committed: their marks cleared where they still
    // stand in the taken form and the rows let go, where `stamp` still holds them, in one unit.
    QUBRAresult settle(const QList<LedgerItem>& items, const QString& stamp) const;
    // Lowers the marks of `items` again so that a later pass starts at each one's month: a
    // conditional statement per month and few hundred codes, taking no table lock, so the other
    // side's pass putting back its own marks meanwhile waits for none of them. A mark lowered
    // elsewhere since the take stays where it is earlier.
    QUBRAresult putBack(const QList<LedgerItem>& items) const;
    QUBRAresult rebuild(qint32 code, qint32 monthKey) const;
    // Several held rows in one rebuild; `betweenCodes` runs before each after the first.
    QUBRAresult rebuild(const QList<LedgerItem>& items, std::function<void()> betweenCodes = {}) const;

    // Told, on the pass's thread, of each ledger rebuilt without a failure, once its mark is
    // cleared and committed.
    std::function<void(qint32 code)> rebuilt;
    // Told, on the pass's thread, of each ledger whose rebuild was refused (LedgerPastRange),
    // with the refusal's word, once its mark is back.
    std::function<void(qint32 code, const QString& word)> refused;
    // Tests: called at the race points, and told of each rebuild as it starts and ends.
    std::function<void(Point)> pause;
    std::function<void(qint32 code, qint32 monthKey, bool started)> rebuildLog;

private:
    QString table() const;
    QString claimText() const;
    // claim() for each code, the statement prepared once; the rows taken go to `held`.
    QUBRAresult claimEach(const QList<qint32>& codes, const QString& stamp, const QString& reference,
                          QList<qint32>& held) const;
    // Marked rows that no one holds past `after`, with whether a claim had aged out on each.
    QList<std::pair<qint32, bool>> candidateRows(const QString& reference, int limit, qint32 after) const;
    // The marks of the held rows taken as takeMark does, read together: each row with
    // its month key appended to `taken`. False on a failure.
    bool takeMarks(const QList<qint32>& codes, const QSet<qint32>& dead, const QString& stamp,
                   QList<LedgerItem>& taken) const;
    bool heldElsewhere(qint32 code, const QString& reference) const;
    // A long queue in one unit: the free marked rows of `codes` claimed and their marks
    // put in the taken form together (rows locked on the server between the read and the
    // write). False, with nothing held, on a failure.
    bool claimWide(const QList<qint32>& codes, const Clock& clock, QList<qint32>& held,
                   QList<LedgerItem>& taken) const;
    // The ledgers of a wide batch: set-based where every month is summed afresh, in
    // slices cut by `rows` (what each code reads) when there are enough codes.
    QUBRAresult rebuildWide(const QList<LedgerItem>& items, std::future<QHash<qint32, qint64>>& rows) const;
    // Whether a wide batch of `codes` codes may be cut into slices, and how many at most.
    static int slicesFor(qsizetype codes);
    // One ledger rebuilt by itself through runFor's claim, a row held by a pass elsewhere
    // left to it: a ledger of a batch refused for another one's figures.
    QUBRAresult rebuildAlone(qint32 code);
    Side side_;
    QUBRAjobContext* context_ = nullptr;
};
