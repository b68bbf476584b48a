#pragma once

#include <QString>
#include <QTextStream>

#include <functional>
#include <optional>

#include "data/MSTschema.h"
#include "lib/QUBRAresult.h"

// Reports the progress of one block: the value (raised by 100 per page of rows,
// so it may pass the maximum on the last page) and the maximum (the row count).
using MSTbackupProgress = std::function<void(int value, int maximum)>;

// Writes one table's block of the backup file: the table line (name, TAB, row
// count), the column line (names joined by TAB) and one line per row in U_CODE
// order, every value followed by a TAB. Dates, numbers and texts are quoted,
// booleans bare; an empty date-time is the no-date value; a TAB inside a text is
// "<QUBRA09>", the "<" of a text that spells a token "<QUBRA3C>", and line breaks
// become "<QUBRA0D0A>", "<QUBRA0D>", "<QUBRA0A>". Numbers take their column's
// fixed decimals unless that would round them: then every digit is written.
// The count and the rows come from one consistent read, so the table line always
// counts the row lines that follow. A failing select has been reported by the
// library; the block then says it is short. A stop asked for ends it between pages.
// The whole-company backup reads larger pages: a round trip per hundred rows costs.
class MSTbackupBlock {
public:
    // What a block holds: its columns in file order, whether a column line follows the
    // table line, and whether a zero number keeps its decimals ("0.00").
    struct Layout {
        QVector<MSTschema::BackupColumn> columns;
        bool columnLine = true;
        bool zeroWithDecimals = false;
    };
    // The block of the process price file: every column in creation order, numbers
    // with two decimals, no column line.
    static Layout processPriceLayout(const MSTschema& schema);

    static QUBRAresult write(QTextStream& out, const MSTschema& schema,
                             const MSTbackupProgress& progress = {},
                             const std::function<bool()>& stopRequested = {}, int pageRows = 100);
    static QUBRAresult write(QTextStream& out, const QString& table, const Layout& layout,
                             const MSTbackupProgress& progress, const std::function<bool()>& stopRequested,
                             int pageRows);
    // A block in pieces: its table and column lines for `total` rows, then the row lines
    // of the keys above `after` up to `upTo` (either open), which must number `total`.
    static void writeHeader(QTextStream& out, const QString& table, const Layout& layout, int total);
    static QUBRAresult writeRows(QTextStream& out, const QString& table, const Layout& layout,
                                 std::optional<qint64> after, std::optional<qint64> upTo, int total,
                                 const MSTbackupProgress& progress,
                                 const std::function<bool()>& stopRequested, int pageRows);

    // The line-break tokens over a whole row line: CR LF first, then CR, then LF.
    static QString encodeLineBreaks(QString line);
    // A decimal with its fixed number of decimals (0..4, rounded exactly, halves away
    // from zero), a leading "-" when negative, "0" for zero. With noLeadingZero a
    // positive value below 1 has no 0 before the point (".50").
    static QString formatDecimal(double value, int decimals, bool noLeadingZero = false);
    // The fixed form when it is exact, otherwise the shortest text that reads back as the value.
    static QString formatNumber(double value, int decimals, bool noLeadingZero = false);
    static QString fullPrecision(double value);
    // A text value as written, before the line-break tokens, and one field read back
    // (the line-break tokens included).
    static QString encodeText(QString text);
    static QString decodeText(QString text);

private:
    // The row line of one row's values (in column order), with its end of line, added to `out`.
    static void appendRow(QString& out, const QVariant* row, bool localFile, const Layout& layout);
    static void appendNumber(QString& out, double value, int decimals, bool noLeadingZero);
    static void writePage(QTextStream& out, const QString& page);
};
