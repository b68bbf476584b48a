#pragma once

#include <QString>

#include <optional>

#include "lib/QUBRAcurrency.h"

struct DMSTprod;

// The unit price a selling slip (and the register) gives a chosen product, by the bill-to
// customer's price pattern: 0 the customer's own price remembered for the product (the
// newest), none when nothing is remembered (an entry field keeps what it holds); 2 the
// selling price, the list price when it is 0, as shown, times the customer's ratio in
// whole yen; 1 and any other the selling price (or the list price). A value, with the
// text the unit price field shows made from it.
class SellingPrice {
public:
    enum class From { Remembered, Product, Ratio, None };
    // What the bill-to customer's master row says of its prices, and its code.
    struct Terms {
        int pattern = 0;
        double ratio = 0;
        qint32 customer = 0;
    };

    // The price for `product`; under pattern 0 the price remembered for the customer is read.
    static SellingPrice of(const Terms& terms, const DMSTprod& product);
    // The choice alone: `remembered` is the newest remembered price, if any.
    static SellingPrice choose(int pattern, double ratio, double listPrice, double sellingPrice,
                               std::optional<double> remembered);

    From from() const { return from_; }
    bool chosen() const { return from_ != From::None; }
    // The price as the field shows it (two decimals at most); 0 when none was chosen.
    QUBRAcurrency value() const { return value_; }
    // The unit price field's text: by ratio whole and without grouping, otherwise
    // grouped, with two decimals when not whole; empty when none was chosen.
    QString text() const;

private:
    SellingPrice(From from, QUBRAcurrency value) : from_(from), value_(value) {}

    From from_;
    QUBRAcurrency value_;
};
