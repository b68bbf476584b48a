/*
 * Lays out the product table for printing on the category table's sheet. The constructor passes
 * the base class a finished title and grid, both built by static functions from the table alone,
 * so they cannot rely on any member of the layout.
 */
#include "stats/ProductTablePrintLayout.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

const QString ProductTablePrintLayout::kSetupKey = QStringLiteral("CALCPRODUM");

namespace {

QString digits(int v, QStringView pattern) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(v), pattern);
}

// Text of blanks alone counts as empty, so no empty 【】 is printed around it.
QString unlessBlank(const QString& s) {
    return QUBRAtrimAll(s).isEmpty() ? QString() : s;
}

const QUBRAlistSheet kDeclared{QStringLiteral("商品別売上集計表（月次）"),
                               [](const QUBRAlistSheet::Specimen& s) {
                                   ProductTable t;
                                   CategoryTablePrintLayout::fillSpecimen(t, s);
                                   t.categoryName = QStringLiteral("全分類");
                                   // One category name per specimen line, since grid looks the
                                   // names up by line index.
                                   t.categories = QStringList(s.lines, QStringLiteral("商品分類項目です"));
                                   return std::make_unique<ProductTablePrintLayout>(t, QDate(2025, 5, 1));
                               }};

}  // namespace

ProductTablePrintLayout::ProductTablePrintLayout(const ProductTable& table, QDate printDate)
    : CategoryTablePrintLayout(kDeclared, grid(table), title(table), kSetupKey, printDate) {}

QString ProductTablePrintLayout::title(const ProductTable& table) {
    // In the order of the sort numbers, 0 to 3; a number outside is held to the nearest end, so 7
    // reads as 数量.
    static const QString sorts[] = {QStringLiteral("商品"), QStringLiteral("売上"), QStringLiteral("粗利"),
                                    QStringLiteral("数量")};
    const QString category = table.category > 0
                                 ? QStringLiteral("／") + table.categoryName + QStringLiteral("】")
                                 : QStringLiteral("／全分類】");
    return QStringLiteral("商品別売上集計表（月次）【") + sorts[qBound(0, table.sort, 3)] +
           QStringLiteral("順") + category + QStringLiteral("（") + digits(table.year(), u"0000") +
           QStringLiteral(" 年 ") + digits(table.month(), u"00") + QStringLiteral(" 月→") +
           digits(table.months, u"00") + QStringLiteral("ヶ月）");
}

QUBRAresultTable ProductTablePrintLayout::grid(const ProductTable& table) {
    QUBRAresultTable t(gridColumns(table, QStringLiteral("商品名")));
    for (int i = 0; i < table.lines.size(); ++i) {
        // value(i) gives an empty string when the list is shorter than the lines, where an index
        // would be out of range.
        const QString category = unlessBlank(table.categories.value(i));
        appendBlock(t, table.lines[i],
                    {category.isEmpty() ? QString() : QStringLiteral("【") + category + QStringLiteral("】"),
                     unlessBlank(table.lines[i].name)});
    }
    appendBlock(t, table.total, {QString(), QStringLiteral("【 合計 】")});
    return t;
}
