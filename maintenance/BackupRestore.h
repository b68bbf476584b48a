#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRAresult.h"

class QUBRAjobContext;
struct MSTregisteredTable;

// Puts a backup file back in place of the tables it holds. The whole file is read
// and checked first (version, table names against the registry, column names
// against each table's declared columns, row counts, every value a well-formed
// literal), and nothing is touched unless all of it is sound. The tables are then
// replaced as one unit, every value bound: on the local file in one transaction; on
// the server into staging tables renamed into place in one statement once every
// block has loaded. A failure or a stop leaves the old data as it was.
class BackupRestore {
public:
    struct Section {
        const MSTregisteredTable* table = nullptr;
        QStringList columns;    // as the file names them
        QVector<int> declared;  // their positions among the table's declared columns
        qint64 rows = 0;
    };
    struct Plan {
        // The SRY edition's process price file: no version line, no column lines,
        // its own five tables, a block that comes twice replaces the first.
        bool processPrices = false;
        int version = 0;
        QVector<Section> sections;
        qint64 rows = 0;
    };

    // The oldest file layout still read.
    static constexpr int kOldestVersion = 51;

    // Reads and checks the whole file (of the kind `plan` says). A failure's message is for the user.
    static QUBRAresult check(const QString& path, Plan& plan, QUBRAjobContext* context = nullptr);
    // Replaces the tables of a checked file. A failure's message is for the user.
    static QUBRAresult load(const QString& path, const Plan& plan, QUBRAjobContext* context = nullptr);
    // On the server, removes what a restore that was cut off (a killed program, a lost
    // connection) left: its staging and replaced tables, unless a restore is running.
    static void removeLeftovers();
    // Both, as the restore window runs them.
    static QUBRAresult run(const QString& path, QUBRAjobContext* context = nullptr,
                           bool processPrices = false);
};
