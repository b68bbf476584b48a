#pragma once

#include <QDateTime>
#include <QString>

// One row of TBLprinterList: the page setup a workstation (by its address) last
// accepted for one print layout (by its page-setup key), as Base64 text.
struct DMSTprinterList {
    QString STRsetupString;
    QString STRoutputName;
    qint32 INTosType = 0;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    QString STRipAddress;
};
