/*
 * Cuts a wide table into pages across and down and places the columns of each page. The
 * constructors part the listed columns into frozen and banded ones; across() measures how many
 * cells fit beside the names, and cut() turns that and the rows a page holds into the page list.
 * The list is worked out on a scratch recorder to count pages beforehand, and again on the real
 * surface in beginPrint(). That call fills pages_ and totalSizes_, which the row drawing, the band
 * lookup and the total sizes then read, so it has to run before them.
 */
#include "lib/QUBRAgridPages.h"

#include <cmath>

#include "lib/QUBRArecorderGraphics.h"

QUBRAgridPages::QUBRAgridPages(const QUBRAlistSheet& declared, const QUBRAresultTable& table, Sheet sheet,
                               Grid grid, QUBRAtablePrinter::Style style)
    : QUBRAlistPrintLayout(declared, table, std::move(sheet)),
      grid_(std::move(grid)),
      style_(std::move(style)) {
    splitColumns();
}

QUBRAgridPages::QUBRAgridPages(const QUBRAlistSheet& declared, QUBRAresultTable&& table, Sheet sheet,
                               Grid grid, QUBRAtablePrinter::Style style)
    : QUBRAlistPrintLayout(declared, std::move(table), std::move(sheet)),
      grid_(std::move(grid)),
      style_(std::move(style)) {
    // Works on the base's table(), because the parameter has been handed on with std::move.
    splitColumns();
}

// Unlisted columns are skipped and do not use up a frozen place: with frozen = 2 and only column 1
// unlisted, columns 0 and 2 are frozen and 3 onwards are banded.
void QUBRAgridPages::splitColumns() {
    const QVector<QUBRAcolumn>& columns = table().columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns[c].listed) continue;
        (frozen_.size() < grid_.frozen ? frozen_ : banded_) << c;
    }
}

// Leaves the surface at the style's text size and not bold. With 500 points of room and 60-point
// cells, (500 - 120) / 60 gives 6 cells, and the names get 500 - 360 = 140 points. An empty sample
// has no width and leaves cells at 0, which callers check before dividing by it.
QUBRAgridPages::Across QUBRAgridPages::across(QUBRAgraphics& g) const {
    Across a;
    g.setBold(false);
    g.setTextSize(style_.textSize);
    a.cellWidth = int(g.StringWidth(grid_.cellSample));
    const int room = int(g.Width()) - 2 * int(kMargin);
    // The names keep at least two cells' width and take what the cells leave.
    if (a.cellWidth > 0) a.cells = qMax(0, (room - 2 * a.cellWidth) / a.cellWidth);
    a.frozenWidth = room - a.cells * a.cellWidth;
    return a;
}

int QUBRAgridPages::rowsPerPage(const Geometry& geo) const {
    const int block = qMax(1, grid_.block);
    // Rounded down to whole blocks: 40 rows with blocks of 3 give 39. A block taller than the page
    // gives 0, which counts as a page too small.
    return geo.rows / block * block;
}

QVector<QUBRAgridPages::Page> QUBRAgridPages::cut(const Across& a, int rowsPerPage) const {
    QVector<Page> pages;
    if (a.cells < 1 || rowsPerPage < 1) return pages;
    const int rows = table().rowCount();
    // Both divisions round up: 100 rows at 39 a page make 3 row bands, the last of 22 rows. A
    // table without rows gives no pages, while one without banded columns still gets one column
    // band for its names.
    const int rowBands = (rows + rowsPerPage - 1) / rowsPerPage;
    const int columnBands = qMax(1, int((banded_.size() + a.cells - 1) / a.cells));
    const auto page = [&](int rowBand, int columnBand) {
        const int firstRow = rowBand * rowsPerPage, firstColumn = columnBand * a.cells;
        pages.append({firstRow, qMin(rowsPerPage, rows - firstRow), firstColumn,
                      qMax(0, qMin(a.cells, int(banded_.size()) - firstColumn)), columnBand});
    };
    const bool rowsFirst = grid_.order == Order::RowBandsFirst;
    const int outer = rowsFirst ? rowBands : columnBands, inner = rowsFirst ? columnBands : rowBands;
    // With two row bands and three column bands, RowBandsFirst prints row band 0 across all three
    // column bands before row band 1; the other order prints both row bands of column band 0
    // first.
    for (int o = 0; o < outer; ++o)
        for (int i = 0; i < inner; ++i) rowsFirst ? page(o, i) : page(i, o);
    return pages;
}

