#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>

#include <optional>

#include "data/MSTbackupBlock.h"
#include "data/MSTschema.h"
#include "lib/FLbaseSQL.h"
#include "lib/QUBRAresult.h"

// The operations every table class shares, driven by its schema: creation with
// indexes and default rows, insert and update stamped with the moment of writing,
// and the table's backup block. Writes return the library's result: on failure
// the library has reported it (after the rollback, inside a transaction) unless
// errors are silenced. Column lists, set clauses and conditions are SQL text that
// the caller builds from fixed names, with every value through QUBRAsq(); the *P
// forms take "?" placeholders and bound values instead.
class MSTtableBase : public FLbaseSQL {
public:
    const MSTschema& schema() const { return schema_; }

    // "insert into T(columns,DATEcreate,DATEmodify) values(values,now,now)"; a blank
    // list is a failure (nothing would be written).
    QUBRAresult insertData(const QString& columns, const QString& values);
    QUBRAresult insertDataP(const QString& columns, const QVariantList& values);
    // "update T set setClause,DATEmodify=now WHERE condition".
    QUBRAresult updateData(const QString& setClause, const QString& condition);
    // The same with placeholders: the values of the set clause, then those of the condition.
    QUBRAresult updateDataP(const QString& setClause, const QString& condition, const QVariantList& values);
    // The statement updateDataP runs: its values are those of the set clause, the stamp,
    // then those of the condition.
    QString updateText(const QString& setClause, const QString& condition) const;

    // Key and name of every row in key order, for a table with a name column.
    QUBRArecordSet namesInKeyOrder() const;
    // How many rows the table holds; 0 when they cannot be counted.
    qint64 rowCount() const;
    // Sets one declared column of the row U_CODE, with the row's modification stamp; a
    // column the table does not declare is refused without a statement.
    QUBRAresult updateColumn(qint32 U_CODE, const QString& column, const QVariant& value);
    // The stored truth of a flag column of one row; none when no single row has the key.
    std::optional<bool> flagOf(const QString& column, qint32 U_CODE) const;

    // Writes the table's block of the backup file (MSTbackupBlock). Call it outside any transaction.
    void backUp(QTextStream& stream, const MSTbackupProgress& progress = {}) const;

    // The moment of a write as the tables store it, by the stamps' clock (QUBRAstampNow):
    // "yyyy-MM-dd HH:mm:ss".
    static QString nowText();

    // Loads the table's rows and, with fillDefaults, adds the declared default rows it
    // lacks and has never held (insertMissingDefaultRows). Runs inside the caller's
    // transaction (MSTtableCreation); returns the first failure, unreported.
    virtual QUBRAresult checkRows(bool fillDefaults) = 0;
    // Loads the rows as checkRows(false) does and sets `lacking` when checkRows(true) would
    // add one: a plain read, which takes no table's lock.
    virtual QUBRAresult findLackingRows(bool& lacking) = 0;
    // The tables checkRows reads and writes: the server locks them while it adds rows.
    virtual QStringList checkedTables() const { return {schema_.table()}; }

protected:
    explicit MSTtableBase(const MSTschema& schema) : schema_(schema) {}

    // Creates the table and its indexes; an existing table or index fails silently (on the
    // server it is not made again).
    void createTable() const;

    // The usual check of a table with default rows: the table with its indexes when it
    // is missing, then checkRows, all or nothing (MSTtableCreation). A failure is
    // returned, not reported: the caller tells the user.
    QUBRAresult checkTableAndRows(bool fillDefaults);

    // The n-th default row (from 0) is the row with U_CODE n + 1: a new table numbers
    // its first rows so, and the creation writes each with that key, so a row keeps
    // being "that default row" whatever the user changed in it. An empty table gets
    // them all. A table with rows gets only those whose key it has never handed out
    // (above highestKeyEverUsed): its creation was cut short before them. A key at or
    // below it was written once and has since been deleted, by the user; it stays so.
    // `present` holds the keys of the table's rows.
    QUBRAresult insertMissingDefaultRows(const QSet<qint64>& present);
    // The positions (from 0) of the default rows insertMissingDefaultRows would insert.
    QUBRAresult missingDefaultRows(const QSet<qint64>& present, QList<qsizetype>& missing) const;
    QUBRAresult insertDefaultRow(qsizetype n);

    // The highest key the table has handed out so far, which the engine keeps across
    // deletions and never hands out again (the local file's sqlite_sequence, the
    // server's AUTO_INCREMENT); -1 when the engine keeps none for the table.
    QUBRAresult highestKeyEverUsed(qint64& key) const;

private:
    const MSTschema& schema_;
};
