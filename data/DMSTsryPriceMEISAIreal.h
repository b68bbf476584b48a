#pragma once

#include <QDateTime>

// One process priced for one slip line (a row of TBLsryPriceMEISAIreal, SRY edition): the
// kind of price used (0 list price, 1 manual time, 2 NC time, 3 amount) and its value.
// U_U_CODE follows the line as in TBLsryPriceMEISAI.
struct DMSTsryPriceMEISAIreal {
    qint32 U_U_CODE = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    qint32 tankaType = 0;
    double price = 0.0;
    qint32 processU_CODE = 0;
};
