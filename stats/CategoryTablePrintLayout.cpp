/*
 * Lays out the multi-month table for paper, once by category and once by customer. grid() turns
 * every line of the table into three text rows through appendBlock() and adds the totals as a last
 * block; the protected constructor then passes that grid, a title and the sheet settings to
 * QUBRAgridPages. The two public ways in differ in the declared sheet, the title, the page-setup
 * key and whether quantities are shown. exec() prints with the key chosen at construction.
 */
#include "stats/CategoryTablePrintLayout.h"

#include "data/TableObjects.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArate.h"

const QString CategoryTablePrintLayout::kSetupKey = QStringLiteral("CALCCADPRODUM");

namespace {

using C = QUBRAcolumn;

// Pads to two digits, so month 4 reads "04" in titles and column headings.
QString two(int v) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(v), u"00");
}

QUBRAtablePrinter::Style printStyle() {
    QUBRAtablePrinter::Style s;
    s.padding = 1.5;
    s.smallestSize = QUBRAprintLayout::kSmallestTextSize;
    s.boldHeadings = false;
    return s;
}

// The sort word and the start month of a title: "売上順】（2024 年 11 月→03ヶ月）".
QString titleTail(const CategoryTable& table, const QString& sort) {
    // The text starts by closing the bracket 【 that title() and customerTitle() leave open, so it
    // only makes sense appended to them.
    return sort + QStringLiteral("順】（") +
           QUBRAformat::number(QUBRAcurrency::fromWhole(table.year()), u"0000") + QStringLiteral(" 年 ") +
           two(table.month()) + QStringLiteral(" 月→") + two(table.months) + QStringLiteral("ヶ月）");
}

// The declared sheet carries a builder that makes a layout from a specimen, with a fixed print
// date so that the result does not depend on the current day.
const QUBRAlistSheet kCategories{QStringLiteral("商品分類別売上集計表（月次）"),
                                 [](const QUBRAlistSheet::Specimen& s) {
                                     CategoryTable t;
                                     CategoryTablePrintLayout::fillSpecimen(t, s);
                                     return std::make_unique<CategoryTablePrintLayout>(t, QDate(2025, 5, 1));
                                 }};

const QUBRAlistSheet kCustomers{QStringLiteral("得意先別売上集計表（月次）"),
                                [](const QUBRAlistSheet::Specimen& s) {
                                    CategoryTable t;
                                    CategoryTablePrintLayout::fillSpecimen(t, s);
                                    return std::make_unique<CategoryTablePrintLayout>(
                                        CategoryTablePrintLayout::customers(t, QDate(2025, 5, 1)));
                                }};

}  // namespace

void CategoryTablePrintLayout::fillSpecimen(CategoryTable& t, const QUBRAlistSheet::Specimen& s) {
    const auto line = [&s](const QString& name) {
        CategoryTable::Line l;
        l.name = name;
        // Thirteen figures fill the twelve months, 0 to 11, and the period at 12. This must agree
        // with t.months = 12 below, since gridColumns() makes months + 1 figure columns. The
        // period is a specimen figure of its own and not the sum of the months.
        for (int j = 0; j <= 12; ++j) {
            l.sell << s.figureOf(j);
            l.profit << s.figure;
            // The negated quantity makes the third row carry a minus sign inside its brackets, a
            // longer text than the plain figure.
            l.count << -s.figure;
        }
        return l;
    };
    t.firstYM = 202404;
    t.months = 12;
    t.sort = CategoryTable::BySales;
    for (int i = 0; i < s.lines; ++i) t.lines << line(s.name);
    t.total = line(QString());
}

CategoryTablePrintLayout::CategoryTablePrintLayout(const CategoryTable& table, QDate printDate)
    : CategoryTablePrintLayout(kCategories, grid(table), title(table), kSetupKey, printDate) {}

// The setup key given here differs from kSetupKey, so the customer table is printed under a page
// setup separate from that of the categories.
CategoryTablePrintLayout CategoryTablePrintLayout::customers(const CategoryTable& table, QDate printDate) {
    return CategoryTablePrintLayout(kCustomers, grid(table, false), customerTitle(table),
                                    QStringLiteral("CALCCUSTUM"), printDate);
}

