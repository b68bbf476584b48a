/*
 * Names the text file and its heading for a multi-month product table, and hands the lines and the
 * writing to the category table's export.
 */
#include "stats/ProductTableExport.h"

#include <QDate>

#include "lib/QUBRAformat.h"
#include "stats/CategoryTableExport.h"

QString ProductTableExport::fileName(const ProductTable& table) {
    return QStringLiteral("売上データ") + QUBRAformat::date(QDate(table.year(), table.month(), 1), u"yyyy-MM-dd") +
           QStringLiteral(".txt");
}

QString ProductTableExport::label(const ProductTable& table) {
    // Category 0 means all, so categoryName is then ignored.
    return table.category > 0 ? QStringLiteral("（") + table.categoryName + QStringLiteral("）")
                              : QStringLiteral("（全分類）");
}

QUBRAresult ProductTableExport::write(const ProductTable& table) {
    return CategoryTableExport::write(fileName(table), CategoryTableExport::lines(table, label(table)));
}
