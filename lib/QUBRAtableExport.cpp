/*
 * Turns the listed columns of a result table into lines of text and hands them to the writer one
 * line at a time. A whole table goes through the same row-by-row path as rows read straight from a
 * query, and loose fields can be joined on their own. Both ways put each field through one helper,
 * so the rules for separators, quotes and line breaks sit in one place.
 */
#include "lib/QUBRAtableExport.h"

#include <algorithm>

#include <QStringList>

namespace {

void appendField(QString& out, const QString& field, QChar separator, QUBRAtableExport::Quoting quoting) {
    // One look through the field for what a TAB-separated line cannot hold.
    const auto breaksLine = [&field] {
        return std::any_of(field.cbegin(), field.cend(),
                           [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; });
    };
    if (separator == u'\t' && breaksLine()) {
        // Unquoted fields: a TAB or line break of its own would split the row.
        QString flat = field;
        // CRLF goes first so that it becomes one space; the loop below would make two of it.
        flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar& c : flat)
            if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
        out += flat;
        return;
    }
    // Quotes go with the comma alone: with another separator the field is written as it is, even
    // under Quoting::Always.
    if (separator != u',' || !(quoting == QUBRAtableExport::Quoting::Always || field.contains(u',') ||
                               field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n'))) {
        out += field;
        return;
    }
    out += u'"';
    // A field 5" pipe is written as "5"" pipe".
    if (field.contains(u'"'))
        out += QString(field).replace(u'"', QStringLiteral("\"\""));
    else
        out += field;
    out += u'"';
}

}  // namespace

QString QUBRAtableExport::line(const QStringList& fields, QChar separator, Quoting quoting) {
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        appendField(out, fields[i], separator, quoting);
    }
    return out;
}

// The writer and the columns are held by reference, so both must outlive this object.
QUBRAtableExport::Lines::Lines(QUBRAexportWriter& writer, const QVector<QUBRAcolumn>& columns,
                               QChar separator, Quoting quoting)
    : writer_(writer), columns_(columns), separator_(separator), quoting_(quoting) {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].listed) listed_ << c;
}

void QUBRAtableExport::Lines::heading() {
    QStringList headings;
    for (int c : listed_) headings << columns_[c].heading;
    writer_.writeLine(line(headings, separator_));
}

void QUBRAtableExport::Lines::row(const QUBRAresultRow& row) {
    // Unlike clear(), resize(0) keeps the buffer's memory for the next row.
    line_.resize(0);
    for (qsizetype i = 0; i < listed_.size(); ++i) {
        if (i) line_ += separator_;
        const QUBRAcolumn& column = columns_[listed_[i]];
        // A stored value is formatted where it lies; only a computed one is made.
        const qsizetype c = listed_[i];
        // A row may hold fewer values than there are columns; row[c] would then read past its end,
        // so valueOf() is asked instead.
        const QString text = column.compute || c >= row.size()
                                 ? QUBRAresultTable::text(column, QUBRAresultTable::valueOf(column, row, int(c)))
                                 : QUBRAresultTable::text(column, row[c]);
        appendField(line_, text, separator_, quoting_);
    }
    writer_.writeLine(line_);
}

void QUBRAtableExport::write(QUBRAexportWriter& writer, const QUBRAresultTable& table, QChar separator,
                             bool heading, Quoting quoting) {
    Lines lines(writer, table.columns(), separator, quoting);
    if (heading) lines.heading();
    for (const QUBRAresultRow& row : table.rows()) lines.row(row);
}
