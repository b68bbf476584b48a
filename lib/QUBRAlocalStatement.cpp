/*
 * Runs SQL on the SQLite handle beneath a Qt connection, preparing it once and binding values by
 * position on each run. prepare hands out the object; exec binds, steps once and resets, while
 * holdFirstNumber leaves the statement on its row until release. Live statements sit in a
 * per-thread doubly linked list headed by newest, which finalizeOn walks to finalize those of one
 * connection. An object finalized that way may live on: valid() turns false and its runs report
 * failure.
 */
#include "lib/QUBRAlocalStatement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTime>
#include <QUuid>

#include <sqlite3.h>

namespace {

// The newest statement of this thread; a plain pointer, so nothing is left to destroy at thread exit.
thread_local QUBRAlocalStatement* newest = nullptr;

// Null for a connection that is closed, has no driver or whose driver handle is not a sqlite3*, so
// prepare and finalizeOn do nothing on a server connection. The type name is compared first
// because the cast reads the variant's bytes as that pointer.
sqlite3* handleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The engine owns this text and may overwrite it on the connection's next call, so it is copied
// into a QString at once.
QString engineMessage(sqlite3* handle) {
    return QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(handle)));
}

// A value the driver binds as NULL.
bool nullValue(const QVariant& v) {
    // In Qt 6 a variant holding a null QString is not null itself, so the held value is asked by
    // its type. An empty but non-null string is not NULL and is bound as a text of length 0.
    if (v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return !static_cast<const QDateTime*>(v.constData())->isValid();
        case QMetaType::QDate:
            return !static_cast<const QDate*>(v.constData())->isValid();
        case QMetaType::QTime:
            return !static_cast<const QTime*>(v.constData())->isValid();
        case QMetaType::QUuid:
            return static_cast<const QUuid*>(v.constData())->isNull();
        default:
            return false;
    }
}

// Texts and blobs are bound without a copy: `values` outlives the run.
int bind(sqlite3_stmt* s, int at, const QVariant& v) {
    if (nullValue(v)) return sqlite3_bind_null(s, at);
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? sqlite3_bind_text(s, at, "true", 4, SQLITE_STATIC)
                              : sqlite3_bind_text(s, at, "false", 5, SQLITE_STATIC);
        case QMetaType::Int:
            return sqlite3_bind_int(s, at, v.toInt());
        // A UInt is bound as 64 bits: 3000000000 would not fit the signed 32 bits of the Int case.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(s, at, v.toLongLong());
        case QMetaType::Double:
            return sqlite3_bind_double(s, at, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray* bytes = static_cast<const QByteArray*>(v.constData());
            return sqlite3_bind_blob(s, at, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
        }
        case QMetaType::QString: {
            const QString* text = static_cast<const QString*>(v.constData());
            return sqlite3_bind_text16(s, at, text->utf16(), int(text->size() * sizeof(QChar)),
                                       SQLITE_STATIC);
        }
        // The text is a local that ends with this call, so SQLITE_TRANSIENT has the engine take
        // its own copy; SQLITE_STATIC would leave it a dangling pointer.
        default: {
            const QString text = v.toString();
            return sqlite3_bind_text16(s, at, text.utf16(), int(text.size() * sizeof(QChar)),
                                       SQLITE_TRANSIENT);
        }
    }
}

}  // namespace

std::unique_ptr<QUBRAlocalStatement> QUBRAlocalStatement::prepare(const QSqlDatabase& db, const QString& sql,
                                                                  QString& error) {
    error.clear();
    sqlite3* handle = handleOf(db);
    if (!handle) return nullptr;
    sqlite3_stmt* statement = nullptr;
    // The length is in bytes, and only the first statement of `sql` is compiled. A text of blanks
    // or comments alone gives SQLITE_OK with a null statement, hence the second test.
    if (sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement, nullptr) !=
            SQLITE_OK ||
        !statement) {
        error = engineMessage(handle) + QStringLiteral(" Unable to execute statement");
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<QUBRAlocalStatement>(new QUBRAlocalStatement(handle, statement));
}

