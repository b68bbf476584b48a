#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

class QUBRApreparedStatement;

// The month rows of one rebuild written in a few statements instead of one or more
// per row: new rows as multi-row inserts, rows that exist as one update per batch
// keyed by U_CODE. Every statement stands alone, as the single-row writes did: no
// table lock and no transaction of its own (on the local file the rebuild's unit
// holds them). Both stamp the rows with the moment the writer was made, as the
// table object stamps its writes; an update that leaves a row's figures as they were leaves
// its stamp too. After the first
// failure nothing more is sent and every call returns that failure. A row with a figure
// past `largest` (what the currency holds, or less where the table's columns hold less;
// one clamped or summed past it) is refused with pastRangeWord(): no month is stored with
// a figure it was cut to.
class LedgerRowWriter {
public:
    LedgerRowWriter(const QString& table, const QStringList& insertColumns, const QStringList& updateColumns,
                    qint64 largest = QUBRAcurrency::kLargestWhole);
    ~LedgerRowWriter();
    LedgerRowWriter(const LedgerRowWriter&) = delete;
    LedgerRowWriter& operator=(const LedgerRowWriter&) = delete;

    // A new row: the values of the insert columns, in their order.
    [[nodiscard]] QUBRAresult insert(const QVariantList& row);
    // The row `uCode`: the values of the update columns, in their order.
    [[nodiscard]] QUBRAresult update(qint64 uCode, const QVariantList& values);
    // What a rebuild that would store a figure past the currency's range is refused with.
    static QString pastRangeWord(qint64 largest = QUBRAcurrency::kLargestWhole);
    // Whether each number of the row lies within `largest` either way.
    static bool holdsFigures(const QVariantList& values, qint64 largest);
    // The same for the rows a rebuild works out in SQL before it writes them: every figure
    // of `columns` in `rows` (a table, or a select in parentheses with its alias), refused
    // with pastRangeWord() when one lies past `largest`; a failed read is a failure.
    [[nodiscard]] static QUBRAresult holdsFigures(const QString& rows, const QStringList& columns,
                                                  qint64 largest = QUBRAcurrency::kLargestWhole);

    // One column of a set-based update and the value it is given (a column of `source`, a
    // literal or "?").
    struct Assign {
        QString column;
        QString value;
    };
    // "c=v and ...": the stored figures are those the update gives (qualified by `table` when given).
    static QString sameFigures(const QVector<Assign>& figures, const QString& table = QString());
    // A set-based update of the stored rows of `table` matched to the rows of `source` by
    // `match`, as a pair of statements for the rebuild's unit: first the stamp ("DATEmodify=?",
    // then the values' parameters) of each row whose figures will change, then the figures
    // (the values' parameters). A row whose figures stay as they were keeps its stamp, as in
    // update().
    struct SetUpdate {
        QString restamp;
        QString figures;
    };
    static SetUpdate setUpdate(const QString& table, const QString& source, const QString& match,
                               const QVector<Assign>& figures);
    // "c=v,...": the assignments of `figures`.
    static QString setClause(const QVector<Assign>& figures);
    // Whether the row of `table` that `where` (its parameters `keys`) finds holds `figures`
    // already (`values` for the "?" among them): its update is then left out, and its stamp
    // stays. None when it could not be read.
    static std::optional<bool> rowHolds(const QString& table, const QString& where, const QVariantList& keys,
                                        const QVector<Assign>& figures, const QVariantList& values);
    // Runs both, stamping changed rows with `now`; `values`: the parameters of the figures.
    [[nodiscard]] static QUBRAresult runSetUpdate(const SetUpdate& update, const QString& now,
                                                  const QVariantList& values);

    // Sends what is still held; what is not flushed is dropped with the writer.
    [[nodiscard]] QUBRAresult flush();

private:
    QUBRAresult sendUpdates();
    QString updateText(int rows) const;

    qint64 largest_;
    QString table_;
    QStringList updateColumns_;
    QString now_;
    QUBRAbulkInsert inserts_;
    int batch_;
    QVector<qint64> keys_;
    QVector<QVariantList> values_;
    std::unique_ptr<QUBRApreparedStatement> full_;
    QUBRAresult result_;
};
