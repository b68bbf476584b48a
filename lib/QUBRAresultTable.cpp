/*
 * Turns rows of typed values into exact sums, shares, ranks, display texts and a sort order, and
 * divides a width among columns. A column's kind picks how its cells are read, written and
 * compared, and its compute function, where set, stands in for the stored cell. Sums are added up
 * as QUBRAcurrency through amount() and go back to the column's kind before text() writes them.
 * addShare() and addRank() append a cell to every row and then the column itself, so cells and
 * columns stay aligned only if they matched before the call.
 */
#include "lib/QUBRAresultTable.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "lib/QUBRAformat.h"
#include "lib/QUBRArate.h"

QUBRAcolumn QUBRAcolumn::shown(QStringView name, QStringView heading) {
    QUBRAcolumn c;
    c.name = name.toString();
    c.heading = heading.toString();
    return c;
}

QUBRAcolumn QUBRAcolumn::carried(QStringView name) {
    QUBRAcolumn c = shown(name, name);
    c.listed = false;
    return c;
}

QUBRAcolumn& QUBRAcolumn::whole(QStringView wholePattern) {
    kind = QUBRAvalueKind::Whole;
    pattern = wholePattern.toString();
    align = 3;
    return *this;
}

QUBRAcolumn& QUBRAcolumn::amount(QStringView wholePattern, QStringView otherPattern) {
    kind = QUBRAvalueKind::Amount;
    pattern = wholePattern.toString();
    decimalsPattern = otherPattern.toString();
    align = 3;
    return *this;
}

QUBRAcolumn& QUBRAcolumn::date(QStringView datePattern) {
    kind = QUBRAvalueKind::Date;
    pattern = datePattern.toString();
    return *this;
}

int QUBRAresultTable::columnIndex(QStringView name) const {
    for (qsizetype c = 0; c < columns_.size(); ++c)
        if (columns_[c].name == name) return int(c);
    return -1;
}

QUBRAcurrency QUBRAresultTable::amount(const QUBRAresultRow& row, int c) const {
    const QUBRAcolumn& column = columns_[c];
    // Totals read every row of a list at each load: a stored value is read in place.
    const QVariant computed = column.compute ? column.compute(row) : QVariant();
    // A reference, so `computed` has to be a named local that outlives it; a column without
    // compute needs a cell at `c` in the row.
    const QVariant& v = column.compute ? computed : row[c];
    if (v.isNull()) return QUBRAcurrency();
    if (column.kind == QUBRAvalueKind::Whole) return QUBRAcurrency::fromWhole(v.toLongLong());
    if (v.metaType() == QMetaType::fromType<QUBRAcurrency>())
        return *static_cast<const QUBRAcurrency*>(v.constData());
    return v.value<QUBRAcurrency>();
}

QUBRAcurrency QUBRAresultTable::sum(int c, const std::function<bool(const QUBRAresultRow&)>& where) const {
    QUBRAcurrency total;
    for (qsizetype r = 0; r < rows_.size(); ++r)
        if (!where || where(rows_[r])) total = total + amount(rows_[r], c);
    return total;
}

// A whole column's cells are read as integers, so its sum goes back to one before text() formats
// it.
QVariant QUBRAresultTable::sumValue(int c, QUBRAcurrency total) const {
    return columns_[c].kind == QUBRAvalueKind::Whole ? QVariant(total.wholePart())
                                                     : QVariant::fromValue(total);
}

QString QUBRAresultTable::sumText(int c, QUBRAcurrency total) const {
    return text(columns_[c], sumValue(c, total));
}

// `of` must name a column of this table, because the index found is used as it comes.
void QUBRAresultTable::addShare(QStringView of, QUBRAcolumn column, int decimals) {
    const int c = columnIndex(of);
    const QUBRAcurrency total = sum(c);
    // The size of the last kept decimal in ten-thousandths: 1 decimal gives 1000, and 4 or more
    // give 1.
    qint64 step = 1;
    for (int d = decimals; d < 4; ++d) step *= 10;
    for (qsizetype r = 0; r < rows_.size(); ++r) {
        if (total.units() == 0) {
            rows_[r].append(QVariant());
            continue;
        }
        const QUBRAcurrency value = amount(rows_[r], c);
        // A total past the range holds no figure to divide: the share of every row but an
        // empty one is past it too, never one of its clamped digits.
        if (total.pastRange() && value.units() != 0) {
            rows_[r].append(QVariant::fromValue(QUBRAcurrency::fromWhole(QUBRArate::kPast)));
            continue;
        }
        // value × 100 / total in ten-thousandths, then to `decimals`, halves away from zero.
        const __int128 num = __int128(value.units()) * 100 * QUBRAcurrency::kScale;
        // With `step` in the divisor the quotient counts last-decimal steps: 1 of 3 at one decimal
        // gives 333.3, kept as 333, then times 1000 is 333000 units, or 33.3.
        const __int128 den = __int128(total.units()) * step;
        const bool negative = (num < 0) != (den < 0);
        // The sign is taken off first, so adding half the divisor rounds negative shares away from
        // zero too.
        const __int128 n = num < 0 ? -num : num, d = den < 0 ? -den : den;
        const qint64 q = qint64((n + d / 2) / d) * step;
        rows_[r].append(QVariant::fromValue(QUBRAcurrency::fromUnits(negative ? -q : q)));
    }
    // Set whatever the caller declared, since the cells appended above hold QUBRAcurrency.
    column.kind = QUBRAvalueKind::Amount;
    columns_.append(std::move(column));
}

