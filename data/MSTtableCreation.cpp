#include "data/MSTtableCreation.h"

#include "data/MSTschema.h"
#include "data/MSTtableBase.h"

namespace {

QString tablesSelect() {
    return QUBRAdbFLGrealSQL ? QStringLiteral("select name from sqlite_master where type='table'")
                             : QStringLiteral(
                                   "select TABLE_NAME from information_schema.TABLES where "
                                   "TABLE_SCHEMA=database()");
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
    QUBRAtransaction rows(table.checkedTables());
    if (!rows.started()) return keep(rows.result());
    if (const QUBRAresult r = table.checkRows(true); r.failed()) return keep(r);  // rolled back here
    return keep(rows.commit());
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
    // The index may be there already, or its column not yet: both are expected here.
    for (const QString& index : indexRepairs_) QUBRA_SYS_DBsqlExecute(index).ignore();
    return {};
}
