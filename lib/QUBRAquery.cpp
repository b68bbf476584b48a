/*
 * Turns the raw values of a database select into rows typed by the declared columns. The
 * constructor notes which columns have a source; typedRow() uses that list to put the k-th
 * selected value in its column, and typed() converts it. run() and each() take the rows as the
 * select delivers them, while read() takes a record set already fetched. A statement must
 * therefore select its values in the order of the sourced columns.
 */
#include "lib/QUBRAquery.h"

#include <QDate>
#include <QDateTime>

#include <QSqlQuery>

#include "lib/QUBRAdb.h"

namespace {

// Stands for a date that is null, too short, without its hyphens or not in the calendar.
const QDate kNoDate(1900, 1, 1);

int digits(const QString& t, int at, int count) {
    int v = 0;
    for (int i = at; i < at + count; ++i) {
        const int d = t[i].digitValue();
        if (d < 0) return -1;
        v = v * 10 + d;
    }
    return v;
}

// "yyyy-MM-dd…" read by hand: a list reads thousands of them.
QDate dateOf(const QVariant& stored) {
    if (stored.isNull()) return kNoDate;
    if (stored.typeId() == QMetaType::QDateTime || stored.typeId() == QMetaType::QDate) {
        const QDate d = stored.toDate();
        return d.isValid() ? d : kNoDate;
    }
    const QString t = stored.toString();
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return kNoDate;
    // Text after the tenth character is ignored: "2026-12-18 06:38" gives 2026, 12 and 18.
    // "2026-02-30" is no date and gives kNoDate.
    const QDate d(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
    return d.isValid() ? d : kNoDate;
}

}  // namespace

QUBRArecordSet QUBRAstatement::select() const {
    return QUBRA_SYS_DBsqlSelectP(sql, values);
}

QUBRAquery::QUBRAquery(QVector<QUBRAcolumn> columns) : columns_(std::move(columns)) {
    QStringList sources;
    // With the sources "a", none and "b", sourced_ becomes 0, 2 and selectList_ "a,b".
    for (qsizetype c = 0; c < columns_.size(); ++c) {
        if (columns_[c].source.isEmpty()) continue;
        sourced_.append(int(c));
        sources << columns_[c].source;
    }
    selectList_ = sources.join(u',');
}

int QUBRAquery::column(QStringView name) const {
    for (qsizetype c = 0; c < columns_.size(); ++c)
        if (columns_[c].name == name) return int(c);
    Q_ASSERT_X(false, "QUBRAquery::column", "a column that is not declared");
    return -1;
}

QUBRAquery& QUBRAquery::computing(QStringView name, std::function<QVariant(const QUBRAresultRow&)> compute) {
    columns_[column(name)].compute = std::move(compute);
    return *this;
}

QVariant QUBRAquery::typed(QUBRAvalueKind kind, QVariant stored, bool localFile) {
    // A list reads every value of thousands of rows: the usual forms are taken as they come.
    if (!stored.isNull()) {
        // The pointer casts below hold only because the type id is tested before each; a value of
        // another type goes on to QUBRAfield.
        const int type = stored.typeId();
        const void* data = stored.constData();
        switch (kind) {
            case QUBRAvalueKind::Text:
                // Text with a '<' is not taken as it comes but goes through UTF8value().
                if (type == QMetaType::QString && !static_cast<const QString*>(data)->contains(u'<'))
                    return stored;
                break;
            case QUBRAvalueKind::Whole:
                if (type == QMetaType::LongLong) return stored;
                if (type == QMetaType::Int) return QVariant(qint64(*static_cast<const int*>(data)));
                break;
            case QUBRAvalueKind::Amount:
                if (type == QMetaType::Double)
                    return QVariant::fromValue(QUBRAcurrency::fromDouble(*static_cast<const double*>(data)));
                break;
            case QUBRAvalueKind::Flag:
                if (type == QMetaType::Bool) return stored;
                if (type == QMetaType::QString) {
                    const QString& flag = *static_cast<const QString*>(data);
                    // Only these two spellings are settled here; "TRUE" or "1" goes to
                    // BooleanValue().
                    if (flag == QLatin1String("true")) return true;
                    if (flag == QLatin1String("false")) return false;
                }
                break;
            case QUBRAvalueKind::Date:
                break;
        }
    }
    // Dates leave here, null ones too, so the Date case of the switch below is not reached.
    if (kind == QUBRAvalueKind::Date) return dateOf(stored);
    const QUBRAfield f(stored, localFile);
    switch (kind) {
        case QUBRAvalueKind::Text:
            return f.UTF8value();
        case QUBRAvalueKind::Whole:
            return f.IntegerValue();
        case QUBRAvalueKind::Amount:
            return QVariant::fromValue(f.CurrencyValue());
        case QUBRAvalueKind::Flag:
            return f.BooleanValue();
        case QUBRAvalueKind::Date:
            break;
    }
    return QVariant();
}

template <class StoredAt>
QUBRAresultRow QUBRAquery::typedRow(qsizetype available, bool localFile, StoredAt storedAt) const {
    QUBRAresultRow row(columns_.size());
    // With sourced_ 0, 2, value 1 lands in column 2, and column 1 stays as the new row made it,
    // for a completion to fill. Where fewer values come than there are sourced columns, the last
    // ones stay so too.
    for (qsizetype k = 0; k < sourced_.size() && k < available; ++k) {
        const QUBRAcolumn& c = columns_[sourced_[k]];
        QVariant stored = storedAt(int(k));
        // A column with its own text for a missing value keeps it missing.
        if (!(stored.isNull() && !c.none.isEmpty()))
            row[sourced_[k]] = typed(c.kind, std::move(stored), localFile);
    }
    return row;
}

QUBRAresultTable QUBRAquery::run(const QUBRAstatement& statement, const Completion& complete) const {
    QUBRAresultTable table(columns_);
    each(statement, [&](QUBRAresultRow& row) {
        if (complete) complete(row);
        table.appendRow(std::move(row));
    });
    return table;
}

bool QUBRAquery::each(const QUBRAstatement& statement, const Completion& take) const {
    return QUBRA_SYS_DBsqlSelectRows(statement.sql, statement.values, [&](const QSqlQuery& q, bool local) {
        // The values are read while the query stands on this row; `take` gets a row built for it
        // alone, which it may move away, as run() does.
        QUBRAresultRow row = typedRow(sourced_.size(), local, [&q](int k) { return q.value(k); });
        take(row);
    });
}

QUBRAresultTable QUBRAquery::read(const QUBRArecordSet& rs, const Completion& complete) const {
    QUBRAresultTable table(columns_);
    table.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& stored = rs.row(i);
        // The stored row's own length is the limit, so a shorter one is not read past its end.
        QUBRAresultRow row = typedRow(stored.size(), rs.localFile(), [&stored](int k) { return stored[k]; });
        if (complete) complete(row);
        table.appendRow(std::move(row));
    }
    return table;
}
