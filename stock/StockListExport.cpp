/*
 * Turns a finished stock list table into tab-separated text and stores it as one file. lines()
 * builds the whole content from the table and the choice, fileName() derives the name from the
 * given time, and write() joins the two. No state is kept between calls.
 */
#include "stock/StockListExport.h"

#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtableExport.h"

namespace {

// Query column names in file order. The headings in lines() are matched to them by position alone,
// so both lists must change together.
constexpr const char16_t* kFields[] = {u"catName", u"name",  u"before", u"mark",
                                       u"inNo",    u"outNo", u"total",  u"value"};

}  // namespace

QString StockListExport::fileName(const QDateTime& at) {
    return QStringLiteral("ZAIKOLIST-") + QUBRAformat::dateTime(at, u"yyyyMMdd-HHmmss") +
           QStringLiteral(".txt");
}

QStringList StockListExport::lines(const QUBRAresultTable& table, const StockListChoice& choice) {
    QStringList out;
    // A targetYM of 202603 splits into year 2026 and month 3, written as "2026 年 03 月".
    out << QUBRAformat::number(QUBRAcurrency::fromWhole(choice.year()), u"0000") + QStringLiteral(" 年 ") +
               QUBRAformat::number(QUBRAcurrency::fromWhole(choice.month()), u"00") +
               QStringLiteral(" 月（") + choice.shitenText + QStringLiteral("）");
    out << QUBRAtableExport::line(
        {QStringLiteral("分類"), QStringLiteral("品名"), QStringLiteral("前月残"), QStringLiteral("CHK"),
         QStringLiteral("入数"), QStringLiteral("出数"), QStringLiteral("当月残"), QStringLiteral("金額")},
        u'\t');
    QVector<int> columns;
    // Looked up by name once, so the query may reorder its columns without changing the file.
    for (const char16_t* f : kFields) columns << table.columnIndex(f);
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList fields;
        for (int c : columns) {
            const QString text = table.text(r, c);
            // The column's type decides, not the cell's text: "1,234" gets seven leading spaces,
            // and a longer figure passes unchanged.
            fields << (table.columns()[c].isNumber() ? text.rightJustified(12, u' ') : text);
        }
        fields << QString();  // every field, the last too, ends with a TAB
        out << QUBRAtableExport::line(fields, u'\t');
    }
    return out;
}

QUBRAresult StockListExport::write(const QUBRAresultTable& table, const StockListChoice& choice,
                                   const QDateTime& at) {
    return QUBRAexportWriter::writeWhole(QUBRAexportWriter::desktopPath(fileName(at)),
                                         QUBRAexportWriter::Encoding::ShiftJis,
                                         [&](QUBRAexportWriter& w) -> QUBRAresult {
                                             for (const QString& line : lines(table, choice))
                                                 w.writeLine(line);
                                             return {};
                                         });
}
