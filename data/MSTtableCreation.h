#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAresult.h"

class MSTschema;
class MSTtableBase;

// Makes the tables that are missing, with their default rows, so that a failure (a
// full disk) leaves no partial table. On the local file everything one creation makes
// is one transaction, table creation included. On the server CREATE TABLE commits by
// itself, so each table is made alone and its rows are then checked in a transaction
// of their own, under the table's lock: a failure leaves it without its default rows,
// which the next start adds, and two workstations starting at once add them once. The rows
// are read first without the lock, which is taken only where one lacks.
//
// The first failure ends the creation: later calls do nothing, and on the local file
// nothing of it stays. Failures are returned, not reported, so that the caller tells
// the user once.
class MSTtableCreation {
public:
    MSTtableCreation();
    MSTtableCreation(const MSTtableCreation&) = delete;
    MSTtableCreation& operator=(const MSTtableCreation&) = delete;

    // The table with its indexes, when it is missing.
    QUBRAresult create(const MSTschema& schema);
    QUBRAresult create(const QString& table, const QString& createStatement,
                       const QStringList& indexStatements = {});
    // The table as above, then its checkRows.
    QUBRAresult createWithDefaults(MSTtableBase& table, bool fillDefaults);

    // Ends the creation: on the local file commits it, or rolls it back after a failure.
    // Then the tables that were there already get the indexes they lack, silently (an
    // older layout lacks some of their columns until the migration has run).
    QUBRAresult commit();

    // The first failure so far.
    const QUBRAresult& result() const { return result_; }
    // The tables whose default rows were not checked, another workstation holding them locked
    // past a short wait (a unit it has not ended: a machine that died in a save holds it for as
    // long as the server keeps its session). The next start checks them.
    const QStringList& notChecked() const { return notChecked_; }

    // How long a start's read waits for a table another workstation holds locked, on the
    // server: a save's moment, not a unit left by a machine that died in it.
    static constexpr int kHeldReadSeconds = 1;

private:
    QUBRAresult keep(const QUBRAresult& r);
    bool exists(const QString& table, QUBRAresult& failure) const;

    QUBRAsilenceErrors quiet_;  // first: the transaction below ends while it is still in force
    const bool server_;
    std::optional<QUBRAtransaction> local_;
    QStringList present_;
    QStringList indexRepairs_;
    QStringList notChecked_;
    int heldReadSeconds_ = kHeldReadSeconds;
    QUBRAresult result_;
    bool ended_ = false;
};
