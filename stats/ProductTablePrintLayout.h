#pragma once

#include "stats/CategoryTablePrintLayout.h"
#include "stats/ProductTable.h"

// The printed multi-month product table: the sheet of the category table, each product's
// block naming its category in 【】 above the product's name.
class ProductTablePrintLayout : public CategoryTablePrintLayout {
public:
    static const QString kSetupKey;

    ProductTablePrintLayout(const ProductTable& table, QDate printDate);

    // "商品別売上集計表（月次）【売上順／全分類】（2009 年 04 月→12ヶ月）"
    static QString title(const ProductTable& table);
    static QUBRAresultTable grid(const ProductTable& table);
};
