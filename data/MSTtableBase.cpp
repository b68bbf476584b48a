/*
 * Builds and runs the SQL that the table classes share, taking table name, columns and default
 * rows from the schema. Inserts and updates add the time stamps themselves, so callers never list
 * them. The check goes from checkTableAndRows() through MSTtableCreation back into the table's own
 * checkRows(), whose usual form compares the keys present with the engine's key counter to choose
 * the default rows to insert. QUBRAdbFLGrealSQL is true for the local SQLite file and false for
 * the server, and creation and counter reading branch on it.
 */
#include "data/MSTtableBase.h"

#include <algorithm>

#include "data/MSTcolumn.h"
#include "data/MSTtableCreation.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAsqlText.h"
#include "lib/QUBRAstampClock.h"
#include "lib/QUBRAtext.h"

QString MSTpastRangeWord() {
    // The limit in the text is formatted from kLargestWhole, so the message follows that constant.
    return QStringLiteral("数字が桁あふれのため保存できません（%1 まで）。")
        .arg(
            QUBRAformat::number(QUBRAcurrency::fromWhole(QUBRAcurrency::kLargestWhole), QUBRAformat::kWhole));
}

QString MSTtableBase::nowText() {
    return QUBRAstampText();
}

static QUBRAresult blankList(const QString& table) {
    return QUBRAresult::failure(QStringLiteral("insert into ") + table,
                                QStringLiteral("no columns or values"));
}

QUBRAresult MSTtableBase::insertData(const QString& columns, const QString& values) {
    if (QUBRAtrimAll(columns).isEmpty() || QUBRAtrimAll(values).isEmpty()) return blankList(schema_.table());
    // Taken once, so that a new row's DATEcreate and DATEmodify are equal even when the second
    // changes meanwhile.
    const QString now = QUBRAsq(nowText());
    return QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into ") + schema_.table() + u'(' + columns +
                                  QStringLiteral(",DATEcreate,DATEmodify) values(") + values + u',' + now +
                                  u',' + now + QStringLiteral(");"));
}

QUBRAresult MSTtableBase::insertDataP(const QString& columns, const QVariantList& values) {
    if (QUBRAtrimAll(columns).isEmpty() || values.isEmpty()) return blankList(schema_.table());
    QStringList marks;
    // Two marks more than values, for the stamps: two values give "?,?,?,?". The columns must name
    // exactly as many fields as there are values.
    for (qsizetype i = 0; i < values.size() + 2; ++i) marks << QStringLiteral("?");
    const QString now = nowText();
    return QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into ") + schema_.table() + u'(' + columns +
                                       QStringLiteral(",DATEcreate,DATEmodify) values(") + marks.join(u',') +
                                       QStringLiteral(");"),
                                   QVariantList(values) << now << now);
}

QUBRAresult MSTtableBase::updateData(const QString& setClause, const QString& condition) {
    // An empty condition leaves "WHERE ;", which the engine rejects, so it can't update the whole
    // table by accident.
    return QUBRA_SYS_DBsqlExecute(QStringLiteral("update ") + schema_.table() + QStringLiteral(" set ") +
                                  setClause + QStringLiteral(",DATEmodify=") + QUBRAsq(nowText()) +
                                  QStringLiteral(" WHERE ") + condition + u';');
}

QString MSTtableBase::updateText(const QString& setClause, const QString& condition) const {
    return QStringLiteral("update ") + schema_.table() + QStringLiteral(" set ") + setClause +
           QStringLiteral(",DATEmodify=? WHERE ") + condition + u';';
}

QUBRAresult MSTtableBase::updateDataP(const QString& setClause, const QString& condition,
                                      const QVariantList& values) {
    // The stamp goes after the set clause's own values, as in updateData, so it is the one that counts.
    const qsizetype setValues = QUBRAsqlText(setClause).code().count(u'?');
    // Placeholders are filled by position, so the stamp has to sit between the two groups. For
    // "a=?,b=?" with condition "U_CODE=?" and values 5, 6, 9, setValues is 2 and the bound list
    // becomes 5, 6, now, 9.
    QVariantList bound = values.mid(0, setValues);
    bound << nowText() << values.mid(setValues);
    return QUBRA_SYS_DBsqlExecuteP(updateText(setClause, condition), bound);
}

void MSTtableBase::backUp(QTextStream& stream, const MSTbackupProgress& progress) const {
    // The block's text is what its callers compare; a short block shows there.
    MSTbackupBlock::write(stream, schema_, progress).ignore();
}

void MSTtableBase::createTable() const {
    // The table and its indexes may exist already; that failure is the expected one.
    QUBRAsilenceErrors quiet;
    if (!QUBRAdbFLGrealSQL) {
        // On the server a creation of what exists waits behind any workstation that holds the
        // table locked: only what the catalogue lacks is made. One not made fails its first
        // use, which is told there; a missing index only slows reads, and the next start makes it.
        MSTtableCreation creation;
        // For a table that exists, create() only notes its index statements; commit() then makes
        // those the catalogue lacks, so it is needed even when no table was made.
        creation.create(schema_).ignore();
        creation.commit().ignore();
        return;
    }
    // The table goes first, as its indexes can't be made without it.
    QUBRA_SYS_DBsqlExecute(schema_.createStatement()).ignore();
    for (const QString& index : schema_.indexStatements(QUBRAdbFLGrealSQL))
        QUBRA_SYS_DBsqlExecute(index).ignore();
}

