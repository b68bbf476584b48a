#pragma once

#include <QString>
#include <QStringList>

#include "lib/QUBRAresult.h"
#include "lib/QUBRAresultTable.h"
#include "stats/CategoryTable.h"

// The multi-month product table: from a start month, for 1 to 12 months and the period,
// each product's sales amount, gross profit and quantity, of one category or of all, in
// the order chosen, and the totals of every column. Without all products, a product
// goes only when its amount, gross profit and quantity are 0 in every month. It keeps
// the choices it was calculated with, so what prints or is written names them.
class ProductTable : public CategoryTable {
public:
    // The orders of the rows: the product master order first.
    enum Sort { ByProduct = ByCategory };

    int category = 0;  // 0: all categories
    QString categoryName;
    bool allProducts = false;
    // Per line, its product's category name (empty without a category row).
    QStringList categories;

    // Calculates the table of `choice`'s start month, month count, sort, category and
    // all-products choice on this thread's connection: the sums read first, then the
    // scratch table emptied, filled and read back under its lock. A failure has been
    // reported (unless silenced) and leaves `out` as it was.
    [[nodiscard]] static QUBRAresult calculate(const ProductTable& choice, ProductTable& out);
};
