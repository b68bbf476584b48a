/*
 * Turns rows grouped by key and month, or key and day, into one row per key with a column for each
 * place and value and a total at the end. The run is a first date and a count, and byDay_ decides
 * whether places step by days or months. pivot takes its columns from pivotColumns, finds each
 * row's place with placeOf, gathers with addSum and completes the rows with appendSums. These
 * share one layout, place by place with the values side by side, so a change to it must be made in
 * all of them.
 */
#include "lib/QUBRAmonthColumns.h"

#include <QHash>

#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"

// 202512 splits into 2025 and 12. Starting on the 1st keeps addMonths exact, as no month is too
// short for that day.
QUBRAmonthColumns::QUBRAmonthColumns(int firstYM, int months)
    : first_(firstYM / 100, firstYM % 100, 1), count_(std::max(1, months)) {}

QUBRAmonthColumns QUBRAmonthColumns::days(QDate first, int days) {
    QUBRAmonthColumns run(first.year() * 100 + first.month(), 1);
    run.first_ = first;
    run.count_ = std::max(1, days);
    run.byDay_ = true;
    return run;
}

// 202402 gives 29 days from 1 February 2024.
QUBRAmonthColumns QUBRAmonthColumns::daysOf(int ym) {
    const QDate first(ym / 100, ym % 100, 1);
    return days(first, first.daysInMonth());
}

// placeOf undoes this: 31 December 2025 is 20251231 in a run of days, and December 2025 is 202512
// in one of months.
int QUBRAmonthColumns::keyAt(int i) const {
    if (!byDay_) return ymAt(i);
    const QDate d = dayAt(i);
    return d.year() * 10000 + d.month() * 100 + d.day();
}

QString QUBRAmonthColumns::heading(int i) const {
    if (!byDay_) {
        const int ym = ymAt(i);
        return QString::number(ym / 100) + u'年' + QString::number(ym % 100) + u'月';
    }
    // The last day itself is compared, not until(): for 1 to 31 December until() is already 1
    // January, and every heading would name the month.
    const QDate d = dayAt(i);
    const QDate last = dayAt(count_ - 1);
    const bool oneMonth = first_.year() == last.year() && first_.month() == last.month();
    // Sunday is day 1 of the week the day names count from.
    return (oneMonth ? QString() : QString::number(d.month()) + u'月') + QString::number(d.day()) +
           QStringLiteral("日 (") + QUBRAgetJapaneseDayName(d.dayOfWeek() % 7 + 1, false) + u')';
}

int QUBRAmonthColumns::ymAt(int i) const {
    const QDate d = first_.addMonths(i);
    return d.year() * 100 + d.month();
}

int QUBRAmonthColumns::placeOf(int key) const {
    if (byDay_) {
        // 20251231 splits into 2025, 12 and 31. A key that is no date, such as 0, gives -1.
        const QDate d(key / 10000, key / 100 % 100, key % 100);
        const qint64 i = d.isValid() ? first_.daysTo(d) : -1;
        return i >= 0 && i < count_ ? int(i) : -1;
    }
    // In a run from 202511 the key 202602 is at 1 × 12 + (2 - 11) = 3. The month is checked as
    // well, since 202513 would otherwise land on the place of 202601.
    const int i = (key / 100 - first_.year()) * 12 + (key % 100 - first_.month());
    return i >= 0 && i < count_ && key % 100 >= 1 && key % 100 <= 12 ? i : -1;
}

// Both engines give the same integer, 202512 for any day of December 2025, so placeOf needs no
// case for either.
QString QUBRAmonthColumns::monthOf(const QString& dateColumn) {
    // The local file keeps date-times as "yyyy-MM-dd HH:mm:ss" texts.
    if (QUBRAdbFLGrealSQL)
        return QStringLiteral("(cast(substr(%1,1,4) as integer)*100+cast(substr(%1,6,2) as integer))")
            .arg(dateColumn);
    return QStringLiteral("extract(year_month from %1)").arg(dateColumn);
}

QString QUBRAmonthColumns::dayOf(const QString& dateColumn) {
    if (QUBRAdbFLGrealSQL)
        return QStringLiteral(
                   "(cast(substr(%1,1,4) as integer)*10000+cast(substr(%1,6,2) as integer)*100+"
                   "cast(substr(%1,9,2) as integer))")
            .arg(dateColumn);
    return QStringLiteral("(year(%1)*10000+month(%1)*100+dayofmonth(%1))").arg(dateColumn);
}

