#include "lib/QUBRAtableExport.h"

#include <QStringList>

namespace {

void appendField(QString& out, const QString& field, QChar separator, QUBRAtableExport::Quoting quoting) {
    if (separator == u'\t' && (field.contains(u'\t') || field.contains(u'\r') || field.contains(u'\n'))) {
        // Unquoted fields: a TAB or line break of its own would split the row.
        QString flat = field;
        flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar& c : flat)
            if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
        out += flat;
        return;
    }
    if (separator != u',' || !(quoting == QUBRAtableExport::Quoting::Always || field.contains(u',') ||
                               field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n'))) {
        out += field;
        return;
    }
    out += u'"';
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

void QUBRAtableExport::write(QUBRAexportWriter& writer, const QUBRAresultTable& table, QChar separator,
                             bool heading, Quoting quoting) {
    QVector<int> listed;
    QStringList headings;
    for (int c = 0; c < table.columns().size(); ++c) {
        if (!table.columns()[c].listed) continue;
        listed << c;
        headings << table.columns()[c].heading;
    }
    if (heading) writer.writeLine(line(headings, separator));
    QString row;  // one buffer for every row's line
    for (int r = 0; r < table.rowCount(); ++r) {
        row.resize(0);
        for (qsizetype i = 0; i < listed.size(); ++i) {
            if (i) row += separator;
            appendField(row, table.text(r, listed[i]), separator, quoting);
        }
        writer.writeLine(row);
    }
}
