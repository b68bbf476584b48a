#pragma once

// Holds one consistent view of the database for the selects made on this thread
// while it lives, so that a row count and the pages read after it see the same
// rows even while other workstations write. It only reads and ends with a commit
// of nothing. A guard opened while another lives on the same thread does nothing,
// so a backup writer can hold one view over all its blocks. It must not be opened
// inside a write transaction: on the server a new transaction would end that one.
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