// block and totalRows are both 3 because appendBlock() writes three rows per line and grid() ends
// with one such block for the totals. A change in the rows per block has to be made in all these
// places. One frozen column stands for the names that gridColumns() puts first.
CategoryTablePrintLayout::CategoryTablePrintLayout(const QUBRAlistSheet& declared, QUBRAresultTable grid,
                                                   const QString& title, const QString& setupKey,
                                                   QDate printDate)
    : QUBRAgridPages(declared, std::move(grid), statisticsSheet(title, printDate),
                     {.order = Order::RowBandsFirst,
                      .frozen = 1,
                      .cellSample = QStringLiteral("¥999,999,999"),
                      .block = 3,
                      .totalRows = 3},
                     printStyle()),
      setupKey_(setupKey) {}

QString CategoryTablePrintLayout::title(const CategoryTable& table) {
    static const QString sorts[] = {QStringLiteral("分類"), QStringLiteral("売上"), QStringLiteral("粗利"),
                                    QStringLiteral("数量")};
    // qBound holds the sort to the four words, so -1 reads as 分類 and 7 as 数量 instead of reaching
    // outside the array.
    return QStringLiteral("商品分類別売上集計表（月次）【") +
           titleTail(table, sorts[qBound(0, table.sort, 3)]);
}

QString CategoryTablePrintLayout::customerTitle(const CategoryTable& table) {
    static const QString sorts[] = {QStringLiteral("取引先"), QStringLiteral("売上"), QStringLiteral("粗利")};
    // Customers have only three orders, so the upper bound is 2 here.
    return QStringLiteral("得意先別売上集計表（月次）【") + titleTail(table, sorts[qBound(0, table.sort, 2)]);
}

QVector<QUBRAcolumn> CategoryTablePrintLayout::gridColumns(const CategoryTable& table,
                                                           const QString& nameHeading) {
    QVector<QUBRAcolumn> columns{C::shown(u"name", nameHeading).unsorted()};
    // The loop runs to months inclusive: for three months it makes c0 to c2 with month headings
    // and c3 for the period. ymAt is asked only for real months.
    for (int j = 0; j <= table.months; ++j)
        columns << C::shown(QStringLiteral("c%1").arg(j),
                            j < table.months ? two(table.ymAt(j) % 100) + QStringLiteral(" 月")
                                             : QStringLiteral("【 合計 】"))
                       .aligned(3)
                       .ofFigures()
                       .unsorted();
    return columns;
}

void CategoryTablePrintLayout::appendBlock(QUBRAresultTable& grid, const CategoryTable::Line& l,
                                           const QStringList& names, bool counts) {
    QUBRAresultRow sell{names.value(0)}, profit{names.value(1)}, count{names.value(2)};
    for (int j = 0; j < l.sell.size(); ++j) {
        sell << QStringLiteral("¥") + QUBRAformat::number(l.sell[j], QUBRAformat::kWhole);
        profit << QUBRAformat::number(l.profit[j], QUBRAformat::kWhole);
        // The rate is rounded, whereas the text export floors it: profit 286 on sales 1000 is 28.6
        // percent and prints as 29%. With a quantity of 12 the cell reads "(12) 29%". An empty
        // rate prints as "-".
        const std::optional<qint64> r = QUBRArate::rounded(l.profit[j], l.sell[j]);
        count << (counts ? u'(' + QUBRAformat::number(l.count[j], QUBRAformat::kWhole) + QStringLiteral(") ")
                         : QString()) +
                     QUBRArate::text(r, u"###,###,##0%;-###,###,##0%;0%", QStringLiteral("-"));
    }
    grid.appendRow(sell);
    grid.appendRow(profit);
    grid.appendRow(count);
}

QUBRAresultTable CategoryTablePrintLayout::grid(const CategoryTable& table, bool counts) {
    QUBRAresultTable t(
        gridColumns(table, counts ? QStringLiteral("商品分類名") : QStringLiteral("取引先名")));
    // A name made up only of blanks is replaced by an empty text; any other name keeps its own
    // blanks.
    for (const CategoryTable::Line& l : table.lines)
        appendBlock(t, l, {l.name.trimmed().isEmpty() ? QString() : l.name}, counts);
    appendBlock(t, table.total, {QStringLiteral("【 合計 】")}, counts);
    return t;
}

bool CategoryTablePrintLayout::exec() const {
    // Printing works on a copy, which lets this const method leave the layout itself unchanged.
    CategoryTablePrintLayout layout(*this);
    return layout.printConfirmed(setupKey_, Tables().MSTprinterList.get());
}
