#pragma once

#include <QDate>
#include <QString>

#include "lib/QUBRAgridPages.h"
#include "lib/QUBRAresultTable.h"
#include "stats/DailySales.h"

// The printed daily product table on the statistics sheet: the names at the left of
// every page (the category on a block's first line, the product on its second), a
// column per day and one for the month, cut into pages both ways, every band of rows of
// one band of days before the next band of days; three lines a product under a grey
// rule, and the total rows after the last product. The title names the month and the
// category of the table, as they were read. The layout holds its grid: a copy may
// outlive the layout it came from.
class DailySalesPrintLayout : public QUBRAgridPages {
public:
    static const QString kSetupKey;

    DailySalesPrintLayout(const DailySales::Table& table, QDate printDate);

    // "商品別売上集計表（日次）【 全分類 】2024 年 05 月"
    static QString title(const DailySales::Table& table);
    static QUBRAresultTable grid(const DailySales::Table& table);
    // Prints with the dialogs; more than six pages are asked about first.
    bool exec() const;
};
