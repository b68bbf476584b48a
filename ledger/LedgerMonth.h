#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

#include "lib/QUBRAresult.h"

// Month keys (year * 100 + month) and the half-open window of a month, as the
// ledger rebuilds compare slip dates with them.
namespace LedgerMonth {
// "2025-12-01 00:00:00" for 202512.
QString firstDay(qint32 key);
// "2026-01-01 00:00:00" for 202512.
QString nextFirstDay(qint32 key);
// The statement text giving the key of a date-time column, as a grouped statement sums by it.
QString keySql(const QString& column);
// The key of a date-time text; 190001 for none.
qint32 keyOf(const QString& dateTime);
// The date a mark is put back to so that a rebuild starts again at `key`: its first
// day, or the from-the-beginning mark for the keys before any real month.
QString markFor(qint32 key);
// While a pass holds a row, its mark stands 7,000 years on from the month the rebuild
// started at ("9026-03-01 00:00:00" for 202603, "8902-01-01 00:00:00" from the
// beginning): later than any slip, so every save lowers it and the pass can tell, and
// still the month to start again from when the pass dies before its rows are committed.
QString takenMarkFor(qint32 key);
// Whether a mark is in that form (or a date past the year 8900, read as one).
bool isTakenMark(const QString& mark);
// The month key a mark asks to be rebuilt from, in either form; 190001 for none.
qint32 markKeyOf(const QString& mark);
}  // namespace LedgerMonth

// One ledger to rebuild: a customer's or product's code and the first month whose
// movements are summed afresh.
struct LedgerItem {
    qint32 code;
    qint32 fromYM;
};

// How a rebuild is asked to stop early; the stop is a failure, so the caller puts the
// mark back. The test hook pauses between months to widen the race windows.
struct LedgerStop {
    std::function<bool()> requested;
    std::function<void()> betweenMonths;
    // Called before each ledger of a batch after the first: a pass keeps its claims fresh there.
    std::function<void()> betweenCodes;
    QUBRAresult check() const;
    // The stop as a failure once it is requested, for work that has no months to pause between.
    QUBRAresult requestedStop() const;
    // A whole rebuild: on the local file one unit, so its rows are written in one
    // commit instead of one each. On the server each statement stands alone: a unit
    // would hold gap locks on the slip and ledger indexes for the whole rebuild and
    // stall the other workstations' saves and rebuilds; a failure there puts the
    // mark back all the same.
    static QUBRAresult asUnit(const std::function<QUBRAresult()>& rebuild);
};
