#pragma once

#include <QString>
#include <QVector>

#include <functional>

#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAresultTable.h"

// Draws a result table on the page graphics: a heading line, one line per row and,
// when a drawn column counts, a totals line after the last row; optionally the
// counted columns carried from page to page. The columns come from the query (the listed ones with a width
// other than 0, their widths read as points, "*" sharing what the area leaves) or are placed by a layout at
// its own stops. Each value is drawn by its column's format and alignment inside its column less the padding
// on both sides, so two columns never touch: a value too wide is drawn smaller down to the smallest size; a
// number or date then stays whole. A row's text is fitted as a layout's cell is (QUBRAprintLayout::fitCell)
// in its own line's height and the lines of its block that are empty in its column; where even that does
// not hold it at the smallest size, it is cut at the column's edge with "…" and told (noteCuts).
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
        // Beside the padding: a figure takes no more than its cell less these two (it is
        // drawn smaller for it), and one at the cell's right edge ends `figureTail` inside
        // it (and the lead more before a text at the next cell's left edge), so that the
        // figures of cells side by side never meet.
        double figureLead = 0;
        double figureTail = 0;
        bool boldHeadings = true;
        // The headings of figure columns at their columns' right edge, whatever the
        // alignment of their cells.
        bool figureHeadingsRight = false;
        QString totalsCaption = QStringLiteral("合計");
        // The caption ends where the first counted column begins (instead of standing in
        // the first column).
        bool captionBeforeTotals = false;
        // A line of the counted columns' sums so far at the foot of every page but the
        // last, and the same sums at the head of the next.
        bool carry = false;
        QString carryOutCaption = QStringLiteral("次頁へ繰越");
        QString carryInCaption = QStringLiteral("前頁より繰越");
    };
    // A column a layout places itself: the table's column `name` between x and x + width.
    // An empty heading takes the column's own; align 0 takes the column's alignment.
    struct Placed {
        QString name;
        double x = 0;
        double width = 0;
        QString heading = {};
        int align = 0;
    };

    QUBRAtablePrinter(const QUBRAresultTable& table, Area area);
    QUBRAtablePrinter(const QUBRAresultTable& table, Area area, Style style);
    QUBRAtablePrinter(const QUBRAresultTable& table, const QVector<Placed>& columns, Style style);

    // Rows that fit on one page with the heading and (when the table counts) room for the
    // totals and the carried lines.
    int rowsPerPage() const;
    // The rows from `firstRow` that fit on the current page, the totals after the last
    // row; the next row to draw (rowCount() when all are drawn).
    int drawPage(QUBRAgraphics& g, int firstRow) const;
    // Every row, page after page: a new page only when another row follows. False, with
    // nothing drawn, when the area is too short for the heading and one row.
    [[nodiscard]] bool drawAll(QUBRAgraphics& g) const;

    // The table rows that stand with a row under one rule (a product's three lines): `above` of
    // them before it and `below` after it, `pitch` points apart.
    struct Block {
        int above = 0;
        int below = 0;
        double pitch = 0;
    };
    // Single lines at a baseline, for layouts that run their own pages.
    void drawHeadings(QUBRAgraphics& g, double baseline) const;
    // With `figureSize` above 0 every figure of the row is drawn at that size at the most; a text
    // too wide for the row's own line may take the lines of `block` empty in its column.
    void drawRow(QUBRAgraphics& g, int row, double baseline, double figureSize, Block block) const;
    void drawRow(QUBRAgraphics& g, int row, double baseline, double figureSize = 0) const;
    // The caption and the counted columns' totals of every detail row.
    void drawTotals(QUBRAgraphics& g, double baseline) const;
    // Told of each row's text cut at its column's edge, as its column's heading and the text
    // ("商品名「…」"), when it is drawn.
    using CutNote = std::function<void(const QString& what)>;
    void noteCuts(CutNote note) { cutNote_ = std::move(note); }
    // Where the columns stand, as placed.
    QVector<Placed> placed() const;

    // The size a text is drawn at to fit `room` points: the style's size or smaller, not
    // below the smallest.
    static double fittedSize(QUBRAgraphics& g, const QString& text, double room, const Style& style);
    // The least room, in points, between a figure and what stands beside it in the cell
    // before (or after) it, whatever the style's padding: figures side by side never read
    // as one. The fixed columns of the forms keep it too (QUBRAprintLayout::figureAt).
    static constexpr double kFigureApart = 2;
    // The least size of a figure that does not fit its cell at the style's smallest size:
    // smaller than a text may go, since a figure is never cut and must not run into the
    // figure beside it.
    static constexpr double kSmallestFigureSize = 3;
    // The lead a figure keeps from its cell's left edge: the style's, or more where the
    // padding alone would leave less than kFigureApart.
    static double figureLeadOf(const Style& style);
    // The room a figure has in a cell of `width`; one `beforeEdgeText` (the next cell's
    // text starting at its left edge) keeps the lead on its right side too.
    static double figureRoom(double width, const Style& style, bool beforeEdgeText = false);
    // Whether the column's values are figures, drawn whole (never cut).
    static bool holdsFigures(const QUBRAcolumn& column);
    // The text cut at its end (never inside a character) until it is no wider than `room`
    // at the graphics' current size.
    static QString cut(QUBRAgraphics& g, const QString& text, double room);

private:
    struct Column {
        int index;  // in the table
        double x;
        double width;
        QString heading;
        int align;
    };
    enum class Line { Heading, Row, Totals };
    void drawCells(QUBRAgraphics& g, double baseline, const QVector<QString>& texts, Line line, bool bold,
                   double figureSize, int row, Block block) const;
    // Row `row`'s text `s` in column `i` on the lines it takes, `room` wide from the column's padding
    // (and `tail` more on its right where it is aligned there).
    void drawWords(QUBRAgraphics& g, int i, const QString& s, double baseline, double room, int align,
                   int row, Block block, double tail) const;
    void drawSums(QUBRAgraphics& g, double baseline, const QString& caption,
                  const QVector<QUBRAcurrency>& sums) const;
    double baselineIn(QUBRAgraphics& g, double top) const;
    double right() const;

    const QUBRAresultTable& table_;
    Area area_;
    Style style_;
    QVector<Column> columns_;
    bool counts_ = false;
    CutNote cutNote_;
};
