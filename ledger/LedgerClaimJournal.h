#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "lib/QUBRAresult.h"

// This workstation's own account of the ledger claims its passes hold, kept in the
// settings folder for each company, so that the next start of the program takes back at
// once what a pass that died left claimed, instead of waiting five minutes for the claim
// to age out. A claim is known as this workstation's by its stamp and code together: the
// queue tables' columns stay as they are.
//
// Each run of the program writes a journal of its own, beside a lock file it holds while
// it lives; a journal whose lock is free belongs to a run that has ended. Its claims are
// taken back where the rows still carry the stamps written down (on the server once that
// run's connections have finished their last statements), so a claim another workstation
// took since keeps its holder. On the local file the journal is a file beside the data
// file that its run holds locked, so every other run, whatever its settings folder
// (another user of the computer, a data folder on a share), takes back at once what a run
// that died held, and never what a live one holds; and every claim is taken back when no
// other run has the file open (each run holds a lock beside the data file while it has
// the company open). Where the folder takes no lock, claims age out after five minutes.
// A row taken back stands as a claim that aged out: the next pass takes it at once, from
// its mark's month, or from the beginning where a save has replaced the mark's taken form.
//
// Writing the journal never fails a pass: a claim it could not write down ages out as before.
// Safe to call from every pass's thread.
class LedgerClaimJournal {
public:
    // Claims of the queue table `table` ("TBLcust", "TBLprod") taken under `stamp` on
    // this thread's connection.
    static void held(const QString& table, const QString& stamp, const QList<qint32>& codes);
    // This thread's server session is about to claim rows (which it reads locked until its unit
    // ends): written down first, so that the next start ends it should this run end meanwhile
    // and the server keep the session.
    static void claiming();
    // Claims let go, or given back with their unit's rollback.
    static void letGo(const QString& table, const QString& stamp, const QList<qint32>& codes);

    // At start-up, once the company is open and before any pass runs: what earlier runs
    // that have ended left claimed is taken back. On the server it waits up to `waitMs`
    // for an ended run's statements to finish; a run still busy then is left to the next
    // start (its claims age out meanwhile). Done with the number of rows taken back as its
    // key, or a failure.
    static QUBRAresult takeBackLeftClaims(int waitMs = 30000);
    // At start-up, once the company is open and before anything reads or writes its tables:
    // the server sessions that earlier runs that have ended left on the server (the line cut
    // under them) are ended, and the rows they hold locked let go.
    static void endLeftSessions();
    // On the local file, at each pass and whenever a row is found held: what the runs of
    // the program that have ended since (from whatever settings folder) left claimed is
    // taken back now, never what a live run holds. Done with the rows taken back as its
    // key (none on the server, whose claims age out), or a failure.
    static QUBRAresult takeBackEndedRuns();
    // The company is closed and this run's passes have stopped: the other runs no longer
    // count it as having the local file open.
    static void companyClosed();
    // The program ends however it ends (a restore, a fatal stop): the run files that hold
    // no claim go; one that still holds a claim stays locked to the process's end, and the
    // next run to look takes that claim back.
    static void programEnding();
    // The folder of the settings folder that holds this workstation's journals of the company
    // open on the calling thread's connection.
    static QString settingsFolderOfCompany();
    // The stamp a claim taken back holds: older than any live claim, yet not free.
    static const QString kTakenBack;
};
