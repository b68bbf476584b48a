#include "stats/CategoryTablePrintLayout.h"

#include "data/TableObjects.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArate.h"

const QString CategoryTablePrintLayout::kSetupKey = QStringLiteral("CALCCADPRODUM");

namespace {

using C = QUBRAcolumn;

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

}  // namespace

CategoryTablePrintLayout::CategoryTablePrintLayout(const CategoryTable& table, QDate printDate)
    : CategoryTableGrid{grid(table)},
      QUBRAgridPages(printed_,
                     statisticsSheet(title(table), printDate),
                     {.order = Order::RowBandsFirst,
                      .frozen = 1,
                      .cellSample = QStringLiteral("¥999,999,999"),
                      .block = 3},
                     printStyle()) {}

QString CategoryTablePrintLayout::title(const CategoryTable& table) {
    static const QString sorts[] = {QStringLiteral("分類"), QStringLiteral("売上"), QStringLiteral("粗利"),
                                    QStringLiteral("数量")};
    return QStringLiteral("商品分類別売上集計表（月次）【") + sorts[qBound(0, table.sort, 3)] +
           QStringLiteral("順】（") + QUBRAformat::number(QUBRAcurrency::fromWhole(table.year()), u"0000") +
           QStringLiteral(" 年 ") + two(table.month()) + QStringLiteral(" 月→") + two(table.months) +
           QStringLiteral("ヶ月）");
}

QUBRAresultTable CategoryTablePrintLayout::grid(const CategoryTable& table) {
    QVector<QUBRAcolumn> columns{C::shown(u"name", u"商品分類名").unsorted()};
    for (int j = 0; j <= table.months; ++j)
        columns << C::shown(QStringLiteral("c%1").arg(j),
                            j < table.months ? two(table.ymAt(j) % 100) + QStringLiteral(" 月")
                                             : QStringLiteral("【 合計 】"))
                       .aligned(3)
                       .ofFigures()
                       .unsorted();
    QUBRAresultTable t(columns);
    const auto add = [&](const CategoryTable::Line& l, const QString& name) {
        QUBRAresultRow sell{name}, profit{QString()}, count{QString()};
        for (int j = 0; j <= table.months; ++j) {
            sell << QStringLiteral("¥") + QUBRAformat::number(l.sell[j], QUBRAformat::kWhole);
            profit << QUBRAformat::number(l.profit[j], QUBRAformat::kWhole);
            const std::optional<qint64> r = QUBRArate::rounded(l.profit[j], l.sell[j]);
            count << u'(' + QUBRAformat::number(l.count[j], QUBRAformat::kWhole) + u')' +
                         (r ? QUBRAformat::number(QUBRAcurrency::fromWhole(*r), QUBRAformat::kWhole) + u'%'
                            : QStringLiteral("-"));
        }
        t.appendRow(sell);
        t.appendRow(profit);
        t.appendRow(count);
    };
    for (const CategoryTable::Line& l : table.lines) add(l, l.name.trimmed().isEmpty() ? QString() : l.name);
    add(table.total, QStringLiteral("【 合計 】"));
    return t;
}

bool CategoryTablePrintLayout::exec() const {
    CategoryTablePrintLayout layout(*this);
    return layout.printConfirmed(kSetupKey, Tables().MSTprinterList.get());
}
