#pragma once

#include <QDateTime>

// The price decision of one slip line (a row of TBLsryPriceMEISAI, SRY edition): the chosen
// condition per group, the blade diameter, the NC and manual unit prices, the rate in
// percent and the decided amount. U_U_CODE is the line's U_CODE, or a temporary code of
// 0 or below until the line is stored. No operation fills prodU_CODE.
struct DMSTsryPriceMEISAI {
    qint32 U_U_CODE = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    double rate = 0.0;  // percent
    double tankaHAND = 0.0;
    double tankaNC = 0.0;
    double price = 0.0;
    qint32 prodU_CODE = 0;
    qint32 condition1U_CODE = 0;
    qint32 condition2U_CODE = 0;
    qint32 condition3U_CODE = 0;
    double hakei = 0.0;  // blade diameter
};
