/*
 * Turns a CategoryTable into the lines of a tab-separated text file and hands them to the export
 * writer. lines() builds a heading from the table's months, then sends each category and finally
 * the totals through four(), which lays out one group of figures. write(table) joins fileName()
 * and lines(); the other write() takes any name and lines, so a caller can export lines built with
 * its own label or without counts.
 */
#include "stats/CategoryTableExport.h"

#include <QDate>

#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArate.h"
#include "lib/QUBRAtableExport.h"

namespace {

constexpr QStringView kPlain = u"########0;-########0;0";

QString plain(QUBRAcurrency v) {
    return QUBRAformat::number(v, kPlain);
}

QString rate(QUBRAcurrency profit, QUBRAcurrency sales) {
    // An empty rate gives "(---)". Otherwise the whole percent is wrapped as text: profit 289 on
    // sales 1000 is floored to 28 and becomes "'(28%)".
    const std::optional<qint64> r = QUBRArate::floored(profit, sales);
    // A rate of a sum past the range is no figure: the word alone, as the sums beside it.
    if (r && !QUBRAcurrency::holdsWhole(*r)) return QStringLiteral("(桁あふれ)");
    return r ? QStringLiteral("'(") + QUBRAformat::number(QUBRAcurrency::fromWhole(*r), u"##0;-##0;0") +
                   QStringLiteral("%)")
             : QStringLiteral("(---)");
}

QString line(const QStringList& cells) {
    return QUBRAtableExport::line(cells, u'\t');
}

// The four lines of a category or of the totals; without counts the three of a customer.
void four(QStringList& out, const CategoryTable::Line& l, const QString& name, const QStringList& captions,
          bool counts) {
    // The order of the figures must match captions 0 to 2. Without counts the loop stops after
    // two, so captions[2] goes unused and the rate still takes captions[3].
    const QVector<const QVector<QUBRAcurrency>*> figures = {&l.sell, &l.profit, &l.count};
    for (int k = 0; k < (counts ? 3 : 2); ++k) {
        QStringList cells = {k == 0 ? name : QString(), captions[k]};
        for (const QUBRAcurrency& v : *figures[k]) cells << plain(v);
        out << line(cells);
    }
    // The rates cover as many columns as there are sales, which includes the period after the
    // months.
    QStringList cells = {QString(), captions[3]};
    for (int j = 0; j < l.sell.size(); ++j) cells << rate(l.profit[j], l.sell[j]);
    out << line(cells);
}

}  // namespace

QString CategoryTableExport::fileName(const CategoryTable& table) {
    return QStringLiteral("商品分類別売上データ") +
           QUBRAformat::date(QDate(table.year(), table.month(), 1), u"yyyy-MM-dd") + QStringLiteral(".txt");
}

QStringList CategoryTableExport::lines(const CategoryTable& table, const QString& label, bool counts) {
    QStringList out;
    QStringList head = {QStringLiteral("商品名"), label};
    for (int i = 0; i < table.months; ++i) {
        // ymAt gives year and month as one number: 202404 splits into 2024 and 4, written
        // "2024年4月" without a leading zero.
        const int ym = table.ymAt(i);
        head << QString::number(ym / 100) + QStringLiteral("年") + QString::number(ym % 100) +
                    QStringLiteral("月");
    }
    head << QStringLiteral("合計");
    out << line(head);
    // The last caption stays empty because a category's rate line carries none; only the totals
    // name it.
    const QStringList row = {QStringLiteral("売上"), QStringLiteral("粗利"),
                             counts ? QStringLiteral("数量") : QString(), QString()};
    for (const CategoryTable::Line& l : table.lines) four(out, l, l.name, row, counts);
    four(out, table.total, QString(),
         {QStringLiteral("（売上合計）"), QStringLiteral("（粗利合計）"), QStringLiteral("（数量合計）"),
          QStringLiteral("（粗利率）")},
         counts);
    return out;
}

QUBRAresult CategoryTableExport::write(const CategoryTable& table) {
    return write(fileName(table), lines(table));
}

QUBRAresult CategoryTableExport::write(const QString& fileName, const QStringList& lines) {
    return QUBRAexportWriter::writeWhole(QUBRAexportWriter::desktopPath(fileName),
                                         QUBRAexportWriter::Encoding::ShiftJis,
                                         [&](QUBRAexportWriter& w) -> QUBRAresult {
                                             for (const QString& l : lines) w.writeLine(l);
                                             return {};
                                         });
}
