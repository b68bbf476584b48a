#pragma once

#include <QString>
#include <QVector>

#include <functional>

#include "data/MSTmigrationProgress.h"
#include "data/MSTversion.h"

// A column or index that a migration step adds to an older database.
struct MSTschemaChange {
    int step = 0;
    QString table;
    QString name;
    bool index = false;
};

// Brings an opened company database to the schema this program uses (version
// 78): every table is created when missing, with the default rows of the master
// tables; an older database is migrated step by step; then the closing repairs run.
//
// The migration runs under one lock (a named lock on the server; each step in an
// immediate transaction on the local file) and reads the stored version again
// before every step, so two workstations starting together migrate once. Each
// step is one transaction with its version bump. A statement that adds a column
// or an index that is already there is passed over; any other failure stops the
// migration at that step with the version left at the last completed step.
//
// The start-up calls versionCheck(true) and then checkTables(); both end the
// program (QUBRAquit, after a message and closing the database) when it must not
// go on, so a caller that gets control back may go on.
class MSTschemaSetUp {
public:
    static constexpr int kSchemaVersion = MSTversion::kSchemaVersion;

    struct Result {
        bool ok = true;
        int step = 0;  // the step that failed; 0 for table creation or the gate
        QString statement;
        QString error;
        // The message shown to the user for a failure.
        QString message() const;
    };

    MSTschemaSetUp();

    // The whole start-up check of an opened database: the version table (a new
    // database gets version 78), versionCheck(true), then checkTables().
    static void startUp(MSTmigrationProgress* progress = nullptr);

    // Compares the stored version with 78: true when the program may go on. A
    // newer version, or (unless startUp) an older one, shows the message, closes
    // the database and ends the program. A missing version row counts as older.
    static bool versionCheck(bool startUp);

    // Table creation, migration when the stored version is below 78, and the
    // closing steps. A failure is shown and ends the program.
    void checkTables();

    // The pieces of checkTables, each reporting instead of ending the program.
    Result createTables();
    Result migrate();
    static void closingSteps();

    // versionSerial of the version row, or -1 when there is no row U_CODE 1.
    static int storedVersion();

    // The columns and indexes that the steps above `version` add, read from the
    // steps' own statements (older layouts are built without them).
    static QVector<MSTschemaChange> changesAfter(int version);

    // Watches the migration (the progress window); none by default.
    MSTmigrationProgress* progress = nullptr;
    // Step 54 with two or more branches: the chosen branch's U_CODE, or -1 to skip
    // the move. By default the branch picker asks the user.
    std::function<qint32()> chooseBranch;
    // Seconds the server's migration lock is waited for.
    int lockWaitSeconds = 600;

private:
    Result runSteps();
};
