#pragma once

#include <QDateTime>
#include <QString>

// One kind of receipt or payment (a row of TBLcatMoney).
struct DMSTcatMoney {
    qint32 U_CODE = 0;
    QString name;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
};
