#pragma once

#include <QString>

#include "lib/QUBRAquery.h"

// The products of the product grid editor as queries: the products of a category, of a
// search text, or both, in category order, with the thirteen columns of the grids. The
// product grid edits numbers, names, prices, short name, retired flag and memo; the
// stock grid shows the same products with their opening stock at one branch, the only
// cell it edits. Without a category and a search text there is no filter and no query.
class ProdGridQuery {
public:
    enum class Grid { Products, Stock };
    static const QUBRAquery& query(Grid grid);

    // The WHERE text (without the keyword) for a category (0 or less: any) and a search
    // text, its values appended; empty when neither narrows the products.
    static QString filter(int categoryU_CODE, const QString& searchText, QVariantList& values);
    // The statement of a grid; the branch is the stock grid's.
    static QUBRAstatement statement(Grid grid, int categoryU_CODE, const QString& searchText,
                                    int shitenU_CODE);
    // The rows with the discount filled in; an empty table when there is no filter.
    static QUBRAresultTable run(Grid grid, int categoryU_CODE, const QString& searchText,
                                int shitenU_CODE = 0);
    static QUBRAresultTable read(Grid grid, const QUBRArecordSet& rs);

    // The retired texts of the stock grid, which shows the flag as a word.
    static QString retiredWord();
};
