/*
 * Draws a result table onto pages: headings, rows, and sums for the columns that are totalled. The
 * constructors settle once where each column stands, and the drawing methods then work from that
 * list, by position in it and not by table column. A page is built downwards line by line, each
 * line going through one cell routine that shrinks, cuts or wraps a text according to what it
 * holds. The methods share the graphics object's text size and bold setting, so the order in which
 * these are set and measured matters.
 */
#include "lib/QUBRAtablePrinter.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "lib/QUBRAprintLayout.h"

QUBRAtablePrinter::QUBRAtablePrinter(const QUBRAresultTable& table, Area area)
    : QUBRAtablePrinter(table, area, Style()) {}

// Lays the listed columns side by side from the area's left edge. One whose width comes out as 0
// is dropped altogether: with widths 100, 0 and 50 from left 20, the columns stand at 20 and 120,
// and a total on the dropped one does not call for a totals line.
QUBRAtablePrinter::QUBRAtablePrinter(const QUBRAresultTable& table, Area area, Style style)
    : table_(table), area_(area), style_(std::move(style)) {
    QStringList widths;
    QVector<int> listed;
    for (int c = 0; c < table.columns().size(); ++c) {
        if (!table.columns()[c].listed) continue;
        listed << c;
        widths << table.columns()[c].width;
    }
    const QVector<int> w = QUBRAcolumnWidths(widths.join(u','), int(listed.size()), int(area.width));
    double x = area.left;
    for (int i = 0; i < listed.size(); ++i) {
        if (w[i] <= 0) continue;
        const QUBRAcolumn& column = table.columns()[listed[i]];
        columns_.append({listed[i], x, double(w[i]), column.heading, column.align});
        counts_ = counts_ || column.total;
        x += w[i];
    }
}

// Takes the columns where the caller places them; an empty heading or an alignment of 0 falls back
// on the table's own. Each name must be a column of the table.
QUBRAtablePrinter::QUBRAtablePrinter(const QUBRAresultTable& table, const QVector<Placed>& columns,
                                     Style style)
    : table_(table), style_(std::move(style)) {
    for (const Placed& p : columns) {
        const int c = table.columnIndex(p.name);
        Q_ASSERT(c >= 0);
        const QUBRAcolumn& column = table.columns()[c];
        columns_.append({c, p.x, p.width, p.heading.isEmpty() ? column.heading : p.heading,
                         p.align ? p.align : column.align});
        counts_ = counts_ || column.total;
    }
    // The area spans from the first column to the end of the last, so the columns must come in
    // order from left to right.
    if (!columns_.isEmpty()) {
        area_.left = columns_.first().x;
        area_.width = columns_.last().x + columns_.last().width - area_.left;
    }
}

double QUBRAtablePrinter::right() const {
    return area_.left + area_.width;
}

// Sets room aside for the heading, the totals or carry-out line, and the carry-in line. The first
// page has no carry-in but keeps its room, so the count is the same for every page. With 200
// between top and bottom, lines of 20 and sums carried, (200 - 60) / 20 gives 7 rows.
int QUBRAtablePrinter::rowsPerPage() const {
    const int extra = 1 + (counts_ ? 1 : 0) + (counts_ && style_.carry ? 1 : 0);
    const double room = area_.bottom - area_.top - style_.lineHeight * extra;
    // The tiny addition keeps a quotient that rounding left just under a whole number from losing
    // a row.
    return std::max(0, int(std::floor(room / style_.lineHeight + 1e-9)));
}

// Returns the size without leaving it set: the graphics object gets its former size back. The text
// may still be too wide at the smallest size, so callers that must not overrun check again or cut.
// At size 10, a text 120 wide in a room of 100 starts from 8.33, taken down to 8.25.
double QUBRAtablePrinter::fittedSize(QUBRAgraphics& g, const QString& text, double room, const Style& style) {
    const double kept = g.TextSize();
    double size = style.textSize;
    g.setTextSize(size);
    const double full = g.StringWidth(text);
    if (full > room && full > 0) {
        // From the proportional size down in quarter points, since glyphs do not scale exactly.
        size = std::max(style.smallestSize, std::floor(style.textSize * room / full * 4) / 4);
        for (g.setTextSize(size); g.StringWidth(text) > room && size > style.smallestSize;) {
            size = std::max(style.smallestSize, size - 0.25);
            g.setTextSize(size);
        }
    }
    g.setTextSize(kept);
    return size;
}

