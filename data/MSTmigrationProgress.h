#pragma once

// What the schema migration tells the one who watches it: when it starts and
// ends, each step finished (of 78) and the rows of a data step. The default does
// nothing, so the migration also runs where no window can be shown.
class MSTmigrationProgress {
public:
    virtual ~MSTmigrationProgress() = default;

    virtual void begin() {}
    virtual void step(int number) { (void)number; }
    // done of total rows of the running data step; total 0 when no data step runs.
    virtual void rows(int done, int total) {
        (void)done;
        (void)total;
    }
    virtual void end() {}
};
