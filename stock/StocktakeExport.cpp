/*
 * Turns the sheet's rows into TAB-separated text and hands the lines to the export writer. The
 * file is named from at while the title line carries date, so the two may show different days.
 */
#include "stock/StocktakeExport.h"

#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtableExport.h"

QString StocktakeExport::fileName(const QDateTime& at) {
    return QStringLiteral("ZAIKOCHECK-") + QUBRAformat::dateTime(at, u"yyyyMMdd-HHmmss") +
           QStringLiteral(".txt");
}

QStringList StocktakeExport::lines(QDate date, const QString& branchName, const QVector<QStringList>& rows) {
    QStringList out;
    out << date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00（") + branchName +
               QStringLiteral("）");
    // The heading names three columns where the rows below have four fields; the mark's column
    // goes without a name.
    out << QUBRAtableExport::line(
        {QStringLiteral("品名"), QStringLiteral("計算在庫数"), QStringLiteral("実計数")}, u'\t');
    for (const QStringList& row : rows) {
        // Each row is cut or padded to four fields, so a row of two texts gets two blanks and
        // keeps its columns in place.
        QStringList fields = row.mid(0, 4);
        while (fields.size() < 4) fields << QString();
        fields << QString();  // every field, the last too, ends with a TAB
        out << QUBRAtableExport::line(fields, u'\t');
    }
    return out;
}

QUBRAresult StocktakeExport::write(QDate date, const QString& branchName, const QVector<QStringList>& rows,
                                   const QDateTime& at) {
    return QUBRAexportWriter::writeWhole(QUBRAexportWriter::desktopPath(fileName(at)),
                                         QUBRAexportWriter::Encoding::ShiftJis,
                                         [&](QUBRAexportWriter& w) -> QUBRAresult {
                                             // lines() runs once, so the whole text is built
                                             // before the first line is written.
                                             for (const QString& line : lines(date, branchName, rows))
                                                 w.writeLine(line);
                                             return {};
                                         });
}
