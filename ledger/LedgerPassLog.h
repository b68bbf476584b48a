#pragma once

#include <QSet>
#include <QString>

// What the background passes of one side leave in the log: a failure once for each cause,
// however many passes meet it (a ledger that cannot be rebuilt fails every pass the same
// way), until a pass of the side ends well and its causes are gone. Each line of a
// failure's message is a cause of its own (a pass tells of each ledger it could not rebuild).
class LedgerPassLog {
public:
    // The end of a pass; true when a line of `message` was written to the log.
    bool finished(bool ok, const QString& message);

private:
    QSet<QString> written_;
};
