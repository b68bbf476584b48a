#pragma once

#include <QDate>
#include <QString>

#include "lib/QUBRAlistPrintLayout.h"
#include "lib/QUBRAresultTable.h"
#include "stock/StockListQuery.h"

// The printed monthly stock list, on the statistics sheet: a title naming the branch,
// category and month of the calculation, one line per product and a total line of the
// quantities in and out and the stock value. Column stops follow from measured widths
// of sample figures, the product name taking what is left; the table printer draws the
// lines inside the stops, a gap between every two columns.
class StockListPrintLayout : public QUBRAlistPrintLayout {
public:
    static const QString kSetupKey;
    // Points kept clear inside each column's edges.
    static constexpr double kPadding = 1.5;

    // The layout keeps its own copy of the lines: the window's list may be read again
    // while the print's dialogs are open.
    StockListPrintLayout(QUBRAresultTable table, const StockListChoice& choice, QDate printDate);

    // "棚卸一覧表【合算／全分類】（2009 年 04 月）"
    static QString title(const StockListChoice& choice);
    // The column stops, the heading baseline, the lines a page (the total line counts as
    // a line) and the pages for a printable size.
    struct Geometry {
        int x[9] = {};
        int hY = 0;
        int R = 0;
        int N = 1;
    };
    Geometry geometry(QSizeF page) const;
    // Prints with the dialogs; more than six pages are asked about first.
    bool exec() const;

protected:
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const override;
    QUBRAtablePrinter::Style style() const override;

private:
    static void stops(QUBRAgraphics& g, int* x);

    StockListChoice choice_;
};
