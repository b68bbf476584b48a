#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <span>

#include "data/MSTcolumn.h"

// An index of a table. Index names are global in the local file, so an index whose
// name another table's index already uses there carries a name of its own for it.
struct MSTindexDef {
    const char* name;
    const char* columns;  // the column list between the parentheses
    const char* localFileName = nullptr;
};

// A default row as the table's creation inserts it: column list and SQL literals.
struct MSTdefaultRow {
    const char* columns;
    const char* values;
};

// A value of the backup block: the column name as the block writes it (any letter
// case of a declared column) and, for a Double column, its number of decimals and
// whether a value between 0 and 1 drops the 0 before the point (".50").
struct MSTbackupColumn {
    const char* name;
    int decimals = -1;
    bool noLeadingZero = false;
};

// Everything a table class knows about its table, taken from its one declaration:
// the columns in creation order with their types and kinds, the indexes, the
// default rows and the columns of its backup block. The creation statements come
// from here, so a test can build an older layout by leaving columns out.
class MSTschema {
public:
    struct Column {
        QString name;
        QString type;
        MSTkind kind;
    };
    struct Index {
        QString name;
        QString columns;
        QString localFileName;
    };
    struct DefaultRow {
        QString columns;
        QString values;
    };
    struct BackupColumn {
        QString name;
        MSTkind kind;
        int decimals;
        bool noLeadingZero = false;
    };

    template <class Rec, std::size_t N>
    MSTschema(const char* table, const MSTcolumn<Rec> (&columns)[N], std::span<const MSTindexDef> indexes,
              std::span<const MSTdefaultRow> defaults, std::span<const MSTbackupColumn> backup)
        : table_(QString::fromLatin1(table)) {
        for (const MSTcolumn<Rec>& c : columns)
            columns_.append({QString::fromLatin1(c.name), QString::fromLatin1(c.type), c.kind()});
        for (const MSTindexDef& i : indexes)
            indexes_.append({QString::fromLatin1(i.name), QString::fromLatin1(i.columns),
                             i.localFileName ? QString::fromLatin1(i.localFileName) : QString()});
        for (const MSTdefaultRow& d : defaults)
            defaults_.append({QString::fromUtf8(d.columns), QString::fromUtf8(d.values)});
        for (const MSTbackupColumn& b : backup)
            addBackupColumn(QString::fromLatin1(b.name), b.decimals, b.noLeadingZero);
    }

    const QString& table() const { return table_; }
    const QVector<Column>& columns() const { return columns_; }
    const QVector<Index>& indexes() const { return indexes_; }
    const QVector<DefaultRow>& defaultRows() const { return defaults_; }
    const QVector<BackupColumn>& backupColumns() const { return backup_; }

    // Position of the column whose name matches (any letter case), or -1.
    int columnIndex(const QString& name) const;

    // "CREATE TABLE T(col type,...)" in creation order, without the named columns.
    QString createStatement(const QStringList& omitColumns = {}) const;
    // One "create index" statement per index, without the named indexes.
    QStringList indexStatements(bool localFile, const QStringList& omitIndexes = {}) const;

private:
    void addBackupColumn(const QString& name, int decimals, bool noLeadingZero);

    QString table_;
    QVector<Column> columns_;
    QVector<Index> indexes_;
    QVector<DefaultRow> defaults_;
    QVector<BackupColumn> backup_;
};
