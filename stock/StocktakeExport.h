#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRAresult.h"

// The stocktake check sheet as a Shift_JIS text file on the Desktop: a title line of
// the day and branch the sheet was loaded for, a heading line of three fields, and one
// line per row of the sheet: name, computed stock, counted quantity and mark as the
// sheet shows them, each followed by a TAB. A TAB or line break inside a cell is
// written as one space, so every row stays one line.
class StocktakeExport {
public:
    // "ZAIKOCHECK-20240305-140509.txt"
    static QString fileName(const QDateTime& at);
    // `rows`: the texts of each row's name, stock, count and mark, in the sheet's order.
    static QStringList lines(QDate date, const QString& branchName, const QVector<QStringList>& rows);
    // Writes the file named for `at` on the Desktop; a failure leaves no file.
    static QUBRAresult write(QDate date, const QString& branchName, const QVector<QStringList>& rows,
                             const QDateTime& at);
};
