#pragma once

#include <QDateTime>
#include <QString>

// One product category (a row of TBLcatProd); Name and No hold the columns name and no.
struct DMSTcatProd {
    QString Name;
    qint32 U_CODE = 0;
    qint32 No = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    bool FLGnoRakuten = false;
};
