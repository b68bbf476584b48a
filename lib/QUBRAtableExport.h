#pragma once

#include <QChar>

#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAresultTable.h"

// Writes a result table as a text export: a heading line (unless left out) and one
// line per row, the listed columns' values by their formats, joined by a separator.
// With "," a field holding the separator, a quote or a line break is quoted, its
// quotes doubled, as spreadsheet programs read it; Quoting::Always quotes every field
// of the rows (not the heading) for files whose readers expect each one quoted. With a
// TAB, fields are never quoted: a field's own TAB or line break (CRLF, CR or LF) is
// written as one space, so each row stays one line.
class QUBRAtableExport {
public:
    enum class Quoting { AsNeeded, Always };
    static void write(QUBRAexportWriter& writer, const QUBRAresultTable& table, QChar separator = u'\t',
                      bool heading = true, Quoting quoting = Quoting::AsNeeded);
    // One line of fields.
    static QString line(const QStringList& fields, QChar separator, Quoting quoting = Quoting::AsNeeded);

    // The same lines a row at a time, for rows read straight from a query (QUBRAquery::each)
    // without a table: a row's listed columns are those of `columns`.
    class Lines {
    public:
        Lines(QUBRAexportWriter& writer, const QVector<QUBRAcolumn>& columns, QChar separator = u'\t',
              Quoting quoting = Quoting::AsNeeded);
        void heading();
        void row(const QUBRAresultRow& row);

    private:
        QUBRAexportWriter& writer_;
        const QVector<QUBRAcolumn>& columns_;
        QChar separator_;
        Quoting quoting_;
        QVector<int> listed_;
        QString line_;  // one buffer for every row's line
    };
};
