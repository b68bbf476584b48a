#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class MSTtableBase;

// Dirty marks that a reader makes on the side (opening a slip marks its products'
// ledgers). They never keep the reader waiting on, or failing because of, another
// writer (a ledger pass holding the table): each attempt is one conditional statement
// that does not wait for a lock; while the table is held elsewhere the marks are kept
// and tried again every so often, silently, for as long as the owner lives. A mark
// only ever moves earlier, so a retry after other writes is still right.
class MSTpendingMarks : public QObject {
    Q_OBJECT

public:
    // `table` must have the columns U_CODE and X_updateDate.
    MSTpendingMarks(std::unique_ptr<MSTtableBase> table, QObject* owner);
    ~MSTpendingMarks() override;

    // Lowers the marks of `codes` to the date (MSTdirtyMark's rules); true when they are
    // written now, false when they wait for the next attempt.
    bool lower(const QList<qint32>& codes, const QString& dateText);
    bool pending() const { return !waiting_.isEmpty(); }

    // Tests: the pause between attempts.
    static void setRetryMsForTesting(int ms);

private:
    bool attempt();

    std::unique_ptr<MSTtableBase> table_;
    QList<std::pair<QList<qint32>, QString>> waiting_;
    QTimer retry_;
};
