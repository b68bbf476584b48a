#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>

#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAresultTable.h"

// A statement with its bound values, as a query runs it (and a test reads its plan).
struct QUBRAstatement {
    QString sql;
    QVariantList values = {};

    QUBRArecordSet select() const;
};

// A list's or report's query: its columns, declared once, and the reading of a
// select's rows into a result table. The select list is made from the columns'
// sources in their order, so a value is read by its column and never by a position
// kept apart from the declaration. Columns without a source are computed from the
// row's other values when they are looked at (QUBRAcolumn::compute), or filled as the
// rows are read by a completion the query passes. A missing value (NULL) reads as the
// kind's empty value (0, "", the day of no date) unless its column has a text for
// none, which is then shown.
class QUBRAquery {
public:
    explicit QUBRAquery(QVector<QUBRAcolumn> columns);

    const QVector<QUBRAcolumn>& columns() const { return columns_; }
    // Index of a declared column; the name must be declared.
    int column(QStringView name) const;
    // Makes the named column a computed one (QUBRAcolumn::compute).
    QUBRAquery& computing(QStringView name, std::function<QVariant(const QUBRAresultRow&)> compute);
    // "a,b,c": the sources of the columns that have one, in declaration order.
    const QString& selectList() const { return selectList_; }

    // The rows of a select whose list is selectList(), each completed by `complete`.
    using Completion = std::function<void(QUBRAresultRow&)>;
    QUBRAresultTable run(const QUBRAstatement& statement, const Completion& complete = {}) const;
    // The same rows one at a time, each handed to `take` as it is read and kept by no one
    // else: for an export of a whole table that needs no result table. False when the
    // select did not run.
    bool each(const QUBRAstatement& statement, const Completion& take) const;
    // The same from a result read already (by a worker, say).
    QUBRAresultTable read(const QUBRArecordSet& rs, const Completion& complete = {}) const;
    // An empty table of the declared columns.
    QUBRAresultTable empty() const { return QUBRAresultTable(columns_); }

    // A stored value as a column of the kind holds it: text with the stored tokens decoded,
    // whole, exact amount (its double read at 15 significant digits), date (the day of
    // 1900-01-01 when there is none, as the program reads dates) or flag.
    static QVariant typed(QUBRAvalueKind kind, QVariant stored, bool localFile);

private:
    // A row of the declared columns from the stored values `storedAt` gives, in select order.
    template <class StoredAt>
    QUBRAresultRow typedRow(qsizetype available, bool localFile, StoredAt storedAt) const;

    QVector<QUBRAcolumn> columns_;
    QVector<int> sourced_;  // the columns read from the select, in its order
    QString selectList_;
};
