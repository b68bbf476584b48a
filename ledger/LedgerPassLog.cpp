/*
 * Remembers the causes already logged so that repeats stay silent until a successful pass empties
 * the set.
 */
#include "ledger/LedgerPassLog.h"

#include <QStringList>
#include <QtGlobal>

bool LedgerPassLog::finished(bool ok, const QString& message) {
    if (ok) {
        written_.clear();
        return false;
    }
    bool wrote = false;
    for (const QString& cause : message.split(u'\n', Qt::SkipEmptyParts)) {
        // This also drops a line repeated within one message.
        if (written_.contains(cause)) continue;
        written_.insert(cause);
        qWarning("ledger pass: %s", qPrintable(cause));
        wrote = true;
    }
    return wrote;
}
