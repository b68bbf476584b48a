#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

#include "lib/QUBRAresult.h"

class QUBRApreparedStatement;

// Inserts many rows into one table with the same column list: rows are gathered
// and sent as multi-row inserts of one prepared statement, bound values only, so a
// large load costs one round trip per batch instead of one per row. Call it inside
// a QUBRAtransaction; flush() (or the destructor) sends the rest. After the first
// failure nothing more is sent.
class QUBRAbulkInsert {
public:
    // `maxRows` caps the rows of one statement (0: as many as the bound values allow).
    QUBRAbulkInsert(const QString& table, const QStringList& columns, int maxRows = 0);
    ~QUBRAbulkInsert();
    QUBRAbulkInsert(const QUBRAbulkInsert&) = delete;
    QUBRAbulkInsert& operator=(const QUBRAbulkInsert&) = delete;

    // One row's values in the order of the columns. False when a statement failed.
    bool add(const QVariantList& row);
    bool flush();
    // Drops the rows not sent yet: a writer that gives up sends nothing more.
    void discard();
    // The first failure, or done.
    const QUBRAresult& result() const { return result_; }
    qint64 rowsWritten() const { return written_; }

private:
    bool send(int rows);

    QString table_;
    QStringList columns_;
    int batch_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint64 written_ = 0;
    QUBRAresult result_;
    std::unique_ptr<QUBRApreparedStatement> full_;
};
