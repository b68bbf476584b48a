#pragma once

#include <QDateTime>
#include <QString>

// One row of TBLversion: the schema version of the company's data.
struct DMSTversion {
    QString STRpassword;
    qint32 U_CODE = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 versionSerial = 0;
};
