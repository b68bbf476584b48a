#pragma once

#include <QDateTime>

// One consumption-tax rate period (a row of TBLtax): rate applies from startDate
// (that day, 00:00:00) until the next later start date.
struct DMSTtax {
    qint32 U_CODE = 0;
    QDateTime startDate;
    double rate = 0.0;  // a fraction: 0.05 is 5 %
    QDateTime DATEcreate;
    QDateTime DATEmodify;
};
