#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "lib/QUBRAresult.h"

// The codes of one set-based rebuild, held in a temporary table of the calling
// thread's connection, so the grouped statements join them instead of carrying
// thousands of bound values. Other temporary tables of the rebuild are made and
// dropped through the same engine-aware texts; all are dropped with the object.
class LedgerCodeSet {
public:
    static const QString kTable;  // (code integer primary key)

    LedgerCodeSet() = default;
    ~LedgerCodeSet();
    LedgerCodeSet(const LedgerCodeSet&) = delete;
    LedgerCodeSet& operator=(const LedgerCodeSet&) = delete;

    [[nodiscard]] QUBRAresult fill(const QList<qint32>& codes);
    // A temporary table holding the rows of `select`, dropped with the set, with an index
    // on `key` (columns) when given: the later steps join it on them.
    [[nodiscard]] QUBRAresult keep(const QString& name, const QString& select, const QString& key = {});

    // "column between lo and hi" over the codes filled: a cheap test that spares the
    // look-up in the set for the rows of codes outside a slice.
    QString within(const QString& column) const;

    // Whether no row of `table` has in `column` a code of the set's table `codes` (column
    // `key`), looked up code by code: the server would rather read the whole table.
    // Nothing when it could not be read.
    static std::optional<bool> noRowOf(const QString& codes, const QString& key, const QString& table,
                                       const QString& column);
    // How many rows of `table` each value of `column` has; empty when it could not be read.
    static QHash<qint32, qint64> rowsBy(const QString& table, const QString& column);

    // A join that makes the engine read the left table whole, in its stored order, and
    // look the right one up, whatever its statistics say: a scan beats reading each
    // code's rows apart, and the left table's own indexes would only scatter the reads.
    static QString orderedJoin();
    // The whole number nearest to `expr`, halves upward, as the rebuilds round a sum.
    static QString whole(const QString& expr);

private:
    QList<QString> tables_;
    qint32 lowest_ = 0;
    qint32 highest_ = -1;
};
