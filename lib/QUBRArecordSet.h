#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "lib/QUBRAcurrency.h"

// One value of a result row, read the ways the program reads fields.
class QUBRAfield {
public:
    QUBRAfield() = default;
    QUBRAfield(const QVariant& value, bool localFile) : value_(value), localFile_(localFile) {}

    QString UTF8value() const;   // text with the stored <QUBRARET>/<QUBRASQ> tokens decoded
    QString DateXvalue() const;  // "yyyy-MM-dd HH:mm:ss"; "1900-01-01 00:00:00" when there is no date
    QString StringValue() const;
    qint64 IntegerValue() const;
    double DoubleValue() const;
    // Exact money: a server's decimal text or a whole number as it stands, an engine's
    // binary value by its 15 significant digits (QUBRAcurrency::fromDouble).
    QUBRAcurrency CurrencyValue() const;
    bool BooleanValue() const;  // 1, "1" and "true" in any case are true
    bool isNull() const { return value_.isNull(); }
    const QVariant& value() const { return value_; }

private:
    QVariant value_;
    bool localFile_ = false;
};

// A query's result, read into memory. Rows are walked with MoveFirst/MoveNext/EOF;
// a field is found by its name (case-insensitive; "max(X_no)" answers to "X_no")
// or by its 1-based position. An empty or failed result reads as no rows.
class QUBRArecordSet {
public:
    QUBRArecordSet() = default;

    int RecordCount() const { return int(rows_.size()); }
    bool ok() const { return ok_; }  // false when the select failed (reports silenced)
    void MoveFirst() { pos_ = 0; }
    void MoveNext() { ++pos_; }
    bool EOF_() const { return pos_ >= rows_.size(); }
    int position() const { return int(pos_); }
    void setPosition(int row) { pos_ = row; }

    QUBRAfield Field(const QString& name) const;
    QUBRAfield IdxField(int oneBased) const;
    // Column index for a name, or -1.
    int columnIndex(const QString& name) const;
    int columnCount() const { return int(keys_.size()); }
    const QStringList& columnNames() const { return names_; }
    const QVector<QVariant>& row(int i) const { return rows_[i]; }
    // The positions of the rows by the whole number in `column` (0-based), in row order.
    QHash<qint64, QVector<int>> rowsByKey(int column = 0) const;

    // The key a column name is matched by: lower case, the name inside an aggregate's parentheses.
    static QString columnKey(const QString& name);

    // Building (used by the database layer).
    void setColumns(const QStringList& names);
    void appendRow(QVector<QVariant> row) { rows_.append(std::move(row)); }
    void setOk(bool ok) { ok_ = ok; }
    void setLocalFile(bool localFile) { localFile_ = localFile; }
    bool localFile() const { return localFile_; }

private:
    QStringList names_;
    QStringList keys_;
    QVector<QVector<QVariant>> rows_;
    qsizetype pos_ = 0;
    bool ok_ = true;
    bool localFile_ = false;
};
