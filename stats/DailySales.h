#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

#include "data/SlipSums.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// One month's sales per product and day: amount, gross profit and quantity of the sales
// lines (dated and kinded by the line), every product of a category or of all, in the
// order of the category's number, the product's number in it and its code. The figures
// of all products come from one grouped select keyed by product and day, so a product
// added or moved while the month is read cannot lend its figures to another.
class DailySales {
public:
    struct Figures {
        // Index 0 the month, 1 .. 31 the days; held in place, as a month's products are
        // many and each is read, shown and let go at every load.
        std::array<QUBRAcurrency, 32> price{}, profit{}, count{};
        void add(int day, QUBRAcurrency price, QUBRAcurrency profit, QUBRAcurrency count);
        bool soldOn(int day) const;
    };
    struct Product {
        int code = 0;
        QString category;  // empty without a category row
        QString name;
        Figures figures;
        bool sold = false;  // a day with a figure other than 0
    };
    struct Table {
        int targetYM = 0;
        int lastDay = 0;
        // The category the month was read for (0 all) and its name as the popup showed it.
        int category = 0;
        QString categoryName;
        QVector<Product> products;
        Figures total;
    };

    // The grouped sums of the month: per product and day ("day", year × 10000 + month ×
    // 100 + day) the three sums; with `everyProduct` a product without lines once, its
    // day empty.
    static SlipSums sums(int targetYM, int category, bool everyProduct);
    // Reads the month on this thread's connection; products without a sale are dropped
    // unless `everyProduct`. A failure has been reported (unless silenced) and leaves
    // `out` as it was.
    [[nodiscard]] static QUBRAresult load(int targetYM, bool everyProduct, int category, Table& out);

    // ---- The table as the list shows it: three rows a product, then the totals ----
    static constexpr int kColumns = 35;
    static constexpr int kFirstDay = 3;
    static constexpr int kTotal = 34;
    static constexpr int kRowsPerProduct = 3;
    static QString widths();
    // "U_CODE", "区分", "商品名", the days ("1日 (月)", "-" past the month's end), "合計".
    static QStringList headings(int targetYM);
    static int rowCount(const Table& t) { return int(t.products.size() + 1) * kRowsPerProduct; }
    // A cell as the list shows it and the print prints it, written when asked for: the
    // rows of a month are many and few are looked at.
    static QString cellText(const Table& t, int row, int column);
    // Its alignment: 1 left, 3 right, 0 the column's own (centred) for an empty cell and "-".
    static int cellAlignment(const Table& t, int row, int column);
};
