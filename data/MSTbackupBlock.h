#pragma once

#include <QString>
#include <QTextStream>

#include <functional>

#include "data/MSTschema.h"

class QUBRArecordSet;

// Reports the progress of one block: the value (raised by 100 per page of rows,
// so it may pass the maximum on the last page) and the maximum (the row count).
using MSTbackupProgress = std::function<void(int value, int maximum)>;

// Writes one table's block of the backup file: the table line (name, TAB, row
// count), the column line (names joined by TAB) and one line per row in U_CODE
// order, every value followed by a TAB. Dates, numbers and texts are quoted,
// booleans bare; an empty date-time is the no-date value; a TAB inside a text is
// "<QUBRA09>" and line breaks become "<QUBRA0D0A>", "<QUBRA0D>", "<QUBRA0A>".
// The count and the rows come from one consistent read, so the table line always
// counts the row lines that follow. A failing select is the library's business.
class MSTbackupBlock {
public:
    static void write(QTextStream& out, const MSTschema& schema, const MSTbackupProgress& progress = {});

    // The line-break tokens over a whole row line: CR LF first, then CR, then LF.
    static QString encodeLineBreaks(QString line);
    // A decimal with its fixed number of decimals (0..4, rounded exactly, halves away
    // from zero), a leading "-" when negative, "0" for zero. With noLeadingZero a
    // positive value below 1 has no 0 before the point (".50").
    static QString formatDecimal(double value, int decimals, bool noLeadingZero = false);

private:
    static QString rowLine(const QUBRArecordSet& rs, const MSTschema& schema);
};
