#pragma once

// The background ledger recalculation as the other windows reach it: a change
// that lowers the ledger marks (a deleted slip) asks the passes to catch up. The
// main window runs them and is registered on the application object.
class LedgerJobs {
public:
    virtual ~LedgerJobs() = default;

    // Starts the ledger passes that are not running; nothing while the start-up,
    // a backup or a restore holds them.
    virtual void THREADstart() = 0;
};
