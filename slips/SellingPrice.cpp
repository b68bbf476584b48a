#include "slips/SellingPrice.h"

#include "data/DMSTprod.h"
#include "data/MSTprice.h"
#include "slips/SlipNumberTexts.h"
#include "slips/SlipRules.h"

namespace {

// A stored price as the field shows it.
QUBRAcurrency shown(double price) {
    return SlipRules::rounded(QUBRAcurrency::fromDouble(price), 2);
}

}  // namespace

SellingPrice SellingPrice::of(const Terms& terms, const DMSTprod& product) {
    std::optional<double> remembered;
    if (terms.pattern == 0) {
        // A table object of its own: the newest remembered price, read here and nowhere else.
        MSTprice prices;
        prices.LIBsearchPrice(terms.customer, product.U_CODE);
        if (prices.recordCount > 0) remembered = prices.dat[0].price;
    }
    return choose(terms.pattern, terms.ratio, product.Uprice1, product.Uprice2, remembered);
}

SellingPrice SellingPrice::choose(int pattern, double ratio, double listPrice, double sellingPrice,
                                  std::optional<double> remembered) {
    if (pattern == 0)
        return remembered ? SellingPrice(From::Remembered, shown(*remembered)) : SellingPrice(From::None, {});
    const QUBRAcurrency base = shown(sellingPrice != 0 ? sellingPrice : listPrice);
    // The price as shown times the ratio, exactly.
    if (pattern == 2)
        return SellingPrice(From::Ratio, SlipRules::rounded(base * QUBRAcurrency::fromDouble(ratio), 0));
    return SellingPrice(From::Product, base);
}

QString SellingPrice::text() const {
    switch (from_) {
        case From::None:
            return QString();
        case From::Ratio:
            return SlipNumberTexts::ratioText(value_.toDouble());
        case From::Remembered:
        case From::Product:
            break;
    }
    return SlipNumberTexts::numberText(value_);
}
