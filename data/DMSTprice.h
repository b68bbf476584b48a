#pragma once

#include <QDateTime>

// A customer's own unit price for one product (a row of TBLprice), used when the
// customer's price pattern is 0.
struct DMSTprice {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODEp = 0;  // the product's U_CODE
    qint32 U_CODEc = 0;  // the customer's U_CODE
    double price = 0.0;
    qint32 U_CODE = 0;
};