// Measures at the size now set, so the caller sets it first. The result is empty when not even one
// character fits.
QString QUBRAtablePrinter::cut(QUBRAgraphics& g, const QString& text, double room) {
    QString s = text;
    while (!s.isEmpty() && g.StringWidth(s) > room) {
        s.chop(1);
        // A character outside the BMP goes whole.
        if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
    }
    return s;
}

// Leaves the style's text size set. With a line height of 20, a text height of 12 and an ascent of
// 9, the baseline lies (20 + 9 - 3) / 2 = 13 below the top, which leaves 4 free above and below.
double QUBRAtablePrinter::baselineIn(QUBRAgraphics& g, double top) const {
    // The text's middle on the middle of the line.
    g.setTextSize(style_.textSize);
    return top + (style_.lineHeight + g.TextAscent() - (g.TextHeight() - g.TextAscent())) / 2;
}

// The paddings of the two cells that meet already count towards the distance wanted between them;
// the lead adds what they lack.
double QUBRAtablePrinter::figureLeadOf(const Style& style) {
    return std::max(style.figureLead, kFigureApart - 2 * style.padding);
}

// With width 60, padding 2, lead 4 and tail 1 the room is 51, or 47 when a text follows at the
// next column's left edge.
double QUBRAtablePrinter::figureRoom(double width, const Style& style, bool beforeEdgeText) {
    const double lead = figureLeadOf(style);
    return width - 2 * style.padding - lead - style.figureTail - (beforeEdgeText ? lead : 0);
}

bool QUBRAtablePrinter::holdsFigures(const QUBRAcolumn& column) {
    return column.isNumber() || column.kind == QUBRAvalueKind::Date || column.figures;
}

// Draws one line of cells; `texts` holds one entry per placed column, and an empty one is skipped.
// A `figureSize` above 0 caps the size of figures outside the heading, so that cells given the
// same cap can match.
void QUBRAtablePrinter::drawCells(QUBRAgraphics& g, double baseline, const QVector<QString>& texts, Line line,
                                  bool bold, double figureSize, int row, Block block) const {
    // Alignment 3 is right and 2 is centred; others start at the left. The neighbour's alignment
    // is asked for through this too, since a heading may be turned to the right.
    const auto alignOf = [&](int i) {
        const bool right = line == Line::Heading && style_.figureHeadingsRight &&
                           table_.columns()[columns_[i].index].figures;
        return right ? 3 : columns_[i].align;
    };
    for (int i = 0; i < columns_.size(); ++i) {
        if (texts[i].isEmpty()) continue;
        const Column& c = columns_[i];
        g.setBold(bold);
        const QUBRAcolumn& column = table_.columns()[c.index];
        const bool figures = holdsFigures(column);
        const int align = alignOf(i);
        // A figure or text ending at its column's right edge before a text that starts at the
        // next one's left edge keeps the columns apart on that side too.
        const bool beforeEdgeText =
            align == 3 && i + 1 < columns_.size() && alignOf(i + 1) == 1 && !texts[i + 1].isEmpty();
        const double textTail = beforeEdgeText ? std::max(0.0, kFigureApart - 2 * style_.padding) : 0;
        const double room =
            figures ? figureRoom(c.width, style_, beforeEdgeText) : c.width - 2 * style_.padding - textTail;
        // Words in a row may wrap or use empty lines of their block. Headings, totals and figures
        // stay on one line below.
        if (line == Line::Row && !figures) {
            drawWords(g, i, texts[i], baseline, room, align, row, block, textTail);
            continue;
        }
        g.setTextSize(style_.textSize);
        if (g.StringWidth(texts[i]) > room) g.setTextSize(fittedSize(g, texts[i], room, style_));
        // The cap can only make a figure smaller, never enlarge one that had to shrink to fit.
        if (figures && figureSize > 0 && line != Line::Heading)
            g.setTextSize(std::min(g.TextSize(), figureSize));
        // Numbers and dates are never cut: a shortened figure would read as another one.
        const bool whole = line != Line::Heading && figures;
        // Nor drawn over the cell before it: one still too wide at the smallest size goes
        // smaller, down to the figures' own floor.
        if (whole && g.StringWidth(texts[i]) > room) {
            // A copy of the style with a lower floor lets fittedSize() search further down; the
            // style itself keeps its limit for words.
            Style floor = style_;
            floor.smallestSize = std::min(style_.smallestSize, kSmallestFigureSize);
            g.setTextSize(fittedSize(g, texts[i], room, floor));
        }
        const QString text = whole ? texts[i] : cut(g, texts[i], room);
        const double w = g.StringWidth(text);
        const double tail =
            figures ? style_.figureTail + (beforeEdgeText ? figureLeadOf(style_) : 0) : textTail;
        double x = c.x + style_.padding;
        if (align == 3) x = c.x + c.width - style_.padding - tail - w;
        // Centring uses the full column width, without padding or tail: a text 30 wide in a column
        // of 60 at 100 starts at 115.
        if (align == 2) x = c.x + (c.width - w) / 2;
        g.DrawString(text, x, baseline);
    }
    g.setTextSize(style_.textSize);
    g.setBold(false);
}

