#pragma once

#include <QString>

#include "lib/QUBRAresult.h"
#include <QVector>

class QUBRAjobContext;

// The postal-code dictionary file and its load into TBLqubraZIP. The whole file is
// read and checked first; the table is then replaced in one transaction, so a bad
// file or a stopped load leaves the old dictionary as it was.
class QUBRAzipDictionary {
public:
    struct Record {
        QString zip1;  // three characters
        QString zip2;  // four characters
        QString addr;
    };

    // Reads the file (UTF-8, or Shift_JIS when it is not UTF-8; any line ends).
    // On failure returns false with a message for the user in `error`.
    static bool read(const QString& path, QVector<Record>& records, QString& error);
    // Replaces the table's rows in one transaction; a failure's message says what went
    // wrong ("中止しました。" when the context asked to stop) and nothing is changed.
    static QUBRAresult replaceTable(const QVector<Record>& records, QUBRAjobContext* context);
    // The stored forms of the two code parts.
    static QString normaliseZip1(const QString& field);
    static QString normaliseZip2(const QString& field);
};