QVector<QUBRAgridPages::Page> QUBRAgridPages::pagesOn(QSizeF size) const {
    QUBRArecorderGraphics scratch(size.width(), size.height());
    return cut(across(scratch), rowsPerPage(geometry(size)));
}

QUBRAprintLayout::Pages QUBRAgridPages::pagesFor(QSizeF size) const {
    QUBRArecorderGraphics scratch(size.width(), size.height());
    const Across a = across(scratch);
    const int rows = rowsPerPage(geometry(size));
    Pages p;
    // A page without one cell or one row holds nothing: the framework's too-small page.
    if (a.cells < 1 || rows < 1) return p;
    p.rowsFirst = p.rowsLater = rows;
    // An empty table still counts as one page, although cut() returns none.
    p.total = qMax(1, int(cut(a, rows).size()));
    return p;
}

void QUBRAgridPages::beginPrint() {
    QUBRAlistPrintLayout::beginPrint();
    const Across a = across(g());
    pages_ = cut(a, rowsPerPage(geo()));
    // Every band's cells are as wide, so a total row's size holds on every page it is on.
    totalSizes_.clear();
    const int rows = table().rowCount();
    const QVector<QUBRAcolumn>& columns = table().columns();
    for (int r = qMax(0, rows - grid_.totalRows); r < rows; ++r) {
        // Starts at the style's size and only shrinks, to the smallest size any figure of the row
        // needs across all bands, not just those on one page.
        double size = style_.textSize;
        for (int i = 0; i < banded_.size(); ++i) {
            const QString text = table().text(r, banded_[i]);
            if (text.isEmpty() || !QUBRAtablePrinter::holdsFigures(columns[banded_[i]])) continue;
            // As the printer places it: before a text at the next cell's left edge, with room for the lead.
            const bool beforeEdgeText = i + 1 < banded_.size() && columns[banded_[i]].align == 3 &&
                                        columns[banded_[i + 1]].align == 1 &&
                                        !table().text(r, banded_[i + 1]).isEmpty();
            const double room = QUBRAtablePrinter::figureRoom(a.cellWidth, style_, beforeEdgeText);
            size = qMin(size, QUBRAtablePrinter::fittedSize(g(), text, room, style_));
        }
        totalSizes_ << size;
    }
}

// Rows before the totals get 0. With 100 rows and 2 totals, row 98 takes the first size and row 99
// the second.
double QUBRAgridPages::figureSizeOf(int row) const {
    const int first = table().rowCount() - int(totalSizes_.size());
    return row >= first ? totalSizes_.value(row - first) : 0;
}

// A table row counts once for each column band it is printed in: 100 rows over 3 column bands give
// 300.
int QUBRAgridPages::rowCount() const {
    int n = 0;
    for (const Page& p : pages_) n += p.rows;
    return n;
}

// The row comes from the page and its 1-based slot, not from the running row number, which repeats
// over the column bands.
int QUBRAgridPages::drawRow(int, int slot) {
    const Page& p = pages_[pageNo() - 1];
    drawLine(p.firstRow + slot - 1, slot);
    // The band's last row ends the page, however many slots are left.
    return slot == p.rows ? rowsPerPage(geo()) - slot + 1 : 1;
}

int QUBRAgridPages::bandCount(QUBRAgraphics& g) const {
    const Across a = across(g);
    // The same rounding up as in cut(); the two must agree, or the bands counted here would not
    // match those the pages carry.
    return a.cells < 1 ? 1 : qMax(1, int((banded_.size() + a.cells - 1) / a.cells));
}

QVector<QUBRAtablePrinter::Placed> QUBRAgridPages::columns(QUBRAgraphics& g, int band) const {
    const Across a = across(g);
    QVector<QUBRAtablePrinter::Placed> placed;
    const QVector<QUBRAcolumn>& declared = table().columns();
    const double frozenEach = frozen_.isEmpty() ? 0 : a.frozenWidth / frozen_.size();
    double x = kMargin;
    for (int c : frozen_) {
        placed.append({declared[c].name, x, frozenEach});
        x += frozenEach;
    }
    // Set afresh from the full frozen width, so the cells start at the same place on every page,
    // even with no frozen columns.
    x = kMargin + a.frozenWidth;
    // The last band may be short: with 14 banded columns and 6 cells, band 2 places only indexes
    // 12 and 13.
    for (int i = band * a.cells; a.cells > 0 && i < qMin(int(banded_.size()), (band + 1) * a.cells); ++i) {
        placed.append({declared[banded_[i]].name, x, double(a.cellWidth)});
        x += a.cellWidth;
    }
    return placed;
}
