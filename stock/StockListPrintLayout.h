#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "stock/StockListQuery.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRAresultTable.h"
#include "lib/QUBRAtablePrinter.h"

// The printed monthly stock list: a title naming the branch, category and month of
// the calculation, the print date and page on every page, one line per product and a
// total line of the quantities in and out and the stock value. Column stops follow
// from measured widths of sample figures, the product name taking what is left; the
// table printer draws the lines inside the stops, a gap between every two columns.
class StockListPrintLayout : public QUBRAprintLayout {
public:
    static const QString kSetupKey;
    // Points kept clear inside each column's edges.
    static constexpr double kPadding = 1.5;

    StockListPrintLayout(const QUBRAresultTable& table, const StockListChoice& choice, QDate printDate);

    // "棚卸一覧表【合算／全分類】（2009 年 04 月）"
    static QString title(const StockListChoice& choice);
    // Lines per page and pages for a printable size (the total line counts as a line).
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
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return table_.rowCount() + 1; }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;

private:
    Geometry measure(QUBRAgraphics& g) const;

    const QUBRAresultTable& table_;
    StockListChoice choice_;
    QDate printDate_;
    Geometry geo_;
    std::optional<QUBRAtablePrinter> printer_;
};
