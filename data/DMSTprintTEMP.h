#pragma once

#include <QString>

#include "lib/QUBRAcurrency.h"

// One row of the statistics scratch table TBLprintTEMP: a line of a multi-month table
// with the amount, gross profit and quantity of each month (groups 01 to 12) and of the
// period (the group after the last month), exact, and the line's product and names.
struct DMSTprintTEMP {
    qint32 U_CODE = 0;
    QUBRAcurrency price01;
    QUBRAcurrency profit01;
    QUBRAcurrency count01;
    QUBRAcurrency price02;
    QUBRAcurrency profit02;
    QUBRAcurrency count02;
    QUBRAcurrency price03;
    QUBRAcurrency profit03;
    QUBRAcurrency count03;
    QUBRAcurrency price04;
    QUBRAcurrency profit04;
    QUBRAcurrency count04;
    QUBRAcurrency price05;
    QUBRAcurrency profit05;
    QUBRAcurrency count05;
    QUBRAcurrency price06;
    QUBRAcurrency profit06;
    QUBRAcurrency count06;
    QUBRAcurrency price07;
    QUBRAcurrency profit07;
    QUBRAcurrency count07;
    QUBRAcurrency price08;
    QUBRAcurrency profit08;
    QUBRAcurrency count08;
    QUBRAcurrency price09;
    QUBRAcurrency profit09;
    QUBRAcurrency count09;
    QUBRAcurrency price10;
    QUBRAcurrency profit10;
    QUBRAcurrency count10;
    QUBRAcurrency price11;
    QUBRAcurrency profit11;
    QUBRAcurrency count11;
    QUBRAcurrency price12;
    QUBRAcurrency profit12;
    QUBRAcurrency count12;
    QUBRAcurrency price13;
    QUBRAcurrency profit13;
    QUBRAcurrency count13;
    qint32 prodU_CODE = 0;
    QString prodNAME;
    QString prodCatNAME;
};
