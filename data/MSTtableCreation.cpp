#include "data/MSTtableCreation.h"

#include <QRegularExpression>
#include <QSet>

#include "data/MSTschema.h"
#include "data/MSTtableBase.h"
#include "lib/QUBRAnoLockWait.h"

namespace {

// How long the lock of a table's default rows is waited for at a start, where a row lacks.
constexpr int kLockWaitSeconds = 5;

QString tablesSelect() {
    return QUBRAdbFLGrealSQL ? QStringLiteral("select name from sqlite_master where type='table'")
                             : QStringLiteral(
                                   "select TABLE_NAME from information_schema.TABLES where "
                                   "TABLE_SCHEMA=database()");
}

// "TABLE.INDEX" of an index statement ("create index NAME on TABLE(…)"), empty for another.
QString indexKey(const QString& statement) {
    static const QRegularExpression made(QStringLiteral("^create index (\\w+) on (\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = made.match(statement);
    return m.hasMatch() ? m.captured(2) + u'.' + m.captured(1) : QString();
}

// The indexes the company's database on the server has, as indexKey() names them (a read of
// the server's catalogue, which waits on no table another session holds locked).
QSet<QString> indexesPresent() {
    QSet<QString> out;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select TABLE_NAME, INDEX_NAME from information_schema.STATISTICS where "
                       "TABLE_SCHEMA=database()"));
    for (int i = 0; i < rs.RecordCount(); ++i)
        out.insert(rs.row(i).at(0).toString() + u'.' + rs.row(i).at(1).toString());
    return out;
}

}  // namespace

MSTtableCreation::MSTtableCreation() : server_(!QUBRAdbFLGrealSQL) {
    if (!server_) {
        local_.emplace();
        if (!local_->started()) {
            result_ = local_->result();
            return;
        }
    }
    const QString sql = tablesSelect();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    if (!rs.ok()) {
        result_ = QUBRAresult::failure(sql, QUBRAlastErrorText());
        return;
    }
    for (int i = 0; i < rs.RecordCount(); ++i) present_ << rs.row(i).at(0).toString();
}

QUBRAresult MSTtableCreation::keep(const QUBRAresult& r) {
    if (r.failed() && result_.ok()) result_ = r;
    return r;
}

bool MSTtableCreation::exists(const QString& table, QUBRAresult& failure) const {
    const QString sql = tablesSelect();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    if (!rs.ok()) failure = QUBRAresult::failure(sql, QUBRAlastErrorText());
    for (int i = 0; i < rs.RecordCount(); ++i)
        if (rs.row(i).at(0).toString() == table) return true;
    return false;
}

QUBRAresult MSTtableCreation::create(const MSTschema& schema) {
    return create(schema.table(), schema.createStatement(), schema.indexStatements(QUBRAdbFLGrealSQL));
}

QUBRAresult MSTtableCreation::create(const QString& table, const QString& createStatement,
                                     const QStringList& indexStatements) {
    if (result_.failed() || ended_) return result_;
    if (present_.contains(table)) {
        indexRepairs_ << indexStatements;
        return {};
    }
    if (const QUBRAresult made = QUBRA_SYS_DBsqlExecute(createStatement); made.failed()) {
        // Another workstation may have made it since this creation looked.
        QUBRAresult lookFailed;
        if (!server_ || !exists(table, lookFailed) || lookFailed.failed()) return keep(made);
        present_ << table;
        indexRepairs_ << indexStatements;
        return {};
    }
    for (const QString& index : indexStatements)
        if (const QUBRAresult r = QUBRA_SYS_DBsqlExecute(index); r.failed()) return keep(r);
    present_ << table;
    return {};
}

QUBRAresult MSTtableCreation::createWithDefaults(MSTtableBase& table, bool fillDefaults) {
    if (const QUBRAresult made = create(table.schema()); made.failed()) return made;
    if (!server_ || !fillDefaults) return keep(table.checkRows(fillDefaults));
    // Read first, under no lock: a table that another workstation holds (a save) is then
    // neither waited for nor, by a lock request that waits, made to hold up the others' reads
    // of it. Only a row really lacking takes the lock.
    bool lacking = false;
    {
        const QUBRAnoLockWait bounded(heldReadSeconds_);
        if (const QUBRAresult read = table.findLackingRows(lacking); read.failed()) {
            if (!QUBRAnoLockWait::lastFailureWasTheBound()) return keep(read);
            // Its rows are there as they were; they are checked another time. One held table
            // is waited for a moment at most: the tables after it are not.
            heldReadSeconds_ = 0;
            notChecked_ << table.schema().table();
            return {};
        }
    }
    if (!lacking) return {};
    std::optional<QUBRAtransaction> rows;
    {
        const QUBRAnoLockWait bounded(kLockWaitSeconds);
        rows.emplace(table.checkedTables());
        if (!rows->started()) {
            const QUBRAresult notLocked = rows->result();
            const bool held = QUBRAnoLockWait::lastFailureWasTheBound();
            rows.reset();
            if (!held) return keep(notLocked);
            notChecked_ << table.schema().table();
            return {};
        }
    }
    if (const QUBRAresult r = table.checkRows(true); r.failed()) return keep(r);  // rolled back here
    return keep(rows->commit());
}

QUBRAresult MSTtableCreation::commit() {
    if (ended_) return result_;
    ended_ = true;
    if (local_) {
        if (result_.failed()) {
            local_->rollback();
            return result_;
        }
        if (const QUBRAresult r = local_->commit(); r.failed()) return keep(r);
    }
    if (result_.failed()) return result_;
    // The index may be there already, or its column not yet: both are expected here. On the
    // server one that is there is not made again, and one made waits a few seconds at most:
    // the statement waits for any session that holds its table locked (a machine that died
    // in a save), however long. One not made so is no fault of the start: the index only
    // speeds reads, and the next start makes it.
    const QSet<QString> present = server_ ? indexesPresent() : QSet<QString>();
    std::optional<QUBRAnoLockWait> bounded;
    if (server_) bounded.emplace(kLockWaitSeconds);
    for (const QString& index : indexRepairs_)
        if (!present.contains(indexKey(index))) QUBRA_SYS_DBsqlExecute(index).ignore();
    return {};
}
