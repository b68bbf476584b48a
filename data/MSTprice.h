#pragma once

#include "data/DMSTprice.h"
#include "data/MSTtable.h"

// The special price table TBLprice: customers' own unit prices per product. A
// customer and product pair should have one row; where two exist, the newest one
// (latest DATEmodify, then highest U_CODE) is the price.
class MSTprice : public MSTtable<DMSTprice> {
public:
    MSTprice();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

    // The pair's price row: dat[0] is the newest row, recordCount 0 when the pair has none.
    void LIBsearchPrice(qint32 custU_CODE, qint32 prodU_CODE);
    // Stores the pair's price: every row of the pair gets it, or a new row is
    // inserted when the pair has none. The look-up and the write are one step
    // under the table's write lock, so two workstations storing a new pair at once
    // leave one row. Nothing is changed on failure. Call it outside any transaction
    // or table lock of your own. Replaces dat.
    QUBRAresult LIBstorePrice(qint32 custU_CODE, qint32 prodU_CODE, double price);
};
