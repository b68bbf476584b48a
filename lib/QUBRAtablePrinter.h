#pragma once

#include <QString>
#include <QVector>

#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAresultTable.h"

// Draws a result table on the page graphics: a heading line, one line per row and,
// when a listed column counts, a totals line after the last row. The listed columns
// with a width other than 0 are drawn, their widths read as points ("*" shares what
// the area leaves), each value by its column's format and alignment. A value wider
// than its column is drawn smaller, down to the smallest size; it is never cut short.
class QUBRAtablePrinter {
public:
    struct Area {
        double left = 0;
        double top = 0;
        double width = 0;
        double bottom = 0;  // the lowest point a line may reach
    };
    struct Style {
        double textSize = 9;
        double smallestSize = 5;
        double lineHeight = 14;
        double padding = 2;  // between a value and its column's edges
        QString totalsCaption = QStringLiteral("合計");
    };

    QUBRAtablePrinter(const QUBRAresultTable& table, Area area);
    QUBRAtablePrinter(const QUBRAresultTable& table, Area area, Style style);

    // Rows that fit on one page with the heading and (when the table counts) room for the totals.
    int rowsPerPage() const;
    // The rows from `firstRow` that fit on the current page, the totals after the last
    // row; the next row to draw (rowCount() when all are drawn).
    int drawPage(QUBRAgraphics& g, int firstRow) const;
    // Every row, page after page: a new page only when another row follows. False, with
    // nothing drawn, when the area is too short for the heading and one row.
    [[nodiscard]] bool drawAll(QUBRAgraphics& g) const;

    // The size a text is drawn at to fit `room` points: the style's size or smaller, not
    // below the smallest.
    static double fittedSize(QUBRAgraphics& g, const QString& text, double room, const Style& style);

private:
    struct Column {
        int index;  // in the table
        double x;
        double width;
    };
    // Headings are bold and centred; values aligned as their columns say.
    void drawLine(QUBRAgraphics& g, double top, const QVector<QString>& texts, bool heading) const;

    const QUBRAresultTable& table_;
    Area area_;
    Style style_;
    QVector<Column> columns_;
    bool counts_ = false;
};
