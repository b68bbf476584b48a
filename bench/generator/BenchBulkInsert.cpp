/*
 * Collects rows and writes them with multi-row insert statements: add() queues a row and sends
 * once batch_ rows wait, flush() sends the remainder, and a failure stays in failed_ for every
 * later result.
 */
#include "bench/generator/BenchBulkInsert.h"

#include "lib/QUBRAdb.h"

namespace {

// For columns a and b and two rows the text is "insert into T(a,b) values(?,?),(?,?)". The first
// mark is fixed, so there must be at least one column.
QString insertText(const QString& table, const QStringList& columns, int rows) {
    QString row = QStringLiteral("(?");
    for (int c = 1; c < columns.size(); ++c) row += QStringLiteral(",?");
    row += u')';
    QString sql =
        QStringLiteral("insert into ") + table + u'(' + columns.join(u',') + QStringLiteral(") values");
    for (int r = 0; r < rows; ++r) {
        if (r) sql += u',';
        sql += row;
    }
    return sql;
}

}  // namespace

// Up to 2,000 values per statement keeps under every engine's limit of bound values.
BenchBulkInsert::BenchBulkInsert(const QString& table, const QStringList& columns)
    : table_(table), columns_(columns), batch_(qMax(1, 2000 / int(columns.size()))) {
    pending_.reserve(batch_ * columns_.size());
}

BenchBulkInsert::~BenchBulkInsert() {
    flush();
}

bool BenchBulkInsert::add(const QVariantList& row) {
    pending_ += row;
    if (++pendingRows_ == batch_) return send(batch_);
    return !failed_;
}

bool BenchBulkInsert::flush() {
    if (pendingRows_ > 0) send(pendingRows_);
    return !failed_;
}

// The full-size statement is prepared once and reused; a shorter remainder needs its own, as its
// text has fewer rows.
bool BenchBulkInsert::send(int rows) {
    if (rows == batch_) {
        if (!full_) full_ = std::make_unique<QUBRApreparedStatement>(insertText(table_, columns_, batch_));
        failed_ |= full_->exec(pending_).failed();
    } else {
        QUBRApreparedStatement rest(insertText(table_, columns_, rows));
        failed_ |= rest.exec(pending_).failed();
    }
    written_ += rows;
    pending_.clear();
    pendingRows_ = 0;
    return !failed_;
}
