#pragma once

#include <QDate>
#include <QString>

#include "lib/QUBRAlistPrintLayout.h"

// The printed order profitability of one order ("受注収支一覧表") on the A4 list sheet:
// under the title the order's block (its name, its amounts with the rate, its memo) on
// every page, then the sales part and the purchase part, each under its heading row,
// one row a line or (by product) one row a product with the sum of its lines. Amounts
// come from the values the window holds, never from the text of a cell.
class OrderPrintLayout : public QUBRAlistPrintLayout {
public:
    static const QString kSetupKey;

    // The figures of the order as its row in the order list holds them.
    struct Order {
        int code = 0;
        QString longName;
        QUBRAcurrency price1, sales, purchases, profit, orderProfit;
        QString rate;
    };
    enum Column { Date, Content, Amount };

    // The rows: every line of both parts, each part under its heading; or, by product,
    // one row per product and part at the place of its first line, a part without lines
    // left out with its heading. A product no longer stored is "-----（不正データ）".
    static QUBRAresultTable byLine(const QUBRAresultTable& sales, const QUBRAresultTable& purchases);
    static QUBRAresultTable byProduct(const QUBRAresultTable& sales, const QUBRAresultTable& purchases);

    // The block under the title: its lines, the memo's lines last.
    static QStringList block(const Order& order, const QString& memo);
    // The stored memo of the order; empty when the order is gone.
    static QString memoOf(int order);

    OrderPrintLayout(const QUBRAresultTable& rows, QStringList block, int memoLines, QDate printDate);
    // The same of rows of its own.
    OrderPrintLayout(QUBRAresultTable&& rows, QStringList block, int memoLines, QDate printDate);

    // Prints with the page-setup and printer dialogs; true when it printed.
    static bool exec(const Order& order, const QUBRAresultTable& rows);

protected:
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const override;
    QUBRAtablePrinter::Style style() const override;
    void ownHead(int page) override;

private:
    static Sheet sheetOf(int memoLines, QDate printDate);

    QStringList block_;
};
