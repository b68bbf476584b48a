#include "lib/QUBRAmonthColumns.h"

#include <QHash>

#include "lib/QUBRAdb.h"

QUBRAmonthColumns::QUBRAmonthColumns(int firstYM, int months)
    : first_(firstYM / 100, firstYM % 100, 1), months_(std::max(1, months)) {}

int QUBRAmonthColumns::ymAt(int i) const {
    const QDate d = first_.addMonths(i);
    return d.year() * 100 + d.month();
}

int QUBRAmonthColumns::placeOf(int ym) const {
    const int i = (ym / 100 - first_.year()) * 12 + (ym % 100 - first_.month());
    return i >= 0 && i < months_ && ym % 100 >= 1 && ym % 100 <= 12 ? i : -1;
}

QString QUBRAmonthColumns::monthOf(const QString& dateColumn) {
    // The local file keeps date-times as "yyyy-MM-dd HH:mm:ss" texts.
    if (QUBRAdbFLGrealSQL)
        return QStringLiteral("(cast(substr(%1,1,4) as integer)*100+cast(substr(%1,6,2) as integer))")
            .arg(dateColumn);
    return QStringLiteral("extract(year_month from %1)").arg(dateColumn);
}

QString QUBRAmonthColumns::columnName(QStringView value, int place) {
    return value.toString() + QString::number(place).rightJustified(2, u'0');
}

QUBRAresultTable QUBRAmonthColumns::pivot(const QUBRAresultTable& grouped, const QStringList& keys,
                                          QStringView monthColumn, const QVector<QUBRAcolumn>& values) const {
    QVector<int> keyAt;
    QVector<QUBRAcolumn> columns;
    for (const QString& k : keys) {
        keyAt << grouped.columnIndex(k);
        Q_ASSERT(keyAt.back() >= 0);
        columns << grouped.columns()[keyAt.back()];
        columns.back().compute = {};
    }
    QVector<int> valueAt;
    for (const QUBRAcolumn& v : values) valueAt << grouped.columnIndex(v.name);
    const int month = grouped.columnIndex(monthColumn);
    for (int place = 1; place <= months_ + 1; ++place)
        for (const QUBRAcolumn& v : values) {
            QUBRAcolumn c = v;
            c.name = columnName(v.name, place);
            c.source.clear();
            c.compute = {};
            if (place <= months_) {
                const int ym = ymAt(place - 1);
                c.heading = QString::number(ym / 100) + u'年' + QString::number(ym % 100) + u'月';
            }
            columns << c;
        }

    const int width = int(values.size());
    const int first = int(keys.size());
    // The sums of each key, place by place, kept exact until the rows are made.
    QVector<QUBRAresultRow> keyRows;
    QVector<QVector<QUBRAcurrency>> sums;
    QHash<QString, int> rowOf;
    QString id;
    for (const QUBRAresultRow& row : grouped.rows()) {
        const int place = placeOf(row[month].toInt());
        if (place < 0) continue;
        id.clear();
        for (int k : keyAt) id += row[k].toString() + u'\x1f';
        auto found = rowOf.constFind(id);
        int r;
        if (found == rowOf.cend()) {
            r = int(keyRows.size());
            rowOf.insert(id, r);
            QUBRAresultRow keyRow;
            for (int k : keyAt) keyRow << row[k];
            keyRows << keyRow;
            sums << QVector<QUBRAcurrency>((months_ + 1) * width);
        } else {
            r = *found;
        }
        for (int v = 0; v < width; ++v) {
            const QUBRAcurrency a = grouped.amount(row, valueAt[v]);
            sums[r][place * width + v] = sums[r][place * width + v] + a;
            sums[r][months_ * width + v] = sums[r][months_ * width + v] + a;
        }
    }

    QUBRAresultTable out(columns);
    out.reserve(int(keyRows.size()));
    for (int r = 0; r < keyRows.size(); ++r) {
        QUBRAresultRow row = keyRows[r];
        row.reserve(columns.size());
        for (int i = 0; i < sums[r].size(); ++i) {
            const QUBRAcolumn& c = columns[first + i];
            row << (c.kind == QUBRAvalueKind::Whole ? QVariant(sums[r][i].units() / QUBRAcurrency::kScale)
                                                    : QVariant::fromValue(sums[r][i]));
        }
        out.appendRow(std::move(row));
    }
    return out;
}
