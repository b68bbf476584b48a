#pragma once

#include <QString>

#include "data/DMSTprod.h"
#include "data/MSTtable.h"
#include "lib/QUBRAresult.h"

// The product table TBLprod, one row per product.
class MSTprod : public MSTtable<DMSTprod> {
public:
    MSTprod();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

    // Marks the product's stock ledger for recalculation from the given date: the
    // mark only moves earlier (MSTdirtyMark::lower).
    QUBRAresult LIBsetUpdateDate(qint32 prodU_CODE, const QString& dateText);
    // Clears the product's mark only while it still holds the value the caller read
    // (MSTdirtyMark::clear); the ledger recalculation clears with this.
    QUBRAresult LIBclearUpdateDate(qint32 prodU_CODE, const QString& markRead);

    // Copies a product into a new row, whose U_CODE is the result's key: the same
    // names, numbers, prices, flags, search key and recalculation mark (prices to
    // three decimals), without the marketplace columns and the claim stamp. A failure
    // when no product has that code or the insert failed; nothing is written then. Call
    // it outside any transaction or table lock of your own.
    QUBRAresult duplicateData(qint32 prodU_CODE);

    // Keeps `price` as the product's selling price (Uprice2).
    QUBRAresult LIBstoreSellingPrice(qint32 prodU_CODE, double price);
};
