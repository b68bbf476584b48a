#pragma once

#include <QString>
#include <QVector>

#include <memory>

class MSTschema;
class MSTtableBase;

// The company tables the program declares, once: the schema set-up creates them in
// this order, the backup writes (and the restore accepts) the blocks of those with a
// backup position, the old-schema fixtures and the company generator build from it.
// The postal dictionary and the edition tables are not here; the statistics scratch
// table is, without a backup position.
struct MSTregisteredTable {
    const MSTschema* schema;
    // What the backup window shows while the block is written.
    QString statusName;
    // Position of the table's block in the backup file, from 0; -1 for a table not backed up.
    int backupPosition;
    // A table object that adds the default rows, for the tables that have them.
    std::unique_ptr<MSTtableBase> (*withDefaults)();
};

class MSTtableRegistry {
public:
    // In creation order: the version table first, the branches before the staff.
    static const QVector<MSTregisteredTable>& tables();
    // The tables of the backup file, in block order.
    static const QVector<const MSTregisteredTable*>& backupOrder();
    // The backed-up table of that exact name, or none.
    static const MSTregisteredTable* backedUp(const QString& table);
    // The SRY edition's process price tables, in the order of their own backup file;
    // none while they are off.
    static const QVector<MSTregisteredTable>& processPriceTables();
    static const MSTregisteredTable* processPriceTable(const QString& table);

    // Whether the company carries the process price tables: only then are they created,
    // given table objects and backed up to a file of their own. Off unless the edition's
    // hooks turn it on at start-up.
    static void setProcessPriceTablesOn(bool on);
    static bool processPriceTablesOn();
};

// Turns the process price tables on or off for the life of a scope, then back as they were.
class MSTprocessPriceTablesScope {
public:
    explicit MSTprocessPriceTablesScope(bool on) : was_(MSTtableRegistry::processPriceTablesOn()) {
        MSTtableRegistry::setProcessPriceTablesOn(on);
    }
    ~MSTprocessPriceTablesScope() { MSTtableRegistry::setProcessPriceTablesOn(was_); }
    MSTprocessPriceTablesScope(const MSTprocessPriceTablesScope&) = delete;
    MSTprocessPriceTablesScope& operator=(const MSTprocessPriceTablesScope&) = delete;

private:
    bool was_;
};
