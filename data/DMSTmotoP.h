#pragma once

#include <QDateTime>

// One month of one product's stock at one branch (a row of TBLmotoP). The month
// starts from beforeReal: beforeRepair while FLGbeforeRepair is set, else
// beforeCount (the previous row's total); total = beforeReal + inNo - outNo.
struct DMSTmotoP {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 prodU_CODE = 0;
    qint32 U_CODE = 0;
    qint32 targetYM = 0;  // year * 100 + month
    qint32 shitenU_CODE = 0;
    qint32 beforeCount = 0;
    qint32 beforeRepair = 0;
    qint32 inNo = 0;
    qint32 outNo = 0;
    qint32 total = 0;
    bool FLGbeforeRepair = false;
    qint32 beforeReal = 0;
};
