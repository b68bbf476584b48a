#pragma once

#include <QDateTime>
#include <QString>

// A price condition of the SRY edition's process pricing (a row of TBLsryCondition): a named
// option of one product in condition group conditionNo (1 to 3), ordered by no.
struct DMSTsryCondition {
    qint32 prodU_CODE = 0;
    qint32 no = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    QString name;
    qint32 conditionNo = 0;
};
