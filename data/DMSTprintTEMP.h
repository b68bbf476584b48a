#pragma once

#include <QString>

// One row of the statistics scratch table TBLprintTEMP: a line of a multi-month table
// with the amount, gross profit and quantity of each month (groups 01 to 12) and of the
// period (the group after the last month), and the line's product and names.
struct DMSTprintTEMP {
    qint32 U_CODE = 0;
    double price01 = 0;
    double profit01 = 0;
    double count01 = 0;
    double price02 = 0;
    double profit02 = 0;
    double count02 = 0;
    double price03 = 0;
    double profit03 = 0;
    double count03 = 0;
    double price04 = 0;
    double profit04 = 0;
    double count04 = 0;
    double price05 = 0;
    double profit05 = 0;
    double count05 = 0;
    double price06 = 0;
    double profit06 = 0;
    double count06 = 0;
    double price07 = 0;
    double profit07 = 0;
    double count07 = 0;
    double price08 = 0;
    double profit08 = 0;
    double count08 = 0;
    double price09 = 0;
    double profit09 = 0;
    double count09 = 0;
    double price10 = 0;
    double profit10 = 0;
    double count10 = 0;
    double price11 = 0;
    double profit11 = 0;
    double count11 = 0;
    double price12 = 0;
    double profit12 = 0;
    double count12 = 0;
    double price13 = 0;
    double profit13 = 0;
    double count13 = 0;
    qint32 prodU_CODE = 0;
    QString prodNAME;
    QString prodCatNAME;
};