void QUBRAtablePrinter::drawWords(QUBRAgraphics& g, int i, const QString& s, double baseline, double room,
                                  int align, int row, Block block, double tail) const {
    const Column& c = columns_[i];
    const auto at = [&](double w) {
        if (align == 3) return c.x + c.width - style_.padding - tail - w;
        if (align == 2) return c.x + (c.width - w) / 2;
        return c.x + style_.padding;
    };
    // Most texts stand on their own line at the style's size, measured once.
    g.setTextSize(style_.textSize);
    // Compared with the whole-number room that the fitting below is given: with a room of 80.6, a
    // text must be narrower than 80 to be drawn here. One with a line break goes on to the fitting
    // however narrow it is.
    if (const double w = g.StringWidth(s); w < std::floor(room) && !s.contains(u'\r') && !s.contains(u'\n')) {
        g.DrawString(s, at(w), baseline);
        return;
    }
    const int rows = table_.rowCount();
    // Rows outside the table do not count as empty, so the band never grows past the first or last
    // row.
    const auto empty = [&](int r) { return r >= 0 && r < rows && table_.text(r, c.index).isEmpty(); };
    // The row's own letters' height, and that of the lines of its block whose cell is empty.
    QUBRAprintLayout::RowBand band{baseline, baseline - QUBRAprintLayout::inkAbove(style_.textSize),
                                   baseline + QUBRAprintLayout::inkBelow(style_.textSize)};
    // Stops at the first filled cell: with two lines above, the nearer empty and the farther
    // filled, the band grows by one pitch.
    for (int k = 1; k <= block.above && empty(row - k); ++k) band.top -= block.pitch;
    for (int k = 1; k <= block.below && empty(row + k); ++k) band.bottom += block.pitch;
    const QUBRAprintLayout::Fitted f =
        QUBRAprintLayout::fitCellOn(g, s, style_.textSize, int(std::floor(room)), band, style_.smallestSize);
    const QStringList lines = QUBRAgraphics::lines(f.text);
    // Each line is aligned by its own width, so centred or right-aligned lines keep their edge
    // when wrapped.
    for (qsizetype n = 0; n < lines.size(); ++n)
        g.DrawString(lines[n], at(g.StringWidth(lines[n])), QUBRAprintLayout::cellBaseline(f, band, int(n)));
    // A text that did not fit whole is reported in full with its column's heading, the table's own
    // when the placed one is blank.
    if (!f.whole && cutNote_) {
        const QString heading = c.heading.trimmed();
        cutNote_((heading.isEmpty() ? table_.columns()[c.index].heading : heading) + u'「' + s + u'」');
    }
}

// Gives the layout in the form the second constructor takes, with headings and alignments already
// settled, so that it can be used again for a table with the same column names.
QVector<QUBRAtablePrinter::Placed> QUBRAtablePrinter::placed() const {
    QVector<Placed> out;
    for (const Column& c : columns_)
        out.append({table_.columns()[c.index].name, c.x, c.width, c.heading, c.align});
    return out;
}

void QUBRAtablePrinter::drawHeadings(QUBRAgraphics& g, double baseline) const {
    QVector<QString> texts;
    for (const Column& c : columns_) texts << c.heading.trimmed();
    drawCells(g, baseline, texts, Line::Heading, style_.boldHeadings, 0, -1, {});
}

void QUBRAtablePrinter::drawRow(QUBRAgraphics& g, int row, double baseline, double figureSize,
                                Block block) const {
    QVector<QString> texts;
    for (const Column& c : columns_) texts << table_.text(row, c.index);
    drawCells(g, baseline, texts, Line::Row, false, figureSize, row, block);
}

