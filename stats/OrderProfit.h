#pragma once

#include <QDateTime>

#include "lib/QUBRAquery.h"

// The orders received of the order profitability list: every order still open (not
// closed, or its closing never set) and every closed one dated after the same moment a
// year ago, newest first, each beside the sums of the sales and purchase lines booked
// against it, the profit those lines realise and its rate to the sales. The sums come
// from one grouped select of the listed orders' lines, merged with the orders by code;
// amounts stay exact values in the table. The lines behind one order are a query of
// their own.
class OrderProfit {
public:
    // The columns of the list, in list order, then those the texts and prints read.
    enum Column {
        Code,
        Name,
        Price,
        Sales,
        Purchases,
        Profit,
        OrderProfitCol,
        Rate,
        LongName,
        Date1,
        Cust1,
        Cust2,
        Kenmei,
        Memo
    };
    // The columns of the lines of an order.
    enum LineColumn { SlipCode, LineDate, ProdName, LinePrice, ProdCode };

    static QUBRAquery query();
    // The orders listed at `now`, and the grouped sums of their lines.
    static QUBRAstatement orders(const QDateTime& now);
    static QUBRAstatement sums(const QDateTime& now);
    // The list at `now`; `ok` false when a select failed (reported unless silenced).
    static QUBRAresultTable run(const QDateTime& now, bool* ok = nullptr);

    static QUBRAquery linesQuery();
    // The sales (or purchase) lines booked against `order`, oldest first.
    static QUBRAstatement lines(int order, bool sales);
    static QUBRAresultTable runLines(int order, bool sales);

    // The realised profit in whole yen: each sum first rounded as its cell shows it.
    static QUBRAcurrency realised(QUBRAcurrency sales, QUBRAcurrency purchases);
    // "2024 年 03 月 05 日 ", and the name of an order as the list shows it.
    static QString longDate(const QDate& day);
    static QString nameText(const QString& cust1, const QString& cust2, const QString& kenmei);
};
