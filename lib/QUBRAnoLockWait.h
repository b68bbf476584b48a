#pragma once

#include <QStringList>

// While it lives, a statement on this thread that needs a lock another connection holds
// fails at once instead of waiting for it (the local file's busy wait, the server's row
// and table lock waits). For side work that can be done later rather than keep a window
// waiting on a long writer; the connection's own waits are restored afterwards.
// With `seconds`, the wait is bounded to that instead.
class QUBRAnoLockWait {
public:
    explicit QUBRAnoLockWait(int seconds = 0);
    ~QUBRAnoLockWait();
    QUBRAnoLockWait(const QUBRAnoLockWait&) = delete;
    QUBRAnoLockWait& operator=(const QUBRAnoLockWait&) = delete;

    // The last failure on this thread was a lock on the server waited for past such a bound
    // (another connection holds it), not a fault. A select that meets it is not tried again.
    static bool lastFailureWasTheBound();

private:
    QStringList restore_;
    bool serverBound_ = false;
};