void QUBRAtablePrinter::drawRow(QUBRAgraphics& g, int row, double baseline, double figureSize) const {
    drawRow(g, row, baseline, figureSize, {});
}

// `sums` runs parallel to the placed columns, not to the table's; entries of columns without a
// total are ignored.
void QUBRAtablePrinter::drawSums(QUBRAgraphics& g, double baseline, const QString& caption,
                                 const QVector<QUBRAcurrency>& sums) const {
    QVector<QString> texts(columns_.size());
    int firstCounted = -1;
    for (int i = 0; i < columns_.size(); ++i) {
        const int c = columns_[i].index;
        if (!table_.columns()[c].total) continue;
        texts[i] = table_.sumText(c, sums[i]);
        if (firstCounted < 0) firstCounted = i;
    }
    // With the area's left at 20, the first counted column at 220 and padding 2, the caption has a
    // room of 196 and ends at 218. Otherwise it goes into the first cell, and is left out when
    // that cell holds a sum.
    if (style_.captionBeforeTotals && firstCounted > 0) {
        // Over the columns before the first counted one, ending at its start.
        g.setTextSize(
            fittedSize(g, caption, columns_[firstCounted].x - area_.left - 2 * style_.padding, style_));
        g.DrawString(caption, columns_[firstCounted].x - style_.padding - g.StringWidth(caption), baseline);
    } else if (!columns_.isEmpty() && texts[0].isEmpty()) {
        texts[0] = caption;
    }
    drawCells(g, baseline, texts, Line::Totals, false, 0, -1, {});
}

// Sums the whole table, whichever rows the page shows.
void QUBRAtablePrinter::drawTotals(QUBRAgraphics& g, double baseline) const {
    QVector<QUBRAcurrency> sums(columns_.size());
    for (int i = 0; i < columns_.size(); ++i)
        if (table_.columns()[columns_[i].index].total) sums[i] = table_.sum(columns_[i].index);
    drawSums(g, baseline, style_.totalsCaption, sums);
}

// Returns the row the next page starts with: 20 rows at 7 a page give 7, 14 and then 20, the row
// count, which ends the run.
int QUBRAtablePrinter::drawPage(QUBRAgraphics& g, int firstRow) const {
    double y = area_.top;
    drawHeadings(g, baselineIn(g, y));
    y += style_.lineHeight;
    g.DrawLine(area_.left, y, right(), y);

    // The counted columns' sums of the rows before this page, carried in and out.
    const bool carry = counts_ && style_.carry;
    QVector<QUBRAcurrency> carried(columns_.size());
    if (carry) {
        // Added up anew from row 0, so a page needs nothing from the one drawn before it.
        for (int r = 0; r < firstRow; ++r)
            for (int i = 0; i < columns_.size(); ++i)
                if (table_.columns()[columns_[i].index].total)
                    carried[i] = carried[i] + table_.amount(table_.row(r), columns_[i].index);
        if (firstRow > 0) {
            drawSums(g, baselineIn(g, y), style_.carryInCaption, carried);
            y += style_.lineHeight;
        }
    }

    const int last = std::min(table_.rowCount(), firstRow + rowsPerPage());
    for (int r = firstRow; r < last; ++r, y += style_.lineHeight) {
        drawRow(g, r, baselineIn(g, y));
        for (int i = 0; carry && i < columns_.size(); ++i)
            if (table_.columns()[columns_[i].index].total)
                carried[i] = carried[i] + table_.amount(table_.row(r), columns_[i].index);
    }
    // The page that reaches the last row gets the totals in place of a carry-out; an empty table
    // gets them too when a column is counted.
    if (last == table_.rowCount() && counts_) {
        g.DrawLine(area_.left, y, right(), y);
        drawTotals(g, baselineIn(g, y));
    } else if (carry) {
        g.DrawLine(area_.left, y, right(), y);
        drawSums(g, baselineIn(g, y), style_.carryOutCaption, carried);
    }
    return last;
}

bool QUBRAtablePrinter::drawAll(QUBRAgraphics& g) const {
    // With no room for a row, drawPage() would return the row it was given and the loop below
    // would not end.
    if (rowsPerPage() < 1) return false;
    // The first page is drawn even without rows, so an empty table still shows its headings. A new
    // page is begun only when rows remain, which leaves no blank one at the end.
    int next = drawPage(g, 0);
    while (next < table_.rowCount()) {
        g.NextPage();
        next = drawPage(g, next);
    }
    return true;
}
