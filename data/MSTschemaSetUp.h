#pragma once

#include <QString>
#include <QVector>

#include "data/MSTmigrationHost.h"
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
// Nothing here shows a window or ends the program: the start-up (startUp) and the
// version guard (versionCheck) say why the program must not go on, and their
// caller tells the user, closes the database and ends the program.
class MSTschemaSetUp {
public:
    static constexpr int kSchemaVersion = MSTversion::kSchemaVersion;

    // What the version guard found: the program goes on, or it must stop because
    // the data is newer (a newer program is out) or older than the program.
    struct [[nodiscard]] VersionCheck {
        // NotRead: the version could not be read (the server out of reach); nothing is known.
        enum class Outcome { GoOn, NewerProgramPublished, DataTooOld, NotRead };
        Outcome outcome = Outcome::GoOn;

        bool goOn() const { return outcome == Outcome::GoOn; }
        // The message for the user; empty when the program goes on.
        QString message() const;
    };

    struct [[nodiscard]] Result {
        bool ok = true;
        int step = 0;  // the step that failed; 0 for table creation or the gate
        QString statement;
        QString error;
        // Set when the start-up stopped at the version guard (no statement failed).
        VersionCheck::Outcome version = VersionCheck::Outcome::GoOn;
        // The message shown to the user for a failure.
        QString message() const;
        // What the start could not do (another workstation holding what it needed), to be
        // told to the user; the start goes on.
        QString notice;
    };

    // The whole start-up check of an opened database: the version table (a new
    // database gets version 78), versionCheck(true), the other tables as in
    // createTables(), then the migration and the closing steps as in checkTables().
    // The first failure stops it before anything further is made.
    static Result startUp(MSTmigrationHost* host = nullptr);

    // Compares the stored version with 78. A newer version, or (unless startUp) an
    // older one, stops the program. A missing version row counts as older.
    static VersionCheck versionCheck(bool startUp);

    // Table creation, migration when the stored version is below 78, and (when
    // they succeeded) the closing steps.
    Result checkTables();

    // The pieces of checkTables. createTables makes every missing table with its
    // indexes and gives the master tables their missing default rows
    // (MSTtableBase::insertMissingDefaultRows) so that a failure leaves no partial
    // table: on the local file all of it is one transaction, on the server each
    // table's rows are one after its creation (MSTtableCreation). A failure is the
    // result (step 0), told to no one here.
    Result createTables();
    Result migrate();
    // The repairs after the migration. None waits on a row another workstation holds
    // longer than a few seconds: what could not be done then is returned, to be told,
    // and the next start does it.
    static QString closingSteps();

    // versionSerial of the version row, -1 when there is no row U_CODE 1, kNotRead when the
    // read failed.
    static int storedVersion();
    static constexpr int kNotRead = -2;

    // The columns and indexes that the steps above `version` add, read from the
    // steps' own statements (older layouts are built without them).
    static QVector<MSTschemaChange> changesAfter(int version);

    // Watches the migration, chooses step 54's branch and takes its notice; with
    // none, nothing is shown and step 54 moves nothing when there is a choice.
    MSTmigrationHost* host = nullptr;
    // Seconds the server's migration lock is waited for.
    int lockWaitSeconds = 600;

private:
    // createTables, with the version guard after the version table when asked.
    Result makeTables(bool versionGate);
    Result runSteps();
};
