#pragma once

#include <QDateTime>

// The list price of one process at one blade diameter hakei (a row of TBLsryPrice, SRY edition).
struct DMSTsryPrice {
    qint32 processNameU_CODE = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    double price = 0.0;
    double hakei = 0.0;
    qint32 prodU_CODE = 0;
};
