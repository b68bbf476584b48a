#include "lib/QUBRAtableExport.h"

#include <QStringList>

QString QUBRAtableExport::line(const QStringList& fields, QChar separator, Quoting quoting) {
    if (separator != u',') return fields.join(separator);
    QStringList quoted;
    for (QString f : fields) {
        if (quoting == Quoting::Always || f.contains(u',') || f.contains(u'"') || f.contains(u'\r') ||
            f.contains(u'\n'))
            f = u'"' + f.replace(u'"', QStringLiteral("\"\"")) + u'"';
        quoted << f;
    }
    return quoted.join(u',');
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
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList fields;
        for (int c : listed) fields << table.text(r, c);
        writer.writeLine(line(fields, separator, quoting));
    }
}