QUBRAresult MSTtableBase::checkTableAndRows(bool fillDefaults) {
    // On the local file the creation is one transaction, which commit() rolls back after a
    // failure. On the server only the adding of rows is one, under the lock of checkedTables().
    // Success there doesn't prove that the rows were checked: a table another session holds is
    // passed over without a failure.
    MSTtableCreation creation;
    creation.createWithDefaults(*this, fillDefaults).ignore();  // the creation keeps the first failure
    return creation.commit();
}

QUBRAresult MSTtableBase::insertDefaultRow(qsizetype n) {
    const MSTschema::DefaultRow& row = schema_.defaultRows().at(n);
    // A default row's column list must name neither U_CODE nor the stamps: the key is put in front
    // here and insertData() appends the stamps.
    return insertData(QStringLiteral("U_CODE,") + row.columns, QUBRAsq(n + 1) + u',' + row.values);
}

QUBRAresult MSTtableBase::missingDefaultRows(const QSet<qint64>& present, QList<qsizetype>& missing) const {
    missing.clear();
    const qsizetype count = schema_.defaultRows().size();
    if (count == 0) return {};
    // Stays 0 for a table without rows, so every default key lies above it and all of them count
    // as missing, even if rows were once there and deleted.
    qint64 handedOut = 0;
    if (!present.isEmpty()) {
        if (const QUBRAresult r = highestKeyEverUsed(handedOut); r.failed()) return r;
        // Without the engine's counter a missing row cannot be told from a deleted one.
        if (handedOut < 0) return {};
    }
    for (qsizetype n = 0; n < count; ++n) {
        const qint64 key = n + 1;
        // With four default rows, keys 1 and 3 present and 3 the highest handed out, key 2 was
        // deleted and stays away, while key 4 was never written and position 3 is added.
        if (!present.contains(key) && key > handedOut) missing << n;
    }
    return {};
}

QUBRAresult MSTtableBase::insertMissingDefaultRows(const QSet<qint64>& present) {
    QList<qsizetype> missing;
    if (const QUBRAresult r = missingDefaultRows(present, missing); r.failed()) return r;
    // Stops at the first failure and leaves the rows already inserted to the caller's transaction
    // to undo.
    for (const qsizetype n : missing)
        if (const QUBRAresult r = insertDefaultRow(n); r.failed()) return r;
    return {};
}

static QUBRAresult selectFailed(const QString& sql) {
    // Call it directly after the failed select, as it picks up the last error's text.
    return QUBRAresult::failure(sql, QUBRAlastErrorText());
}

QUBRAresult MSTtableBase::highestKeyEverUsed(qint64& key) const {
    // Success with -1 means that no counter was found, which missingDefaultRows() treats
    // differently from a failed read.
    key = -1;
    if (QUBRAdbFLGrealSQL) {
        // The file has no sqlite_sequence until its first table with a counter is made.
        const QString hasCounters = QStringLiteral(
            "select count(*) from sqlite_master where type='table' and name='sqlite_sequence'");
        const QUBRArecordSet tables = QUBRA_SYS_DBsqlSelect(hasCounters);
        if (!tables.ok()) return selectFailed(hasCounters);
        // Selecting from sqlite_sequence while it doesn't exist would be an error, so this ends as
        // "no counter" instead.
        if (tables.IdxField(1).IntegerValue() == 0) return {};
        const QString counter = QStringLiteral("select seq from sqlite_sequence where name=?");
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(counter, {schema_.table()});
        if (!rs.ok()) return selectFailed(counter);
        if (rs.RecordCount() > 0 && !rs.IdxField(1).isNull()) key = rs.IdxField(1).IntegerValue();
        return {};
    }
    const QString next = QStringLiteral(
        "select AUTO_INCREMENT from information_schema.TABLES where TABLE_SCHEMA=database() and "
        "TABLE_NAME=?");
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(next, {schema_.table()});
    if (!rs.ok()) return selectFailed(next);
    // AUTO_INCREMENT is the next key to hand out, whereas SQLite's seq is the last one handed out;
    // hence the 1 taken off here: 8 means that 7 was the highest.
    if (rs.RecordCount() > 0 && !rs.IdxField(1).isNull()) key = rs.IdxField(1).IntegerValue() - 1;
    return {};
}

QUBRAresult MSTtableBase::updateColumn(qint32 U_CODE, const QString& column, const QVariant& value) {
    // A column name can't be bound as a value and becomes part of the statement, so it must equal
    // a declared name, letter case included: TBLstaff declares "name", so "Name" is refused.
    const bool declared = std::any_of(schema_.columns().begin(), schema_.columns().end(),
                                      [&](const MSTschema::Column& c) { return c.name == column; });
    if (!declared)
        return QUBRAresult::failure(QString(), schema_.table() + QStringLiteral(" has no column ") + column);
    return updateDataP(column + QStringLiteral("=?"), QStringLiteral("U_CODE=?"), {value, U_CODE});
}

qint64 MSTtableBase::rowCount() const {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + schema_.table());
    // A count gives one row even for an empty table, so no row means the select failed. The 0
    // returned then looks the same as an empty table's.
    return rs.RecordCount() > 0 ? rs.IdxField(1).IntegerValue() : 0;
}

QUBRArecordSet MSTtableBase::namesInKeyOrder() const {
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,name from ") + schema_.table() +
                                 QStringLiteral(" order by U_CODE"));
}

std::optional<bool> MSTtableBase::flagOf(const QString& column, qint32 U_CODE) const {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select ") + column + QStringLiteral(" from ") +
                                   schema_.table() + QStringLiteral(" where U_CODE=?"),
                               {U_CODE});
    // A failed select ends here as well, so none doesn't prove that the row is missing.
    if (rs.RecordCount() != 1) return std::nullopt;
    return rs.IdxField(1).BooleanValue();
}
