#pragma once

#include <QDateTime>
#include <QString>

// A process of a product in the SRY edition's process pricing (a row of TBLsryProcessName),
// tied to one condition of each condition group (0 where the product has none in it).
struct DMSTsryProcessName {
    qint32 prodU_CODE = 0;
    qint32 no = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    QString name;
    qint32 condition1U_CODE = 0;
    qint32 condition2U_CODE = 0;
    qint32 condition3U_CODE = 0;
};
