#pragma once

#include <QDateTime>

// The opening stock of one product at one branch (a row of TBLmotoPfirst), where
// its stock ledger begins. A row inserted without no reads 0.
struct DMSTmotoPfirst {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 prodU_CODE = 0;
    qint32 U_CODE = 0;
    qint32 shitenU_CODE = 0;
    qint32 no = 0;  // the opening stock count
};