// Two digits are the least, not the most: place 100 of a long run of days gives "price100".
QString QUBRAmonthColumns::columnName(QStringView value, int place) {
    return value.toString() + QString::number(place).rightJustified(2, u'0');
}

QVector<QUBRAcolumn> QUBRAmonthColumns::pivotColumns(QVector<QUBRAcolumn> keys,
                                                     const QVector<QUBRAcolumn>& values) const {
    for (QUBRAcolumn& k : keys) k.compute = {};
    // The place after the last is the total, which keeps the template's heading. With 12 months
    // and 2 values this makes 13 × 2 = 26 columns, in the order addSum stores its sums.
    for (int place = 1; place <= count_ + 1; ++place)
        for (const QUBRAcolumn& v : values) {
            QUBRAcolumn c = v;
            c.name = columnName(v.name, place);
            c.source.clear();
            c.compute = {};
            if (place <= count_) c.heading = heading(place - 1);
            keys << c;
        }
    return keys;
}

void QUBRAmonthColumns::appendSums(QUBRAresultRow& row, const QVector<QUBRAcurrency>& sums,
                                   const QVector<QUBRAcolumn>& columns) {
    // The sums belong to the last columns: with 28 columns and 26 sums the first two are keys,
    // which `row` must already hold.
    const qsizetype first = columns.size() - sums.size();
    row.reserve(columns.size());
    for (qsizetype i = 0; i < sums.size(); ++i)
        row << (columns[first + i].kind == QUBRAvalueKind::Whole
                    ? QVariant(sums[i].units() / QUBRAcurrency::kScale)
                    : QVariant::fromValue(sums[i]));
}

// `place` runs from 0 to count_ - 1 and `value` stays below `width`. With 12 months and 2 values,
// place 3 and value 1 add to index 7 and to the total at 25.
void QUBRAmonthColumns::addSum(QVector<QUBRAcurrency>& sums, int place, int value, int width,
                               QUBRAcurrency amount) const {
    if (sums.isEmpty()) sums.resize((count_ + 1) * width);
    sums[place * width + value] = sums[place * width + value] + amount;
    sums[count_ * width + value] = sums[count_ * width + value] + amount;
}

QUBRAresultTable QUBRAmonthColumns::pivot(const QUBRAresultTable& grouped, const QStringList& keys,
                                          QStringView monthColumn, const QVector<QUBRAcolumn>& values) const {
    QVector<int> keyAt;
    QVector<QUBRAcolumn> keyColumns;
    for (const QString& k : keys) {
        keyAt << grouped.columnIndex(k);
        // Every name in `keys` must be a column of `grouped`; the assertion tells in debug builds
        // only.
        Q_ASSERT(keyAt.back() >= 0);
        keyColumns << grouped.columns()[keyAt.back()];
    }
    const QVector<QUBRAcolumn> columns = pivotColumns(keyColumns, values);
    QVector<int> valueAt;
    for (const QUBRAcolumn& v : values) valueAt << grouped.columnIndex(v.name);
    const int month = grouped.columnIndex(monthColumn);

    const int width = int(values.size());
    // The sums of each key, place by place, kept exact until the rows are made.
    QVector<QUBRAresultRow> keyRows;
    // sums[r] belongs to keyRows[r], so the two are always appended together.
    QVector<QVector<QUBRAcurrency>> sums;
    QHash<QString, int> rowOf;
    QString id;
    for (const QUBRAresultRow& row : grouped.rows()) {
        const int place = placeOf(row[month].toInt());
        // Dropped before its key is noted, so a key with rows only outside the run gets no row at
        // all.
        if (place < 0) continue;
        id.clear();
        // The separator keeps the keys "ab", "c" apart from "a", "bc".
        for (int k : keyAt) id += row[k].toString() + u'\x1f';
        auto found = rowOf.constFind(id);
        int r;
        if (found == rowOf.cend()) {
            r = int(keyRows.size());
            rowOf.insert(id, r);
            QUBRAresultRow keyRow;
            for (int k : keyAt) keyRow << row[k];
            keyRows << keyRow;
            sums << QVector<QUBRAcurrency>();
        } else {
            r = *found;
        }
        // Adds rather than sets, so several grouped rows of one key and place sum up.
        for (int v = 0; v < width; ++v) addSum(sums[r], place, v, width, grouped.amount(row, valueAt[v]));
    }

    QUBRAresultTable out(columns);
    out.reserve(int(keyRows.size()));
    for (int r = 0; r < keyRows.size(); ++r) {
        QUBRAresultRow row = keyRows[r];
        appendSums(row, sums[r], columns);
        out.appendRow(std::move(row));
    }
    return out;
}
