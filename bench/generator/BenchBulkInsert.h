#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QUBRApreparedStatement;

// Inserts many rows into one table with the same column list: rows are gathered
// and sent as multi-row inserts of one prepared statement, bound values only.
// Call it inside a QUBRAtransaction; flush() (or the destructor) sends the rest.
class BenchBulkInsert {
public:
    BenchBulkInsert(const QString& table, const QStringList& columns);
    ~BenchBulkInsert();

    // One row's values in the order of the columns. False when a statement failed.
    bool add(const QVariantList& row);
    bool flush();
    qint64 rowsWritten() const { return written_; }

private:
    bool send(int rows);

    QString table_;
    QStringList columns_;
    int batch_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint64 written_ = 0;
    bool failed_ = false;
    std::unique_ptr<QUBRApreparedStatement> full_;
};
