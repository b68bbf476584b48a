#pragma once

#include <QSizeF>
#include <QString>
#include <QVector>

#include "lib/QUBRAlistPrintLayout.h"

// A table too wide for one page, printed on the statistics sheet cut into pages both
// ways: the leading columns (the names) on every page at the left, the other columns in
// bands of as many cells as fit across, the rows in bands of as many as fit down. The
// pages run either through every column band of a row band before the next row band,
// or down every row band of a column band before the next column band. Cells are drawn
// and fitted by the table printer; a page too small for one cell beside the names, or
// for one row, is the framework's too-small page.
class QUBRAgridPages : public QUBRAlistPrintLayout {
public:
    enum class Order { RowBandsFirst, ColumnBandsFirst };
    struct Grid {
        Order order = Order::RowBandsFirst;
        // Leading listed columns repeated on every page, sharing the width the cells leave.
        int frozen = 1;
        // A cell is as wide as this text at the printer's size, in whole points; the frozen
        // columns get at least two cells' width.
        QString cellSample = QStringLiteral("¥999,999,999");
        // Rows a row band never parts (a product's three lines).
        int block = 1;
        // The last rows are totals: each has its figures at one size along its whole
        // length, the size its widest figure fits at.
        int totalRows = 0;
    };
    struct Page {
        int firstRow = 0;
        int rows = 0;
        int firstColumn = 0;  // among the banded columns, from 0
        int columns = 0;
        int band = 0;  // the column band
    };

    // The pages of a table that the caller keeps while they are used.
    QUBRAgridPages(const QUBRAlistSheet& declared, const QUBRAresultTable& table, Sheet sheet, Grid grid,
                   QUBRAtablePrinter::Style style = {});
    // The pages of a table of their own: copies and moves share it.
    QUBRAgridPages(const QUBRAlistSheet& declared, QUBRAresultTable&& table, Sheet sheet, Grid grid,
                   QUBRAtablePrinter::Style style = {});

    // The pages of a printable size in the order they print; none when a page holds no cell.
    QVector<Page> pagesOn(QSizeF page) const;

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override;
    void beginPrint() override;
    int drawRow(int row, int slot) override;
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const override;
    QUBRAtablePrinter::Style style() const override { return style_; }
    int bandCount(QUBRAgraphics& g) const override;
    int bandOf(int page) const override { return pages_.value(page - 1).band; }
    int blockRows() const override { return qMax(1, grid_.block); }
    double figureSizeOf(int row) const override;

private:
    struct Across {
        int cellWidth = 0;
        int cells = 0;  // cells a page
        double frozenWidth = 0;
    };
    Across across(QUBRAgraphics& g) const;
    QVector<Page> cut(const Across& a, int rowsPerPage) const;
    int rowsPerPage(const Geometry& geo) const;
    // Parts the listed columns into the frozen and the banded.
    void splitColumns();

    Grid grid_;
    QUBRAtablePrinter::Style style_;
    QVector<int> frozen_, banded_;  // listed columns, as table indexes
    QVector<Page> pages_;
    QVector<double> totalSizes_;  // of the total rows, in order
};
