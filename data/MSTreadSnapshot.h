#pragma once

// Holds one consistent view of the database for the selects made while it lives,
// so that a row count and the pages read after it see the same rows even while
// other workstations write. It only reads; it ends with a commit of nothing.
// It must not be opened inside a transaction: on the server a new transaction
// would end the open one (a transaction of the caller on the local file simply
// stays the view, and this guard then does nothing).
class MSTreadSnapshot {
public:
    MSTreadSnapshot();
    ~MSTreadSnapshot();
    MSTreadSnapshot(const MSTreadSnapshot&) = delete;
    MSTreadSnapshot& operator=(const MSTreadSnapshot&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
};
