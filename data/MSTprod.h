#pragma once

#include <QString>

#include "data/DMSTprod.h"
#include "data/MSTtable.h"

// The product table TBLprod, one row per product.
class MSTprod : public MSTtable<DMSTprod> {
public:
    MSTprod();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

    // Marks the product's stock ledger for recalculation from the given date: the
    // mark only moves earlier (MSTdirtyMark::lower).
    void LIBsetUpdateDate(qint32 prodU_CODE, const QString& dateText);
    // Clears the product's mark only while it still holds the value the caller read
    // (MSTdirtyMark::clear); the ledger recalculation clears with this.
    bool LIBclearUpdateDate(qint32 prodU_CODE, const QString& markRead);

    // Copies a product into a new row and returns the new row's U_CODE: the same
    // names, numbers, prices, flags, search key and recalculation mark (prices to
    // three decimals), without the marketplace columns and the claim stamp. 0 when
    // no product has that code or the insert failed; nothing is written then. Call
    // it outside any transaction or table lock of your own.
    qint32 duplicateData(qint32 prodU_CODE);
};
