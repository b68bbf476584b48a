#pragma once

#include <QDateTime>
#include <QString>

// One staff member (a row of TBLstaff); Name holds the column name.
struct DMSTstaff {
    qint32 U_CODE = 0;
    qint32 NoInShiten = 0;
    bool FLGretire = false;
    qint32 shitenU_CODE = 0;
    QString Name;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
};
