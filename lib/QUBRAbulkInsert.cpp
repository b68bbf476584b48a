/*
 * Gathers rows as one flat list of values and sends them as multi-row inserts. add sends when the
 * batch is full, flush sends a shorter rest, and a failure kept in result_ stops later sends.
 */
#include "lib/QUBRAbulkInsert.h"

#include "lib/QUBRAdb.h"

namespace {

// Table t with columns a and b and two rows gives "insert into t(a,b) values(?,?),(?,?)".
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
QUBRAbulkInsert::QUBRAbulkInsert(const QString& table, const QStringList& columns, int maxRows)
    : table_(table), columns_(columns), batch_(qMax(1, 2000 / int(columns.size()))) {
    if (maxRows > 0) batch_ = qMin(batch_, maxRows);
    pending_.reserve(batch_ * columns_.size());
}

QUBRAbulkInsert::~QUBRAbulkInsert() {
    flush();
}

bool QUBRAbulkInsert::add(const QVariantList& row) {
    if (result_.failed()) return false;
    // Values are bound by position and only rows are counted, so each row must have exactly one
    // value per column.
    pending_ += row;
    if (++pendingRows_ == batch_) return send(batch_);
    return true;
}

bool QUBRAbulkInsert::flush() {
    if (pendingRows_ > 0 && result_.ok()) send(pendingRows_);
    return result_.ok();
}

void QUBRAbulkInsert::discard() {
    pending_.clear();
    pendingRows_ = 0;
}

bool QUBRAbulkInsert::send(int rows) {
    if (rows == batch_) {
        // The full-size statement is prepared once and reused; a rest has fewer placeholders and
        // needs its own.
        if (!full_) full_ = std::make_unique<QUBRApreparedStatement>(insertText(table_, columns_, batch_));
        result_ &= full_->exec(pending_);
    } else {
        QUBRApreparedStatement rest(insertText(table_, columns_, rows));
        result_ &= rest.exec(pending_);
    }
    written_ += rows;
    pending_.clear();
    pendingRows_ = 0;
    return result_.ok();
}
