#pragma once

#include <QVector>
#include <QtGlobal>

// The months of one ledger (a counterpart's accounts, a product's stock at a branch)
// as the month-by-month windows show them: every calendar month from the first stored
// month up to the month before a limit, or up to the last stored month when that is
// later. Rows of a month already taken (duplicates), and rows whose month is missing
// or outside the calendar, are passed over, so the walk always ends.
namespace LedgerMonthWalk {

struct Slot {
    qint32 key;        // year * 100 + month
    qsizetype stored;  // index of the month's stored row; -1 for a month without one
};

qint32 nextMonth(qint32 key);
// The month after today's: where the walk ends at the latest.
qint32 limitMonth();
// `keys` are the stored rows' month keys in month order (0 for a missing month). The
// months oldest first; empty when no key is a valid month.
QVector<Slot> walk(const QVector<qint64>& keys, qint32 limitYM);

}  // namespace LedgerMonthWalk