// The new object goes in front: the old head points back to it, then newest moves on to it.
QUBRAlocalStatement::QUBRAlocalStatement(sqlite3* handle, sqlite3_stmt* statement)
    : handle_(handle), statement_(statement), next_(newest) {
    if (next_) next_->previous_ = this;
    newest = this;
}

QUBRAlocalStatement::~QUBRAlocalStatement() {
    finalize();
}

// Reached from finalizeOn and again from the destructor, so a null statement_ ends it at once. It
// must run on the thread that made the statement, since newest is that thread's own head and
// another thread's would not be moved.
void QUBRAlocalStatement::finalize() {
    if (!statement_) return;
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (previous_) previous_->next_ = next_;
    if (next_) next_->previous_ = previous_;
    if (newest == this) newest = next_;
    previous_ = next_ = nullptr;
}

// Needs the connection still open: handleOf gives null for a closed one and nothing would be
// finalized.
void QUBRAlocalStatement::finalizeOn(const QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    if (!handle) return;
    for (QUBRAlocalStatement* s = newest; s;) {
        // Read before finalize, which clears next_.
        QUBRAlocalStatement* later = s->next_;
        if (s->handle_ == handle) s->finalize();
        s = later;
    }
}

// `error` and `code` are written on failure only, and `code` only where the engine gave a result
// number; a finalized statement or a wrong count of values leaves it as passed.
bool QUBRAlocalStatement::exec(const QVariantList& values, QString& error, QString& code) {
    lastInsertId_ = 0;
    rowsAffected_ = -1;
    if (!statement_) {
        error = QStringLiteral("database not open");
        return false;
    }
    if (values.size() != sqlite3_bind_parameter_count(statement_)) {
        error = QStringLiteral("Parameter count mismatch");
        return false;
    }
    // The engine counts parameters from 1, so values[0] goes to parameter 1. A bind that fails
    // drops those before it, which may point into `values`.
    for (int i = 0; i < values.size(); ++i)
        if (const int bound = bind(statement_, i + 1, values[i]); bound != SQLITE_OK) {
            sqlite3_clear_bindings(statement_);
            error = QStringLiteral("Unable to bind parameters");
            code = QString::number(bound);
            return false;
        }
    // One step runs a write to its end. A statement that returns rows stops on its first, which
    // counts as success too.
    int done = sqlite3_step(statement_);
    // The specific reason of a generic error comes with the reset.
    const int reset = sqlite3_reset(statement_);
    if (done == SQLITE_ERROR) done = reset;
    const bool ok = done == SQLITE_DONE || done == SQLITE_ROW;
    if (ok) {
        // Both numbers belong to the connection, not the statement, so they are read before
        // anything else runs on it. After an update the row id is still that of an earlier insert.
        lastInsertId_ = sqlite3_last_insert_rowid(handle_);
        rowsAffected_ = sqlite3_changes(handle_);
    } else {
        error = engineMessage(handle_) + QStringLiteral(" Unable to fetch row");
        code = QString::number(done);
    }
    // Nothing keeps pointing at the values once the run is over.
    sqlite3_clear_bindings(statement_);
    return ok;
}

qint64 QUBRAlocalStatement::holdFirstNumber() {
    if (!statement_) return -1;
    // A statement still held on a row would step on to its second one; the reset starts it over.
    if (sqlite3_stmt_busy(statement_)) sqlite3_reset(statement_);
    if (sqlite3_step(statement_) == SQLITE_ROW) return sqlite3_column_int64(statement_, 0);
    // No row or a failure: nothing stays held, so no release() is needed.
    sqlite3_reset(statement_);
    return -1;
}

// The reset ends the read that holdFirstNumber left open. Calling it with nothing held, or after
// finalizing, does no harm.
void QUBRAlocalStatement::release() {
    if (statement_) sqlite3_reset(statement_);
}
