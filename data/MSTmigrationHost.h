#pragma once

#include <QString>
#include <QtGlobal>

// The one the schema migration runs for: it is told when the migration starts and
// ends, each step finished (of 78) and the rows of a data step; it chooses the
// branch of step 54 and is given the notices meant for the user. The defaults show
// nothing and choose nothing, so the migration also runs where no window can be
// shown; the program's start-up passes its windows.
class MSTmigrationHost {
public:
    virtual ~MSTmigrationHost() = default;

    virtual void begin() {}
    virtual void step(int number) { (void)number; }
    // done of total rows of the running data step; total 0 when no data step runs.
    virtual void rows(int done, int total) {
        (void)done;
        (void)total;
    }
    virtual void end() {}

    // Step 54 with two or more branches: the U_CODE of the branch that is to keep
    // the products' opening stock, or -1 to move nothing.
    virtual qint32 chooseBranch() { return -1; }
    // A notice for the user; the migration goes on once it returns.
    virtual void notice(const QString& text) { (void)text; }
};
