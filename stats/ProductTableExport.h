#pragma once

#include <QString>

#include "lib/QUBRAresult.h"
#include "stats/ProductTable.h"

// The multi-month product table as the Shift_JIS text file of the category table, named
// after its start month, its heading naming the category it was calculated for.
class ProductTableExport {
public:
    // "売上データ2011-10-01.txt"
    static QString fileName(const ProductTable& table);
    // "（全分類）" or "（name）"
    static QString label(const ProductTable& table);
    [[nodiscard]] static QUBRAresult write(const ProductTable& table);
};
