#pragma once

#include <QList>
#include <QString>

#include "lib/QUBRAresult.h"

class MSTtableBase;

// The dirty mark of a partner's or product's ledger: X_updateDate holds the
// earliest date from which the ledger months must be rebuilt; a value before
// 1901, or none, means nothing is pending. The table must have the columns
// U_CODE and X_updateDate. Call these outside any transaction or table lock of
// your own: a table lock on the server replaces the locks a connection holds.
class MSTdirtyMark {
public:
    // Lowers the mark of row `code` to the given date (at 00:00:00); a later or
    // equal date changes nothing. A blank or invalid date text, a time of day alone
    // and a date before 1901 (a missing date read as the no-date value, a mistyped
    // year) do nothing: only clear() removes a mark. A time of day after the date is
    // disregarded. The read and the write are one step under the table's write lock.
    static QUBRAresult lower(MSTtableBase& table, qint32 code, const QString& dateText);

    // Lowers the marks of the rows `codes` to the given date in one conditional
    // statement per few hundred codes, for a caller that already holds the table in
    // its own transaction (a slip save), or alone, each statement whole by itself
    // (MSTpendingMarks). The same rules as lower(); codes below 1 are skipped.
    static QUBRAresult lowerWithin(MSTtableBase& table, const QList<qint32>& codes, const QString& dateText);

    // Clears the mark of row `code` only while it still holds `markRead` (the
    // 19-character text the caller read): one conditional statement, so a mark that
    // another workstation lowered since is kept for the next pass.
    static QUBRAresult clear(MSTtableBase& table, qint32 code, const QString& markRead);

    // The date part of a date text: a trailing time of day after a space dropped.
    static QString datePart(const QString& dateText);

    static const QString kNoMark;
};
