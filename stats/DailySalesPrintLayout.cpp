/*
 * Turns one loaded month of product sales into a printable sheet and runs the print. The
 * constructor flattens the table into a text grid, one name column followed by the days and the
 * month, and hands grid, sheet and style to the base class, which cuts the pages. The cell texts
 * come from DailySales::cellText, so paper and list agree. The table is read while the layout is
 * built; later changes to it do not reach the print.
 */
#include "stats/DailySalesPrintLayout.h"

#include "data/TableObjects.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

const QString DailySalesPrintLayout::kSetupKey = QStringLiteral("CALCPRODUD");

namespace {

using C = QUBRAcolumn;

QUBRAtablePrinter::Style printStyle() {
    QUBRAtablePrinter::Style s;
    s.padding = 0;
    // The names start at their column's left edge, the figures end just short of its
    // right edge and keep clear of the cell before.
    s.figureLead = 1.5;
    s.figureTail = 0.75;
    s.smallestSize = QUBRAprintLayout::kSmallestTextSize;
    s.boldHeadings = false;
    s.figureHeadingsRight = true;
    return s;
}

// The statistics sheet with the rows from 18 points under the headings and the rules
// 2 points under their lines.
QUBRAlistPrintLayout::Sheet dailySheet(const QString& title, QDate printDate) {
    QUBRAlistPrintLayout::Sheet s = QUBRAlistPrintLayout::statisticsSheet(title, printDate);
    s.bodyGap = 18;
    s.ruleGap = 2;
    return s;
}

// The specimen month is March, whose 31 days leave no day column showing "-". Index 0 is filled
// beside 1 to 31 because it holds the month's figure.
const QUBRAlistSheet kDeclared{QStringLiteral("商品別売上集計表（日次）"),
                               [](const QUBRAlistSheet::Specimen& s) {
                                   DailySales::Table t;
                                   t.targetYM = 202403;
                                   t.lastDay = 31;
                                   for (int i = 0; i < s.lines; ++i) {
                                       DailySales::Product p;
                                       p.code = i + 1;
                                       p.category = QStringLiteral("商品分類項目です");
                                       p.name = s.name;
                                       p.sold = true;
                                       for (int d = 0; d <= 31; ++d)
                                           p.figures.add(d, s.figureOf(d), s.figure, -s.figure);
                                       t.products << p;
                                   }
                                   for (int d = 0; d <= 31; ++d) t.total.add(d, s.figure, s.figure, s.figure);
                                   return std::make_unique<DailySalesPrintLayout>(t, QDate(2024, 4, 1));
                               }};

}  // namespace

// title and grid run before the base class is constructed, which works because both are static and
// touch no member. The block and the total rows share one constant, since the totals fill three
// rows just as a product does.
DailySalesPrintLayout::DailySalesPrintLayout(const DailySales::Table& table, QDate printDate)
    : QUBRAgridPages(kDeclared, grid(table), dailySheet(title(table), printDate),
                     {.order = Order::ColumnBandsFirst,
                      .frozen = 1,
                      .cellSample = QStringLiteral("9,999,999"),
                      .block = DailySales::kRowsPerProduct,
                      .totalRows = DailySales::kRowsPerProduct},
                     printStyle()) {}

QString DailySalesPrintLayout::title(const DailySales::Table& table) {
    const QString category = table.category > 0
                                 ? QStringLiteral("【 ") + table.categoryName + QStringLiteral(" 】")
                                 : QStringLiteral("【 全分類 】");
    // Whole-number division splits the key: 202405 gives 2024 and 5, and the "00" pattern pads the
    // 5 to 05.
    return QStringLiteral("商品別売上集計表（日次）") + category + QString::number(table.targetYM / 100) +
           QStringLiteral(" 年 ") +
           QUBRAformat::number(QUBRAcurrency::fromWhole(table.targetYM % 100), u"00") + QStringLiteral(" 月");
}

QUBRAresultTable DailySalesPrintLayout::grid(const DailySales::Table& table) {
    const QStringList headings = DailySales::headings(table.targetYM);
    // Each row appended below must follow this order: the name, then list columns 3 to 34, so 33
    // cells in all.
    QVector<QUBRAcolumn> columns{C::shown(u"name", u"商品名").unsorted()};
    // A day past the month's end shows "-" at its column's left edge.
    for (int c = DailySales::kFirstDay; c <= DailySales::kTotal; ++c)
        columns << C::shown(QStringLiteral("c%1").arg(c), headings[c])
                       .aligned(headings[c] == QStringLiteral("-") ? 1 : 3)
                       .ofFigures()
                       .unsorted();
    QUBRAresultTable t(columns);
    const int rows = DailySales::rowCount(table);
    t.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        // Row 7 gives 7 - 7 % 3 = 6, the head of its block. Category and name are both asked of
        // that head row, though the name prints one line lower, on row 7; row 8 keeps an empty
        // name.
        const int first = r - r % DailySales::kRowsPerProduct;
        // The category on a block's first line, the name on its second.
        QString name;
        if (r == first) {
            const QString category = DailySales::cellText(table, first, 1);
            // A blank category would otherwise print as a pair of empty brackets.
            if (!QUBRAtrimAll(category).isEmpty())
                name = QStringLiteral("【") + category + QStringLiteral("】");
        } else if (r == first + 1) {
            const QString product = DailySales::cellText(table, first, 2);
            if (!QUBRAtrimAll(product).isEmpty()) name = product;
        }
        QUBRAresultRow row{name};
        for (int c = DailySales::kFirstDay; c <= DailySales::kTotal; ++c)
            row << DailySales::cellText(table, r, c);
        t.appendRow(row);
    }
    return t;
}

bool DailySalesPrintLayout::exec() const {
    // Printing works on a copy, so this layout stays unchanged.
    DailySalesPrintLayout layout(*this);
    return layout.printConfirmed(kSetupKey, Tables().MSTprinterList.get());
}
