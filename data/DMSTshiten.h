#pragma once

#include <QDateTime>
#include <QString>

// One branch (a row of TBLshiten); Name and No hold the columns name and no.
struct DMSTshiten {
    QString Name;
    bool FLGclose = false;
    qint32 No = 0;
    qint32 U_CODE = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
};
