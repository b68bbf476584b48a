#pragma once

#include <QString>
#include <QStringList>

#include "lib/QUBRAresult.h"
#include "stats/CategoryTable.h"

// The multi-month category table as a Shift_JIS text file on the Desktop, TAB between
// the cells: a heading line of the months, four lines per category (sales, gross
// profit, quantity, rate) and four total lines; amounts without separators, rates
// floored ("'(28%)", "(---)" without sales). A name's own TAB or line break is one blank.
class CategoryTableExport {
public:
    // "商品分類別売上データ2010-11-01.txt"
    static QString fileName(const CategoryTable& table);
    // The lines of the file, before encoding; `label` the heading line's second cell;
    // without `counts` no quantity lines (three lines a row and three total lines).
    static QStringList lines(const CategoryTable& table, const QString& label = {}, bool counts = true);
    // Writes the file whole on the Desktop; a failure leaves the file that was there.
    [[nodiscard]] static QUBRAresult write(const CategoryTable& table);
    [[nodiscard]] static QUBRAresult write(const QString& fileName, const QStringList& lines);
};