void QUBRAresultTable::addRank(QStringView of, QUBRAcolumn column) {
    const int c = columnIndex(of);
    QVector<QUBRAcurrency> values;
    for (qsizetype r = 0; r < rows_.size(); ++r) values << amount(rows_[r], c);
    std::sort(values.begin(), values.end(), std::greater<>());
    for (qsizetype r = 0; r < rows_.size(); ++r) {
        // The search must use the same descending order as the sort; it lands on the first of
        // equal values, so 50, 30, 30, 10 rank 1, 2, 2, 4.
        const auto first =
            std::lower_bound(values.begin(), values.end(), amount(rows_[r], c), std::greater<>());
        rows_[r].append(qint64(first - values.begin()) + 1);
    }
    column.kind = QUBRAvalueKind::Whole;
    columns_.append(std::move(column));
}

QString QUBRAresultTable::text(const QUBRAcolumn& column, const QVariant& value) {
    // Tested before the kind, so a missing number or date shows as `none` and not as a zero or an
    // empty date.
    if (value.isNull()) return column.none;
    switch (column.kind) {
        case QUBRAvalueKind::Text:
            // Most texts are held as strings: taken as they are, without a conversion.
            if (value.typeId() == QMetaType::QString) return *static_cast<const QString*>(value.constData());
            return value.toString();
        case QUBRAvalueKind::Whole:
            return column.pattern.isEmpty()
                       ? QString::number(value.toLongLong())
                       : QUBRAformat::number(QUBRAcurrency::fromWhole(value.toLongLong()), column.pattern);
        case QUBRAvalueKind::Amount: {
            const QUBRAcurrency v = value.value<QUBRAcurrency>();
            const bool whole = v.units() % QUBRAcurrency::kScale == 0;
            const QString& pattern =
                whole || column.decimalsPattern.isEmpty() ? column.pattern : column.decimalsPattern;
            return QUBRAformat::number(v, pattern.isEmpty() ? QUBRAformat::kWhole : QStringView(pattern));
        }
        case QUBRAvalueKind::Date:
            return QUBRAformat::date(
                value.toDate(), column.pattern.isEmpty() ? QUBRAformat::kDate : QStringView(column.pattern));
        case QUBRAvalueKind::Flag:
            return QString();
    }
    return QString();
}

int QUBRAresultTable::compare(const QUBRAcolumn& column, const QVariant& a, const QVariant& b) {
    // Nulls come before every value, and two nulls are equal.
    if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (column.kind) {
        case QUBRAvalueKind::Text:
            return a.toString().compare(b.toString());
        case QUBRAvalueKind::Whole:
            return order(a.toLongLong(), b.toLongLong());
        case QUBRAvalueKind::Amount:
            return order(a.value<QUBRAcurrency>(), b.value<QUBRAcurrency>());
        case QUBRAvalueKind::Date:
            return order(a.toDate(), b.toDate());
        case QUBRAvalueKind::Flag:
            return order(a.toBool(), b.toBool());
    }
    return 0;
}

// For "50,*,2*,25%" over 400, the fixed columns take 50 and 100, and the 250 left is split into 83
// and 167.
QVector<int> QUBRAcolumnWidths(const QString& widths, int columns, int available) {
    enum class Kind { Pixels, Share };
    struct Field {
        Kind kind;
        double value;
    };
    const QStringList fields = widths.split(u',');
    QVector<Field> parsed;
    double fixed = 0;
    double shares = 0;
    for (int c = 0; c < columns; ++c) {
        const QString field = c < fields.size() ? fields[c].trimmed() : QString();
        bool ok = false;
        // A field that is missing, empty or not a readable number stays one plain share.
        Field f{Kind::Share, 1};
        if (field.endsWith(u'*')) {
            const QString weight = field.chopped(1).trimmed();
            const double w = weight.isEmpty() ? 1 : weight.toDouble(&ok);
            // A negative weight counts as 0, and an unreadable one as 1.
            f = Field{Kind::Share, weight.isEmpty() || ok ? std::max(w, 0.0) : 1};
        } else if (field.endsWith(u'%')) {
            const double percent = field.chopped(1).trimmed().toDouble(&ok);
            if (ok) f = Field{Kind::Pixels, std::max(0.0, std::floor(available * percent / 100.0))};
        } else if (!field.isEmpty()) {
            const double pixels = field.toDouble(&ok);
            if (ok) f = Field{Kind::Pixels, std::max(0.0, std::floor(pixels))};
        }
        if (f.kind == Kind::Pixels)
            fixed += f.value;
        else
            shares += f.value;
        parsed.append(f);
    }

    // What the fixed columns leave is shared out; the last share column takes the rest.
    const int left = std::max(0, available - int(fixed));
    // Only a share with weight can take the remainder, so a trailing "0*" column stays at 0.
    int lastShare = -1;
    for (int c = 0; c < columns; ++c)
        if (parsed[c].kind == Kind::Share && parsed[c].value > 0) lastShare = c;
    QVector<int> result(columns, 0);
    int given = 0;
    for (int c = 0; c < columns; ++c) {
        if (parsed[c].kind == Kind::Pixels) {
            // Fixed widths are never shrunk, so together they can exceed `available`; the shares
            // then get 0.
            result[c] = int(parsed[c].value);
        } else if (c == lastShare) {
            // Taking what is left, not its own rounded share, hands this column the pixels lost to
            // rounding down.
            result[c] = left - given;
        } else if (shares > 0) {
            result[c] = int(std::floor(left * parsed[c].value / shares));
            given += result[c];
        }
    }
    return result;
}
