#pragma once

#include <QDateTime>
#include <QString>

// One unit of measure (a row of TBLunit).
struct DMSTunit {
    qint32 U_CODE = 0;
    QString Name;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
};
