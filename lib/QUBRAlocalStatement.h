#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// A write statement on the local file whose values are bound straight to the engine
// (or one that reads a single number and holds the file's read open meanwhile).
// Qt's driver names and looks up every placeholder again on every run, which costs
// more than the engine takes to store the row: a bulk load spent most of its time
// there. Values are bound as the driver binds them (a boolean as the text 'true' or
// 'false', as the local file keeps them), and failures read as the driver words them.
//
// A statement belongs to its connection's thread. Closing a connection finalizes the
// statements that thread made on it first, as the driver does with its own.
class QUBRAlocalStatement {
public:
    // Null with `error` empty when `db` is not an open local file; null with `error`
    // set when the engine refused the statement.
    static std::unique_ptr<QUBRAlocalStatement> prepare(const QSqlDatabase& db, const QString& sql,
                                                        QString& error);
    ~QUBRAlocalStatement();
    QUBRAlocalStatement(const QUBRAlocalStatement&) = delete;
    QUBRAlocalStatement& operator=(const QUBRAlocalStatement&) = delete;

    // Runs once with `values`; on failure `error` and `code` say why.
    bool exec(const QVariantList& values, QString& error, QString& code);
    // Runs with no values and stays on the first row until release(): the row's first
    // column, -1 when there is none. While it stays, every statement of the connection
    // reads the file as it was then.
    qint64 holdFirstNumber();
    void release();
    // Not finalized with its connection.
    bool valid() const { return statement_ != nullptr; }
    qint64 lastInsertId() const { return lastInsertId_; }
    int rowsAffected() const { return rowsAffected_; }

    // Finalizes every statement this thread made on `db` (before it is closed).
    static void finalizeOn(const QSqlDatabase& db);

private:
    QUBRAlocalStatement(sqlite3* handle, sqlite3_stmt* statement);
    void finalize();

    sqlite3* handle_;
    sqlite3_stmt* statement_;
    qint64 lastInsertId_ = 0;
    int rowsAffected_ = -1;
    // This thread's statements, newest first.
    QUBRAlocalStatement* previous_ = nullptr;
    QUBRAlocalStatement* next_ = nullptr;
};
