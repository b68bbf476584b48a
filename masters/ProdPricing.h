#pragma once

#include <QString>

#include "lib/QUBRAcurrency.h"

// The price rules of the product editor and the product grids, in exact decimals: the
// number a price cell or field holds, a rate typed as the selling price, and the
// discount texts of the selling price against the list price.
class ProdPricing {
public:
    // The number a typed or shown text holds: blanks and thousands separators ignored,
    // 0 for a text that is no number.
    static QUBRAcurrency read(const QString& text);

    // A selling price typed as a rate (0 < rate < 1, list price at least 100) is the list
    // price times the rate, made whole by the settings row's rounding code; true when it
    // was a rate, with the price in *price.
    static bool rateToPrice(QUBRAcurrency rate, QUBRAcurrency listPrice, int roundingCode,
                            QUBRAcurrency* price);

    // The discount as the editor and an edited grid row show it: 100 less the whole
    // percentage kept (selling / list, toward zero), "71% OFF"; empty when either price
    // is 0 or they are equal.
    static QString discountAfterEdit(QUBRAcurrency listPrice, QUBRAcurrency sellingPrice);
    // The discount as a loaded grid shows it: (1 - selling / list) x 100 to the nearest
    // whole, halves away from zero, with the grid's suffix (" %OFF" or " % OFF"); empty
    // when the list price is 0 or both are equal.
    static QString discountAtLoad(QUBRAcurrency listPrice, QUBRAcurrency sellingPrice, const QString& suffix);
};
