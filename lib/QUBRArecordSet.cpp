/*
 * Holds a select's rows as the stored variants and converts a value only when it is read. The name
 * and position lookups read the row at the cursor; a column or row that isn't there gives a null
 * field, which the conversions turn into "", 0, false or the no-date text. Column names are
 * reduced to keys by one function, both when they are set and when they are looked up, so the two
 * sides match.
 */
#include "lib/QUBRArecordSet.h"

#include <QDateTime>

namespace {
const QString kNoDate = QStringLiteral("1900-01-01 00:00:00");
}

QString QUBRAfield::StringValue() const {
    return value_.isNull() ? QString() : value_.toString();
}

QString QUBRAfield::UTF8value() const {
    QString out = StringValue();
    // Most of the work is skipped for text without a "<". Case is ignored: "a<qubraret>b" becomes
    // a, a carriage return, b.
    if (out.contains(u'<')) {
        out.replace(QStringLiteral("<QUBRARET>"), QStringLiteral("\r"), Qt::CaseInsensitive);
        out.replace(QStringLiteral("<QUBRASQ>"), QStringLiteral("'"), Qt::CaseInsensitive);
    }
    return out;
}

namespace {
// "yyyy-MM-dd HH:mm:ss" without the format parser: the backup writes one per date of every row.
QString dateTimeText(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // The buffer has four places for the year: 12345 would come out as 2345.
    if (d.year() < 1000 || d.year() > 9999) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char16_t out[19];
    // Fills from the right and pads with zeros: month 3 at 5 with width 2 gives "03".
    const auto put = [&](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) out[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    out[4] = u'-';
    put(5, d.month(), 2);
    out[7] = u'-';
    put(8, d.day(), 2);
    out[10] = u' ';
    put(11, t.hour(), 2);
    out[13] = u':';
    put(14, t.minute(), 2);
    out[16] = u':';
    put(17, t.second(), 2);
    // The length is passed because the buffer has no terminating zero.
    return QString(reinterpret_cast<const QChar*>(out), 19);
}
}  // namespace

QString QUBRAfield::DateXvalue() const {
    if (value_.isNull()) return kNoDate;
    if (value_.typeId() == QMetaType::QDateTime || value_.typeId() == QMetaType::QDate) {
        const QDateTime dt = value_.toDateTime();
        return dt.isValid() ? dateTimeText(dt) : kNoDate;
    }
    const QString text = value_.toString();
    if (text.isEmpty() || text.startsWith(QLatin1String("0000-00-00"))) return kNoDate;
    if (localFile_) return text;
    // A server returning the value as text (as some drivers do) is normalised to the 19-character form.
    const QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Cutting to 19 characters drops a fraction of a second; text that still doesn't parse, such
    // as a date without a time, is returned unchanged.
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : text;
}

qint64 QUBRAfield::IntegerValue() const {
    if (value_.isNull()) return 0;
    bool ok = false;
    const qint64 v = value_.toLongLong(&ok);
    if (ok) return v;
    // Text such as "12.7" is not a whole number, so it is read as a double and cut to 12; text
    // that is no number gives 0.
    return qint64(value_.toDouble());
}

double QUBRAfield::DoubleValue() const {
    return value_.isNull() ? 0.0 : value_.toDouble();
}

QUBRAcurrency QUBRAfield::CurrencyValue() const {
    // The stored type picks the path, so whole numbers never pass through a double and decimal
    // text is read digit by digit from its own form.
    switch (value_.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QUBRAcurrency::fromDouble(value_.toDouble());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return QUBRAcurrency::fromWhole(value_.toLongLong());
        default: {
            if (value_.isNull()) return {};
            const QString text = value_.toString();
            // A server writes a large or tiny binary value with an exponent.
            if (text.contains(u'e', Qt::CaseInsensitive)) return QUBRAcurrency::fromDouble(text.toDouble());
            return QUBRAcurrency::fromText(text);
        }
    }
}

bool QUBRAfield::BooleanValue() const {
    if (value_.isNull()) return false;
    if (value_.typeId() == QMetaType::Bool) return value_.toBool();
    // Other than "true", only a whole number counts: "-1" is true, while "0", "0.5" and "yes" are
    // false.
    const QString text = value_.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok && v != 0;
}

// "MAX(t.X_no)" becomes "max(t.x_no)", then "t.x_no", then "x_no". The parentheses go first, so
// that a dot inside them is still found. One outer pair is removed: "max(abs(x))" gives "abs(x)".
QString QUBRArecordSet::columnKey(const QString& name) {
    QString key = name.trimmed().toLower();
    const qsizetype open = key.indexOf(u'(');
    const qsizetype close = key.lastIndexOf(u')');
    if (open >= 0 && close > open) key = key.mid(open + 1, close - open - 1).trimmed();
    const qsizetype dot = key.lastIndexOf(u'.');
    if (dot >= 0) key = key.mid(dot + 1);
    return key;
}

void QUBRArecordSet::setColumns(const QStringList& names) {
    names_ = names;
    keys_.clear();
    for (const QString& n : names) keys_ << columnKey(n);
}

// The first match wins: with a.id and b.id both keyed "id", the second is reached only by its
// position.
int QUBRArecordSet::columnIndex(const QString& name) const {
    const QString key = columnKey(name);
    for (qsizetype i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return int(i);
    return -1;
}

QUBRAfield QUBRArecordSet::Field(const QString& name) const {
    const int c = columnIndex(name);
    if (c < 0 || pos_ < 0 || pos_ >= rows_.size()) return QUBRAfield(QVariant(), localFile_);
    // Only the row and the column's place among the keys are checked, so an appended row must hold
    // a value for every column.
    return QUBRAfield(rows_[pos_][c], localFile_);
}

// Leaves the cursor where it is. The column must exist, as it is not checked; null values are
// gathered under 0.
QHash<qint64, QVector<int>> QUBRArecordSet::rowsByKey(int column) const {
    QHash<qint64, QVector<int>> out;
    for (int i = 0; i < RecordCount(); ++i)
        out[QUBRAfield(rows_[i][column], localFile_).IntegerValue()].append(i);
    return out;
}

QUBRAfield QUBRArecordSet::IdxField(int oneBased) const {
    const int c = oneBased - 1;
    if (c < 0 || c >= keys_.size() || pos_ < 0 || pos_ >= rows_.size())
        return QUBRAfield(QVariant(), localFile_);
    return QUBRAfield(rows_[pos_][c], localFile_);
}
