#pragma once

#include <QDateTime>

#include "lib/QUBRAcurrency.h"

// One month of one partner's accounts ledger (a row of TBLmotoK), in four groups:
// UD/UM the sales side, SD/SM the purchase side, D by closing day and M by
// calendar month. Per group: 01 carried over, 02 its correction (used while the
// flag is set), 03 received or paid, 04 balance after that, 05 sold or bought,
// 06 tax, 07 total of the month, 08 final balance. Amounts are whole yen, held exactly.
struct DMSTmotoK {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 custU_CODE = 0;
    QUBRAcurrency UD01before;
    qint32 U_CODE = 0;
    QUBRAcurrency UD02beforeRepair;
    QUBRAcurrency UD03income;
    QUBRAcurrency UD04zandaka;
    QUBRAcurrency UD05sell;
    QUBRAcurrency UD06tax;
    QUBRAcurrency UD07total;
    QUBRAcurrency UD08finalZANDAKA;
    qint32 targetYM = 0;  // year * 100 + month
    QUBRAcurrency UM01before;
    QUBRAcurrency UM02beforeRepair;
    QUBRAcurrency UM03income;
    QUBRAcurrency UM04zandaka;
    QUBRAcurrency UM05sell;
    QUBRAcurrency UM06tax;
    QUBRAcurrency UM07total;
    QUBRAcurrency UM08finalZANDAKA;
    // No column holds these four; they stay 0.
    QUBRAcurrency UM09genka;
    QUBRAcurrency UD09genka;
    QUBRAcurrency UM10profit;
    QUBRAcurrency UD10profit;
    QUBRAcurrency SD01before;
    QUBRAcurrency SD02beforeRepair;
    QUBRAcurrency SD03payment;
    QUBRAcurrency SD04zandaka;
    QUBRAcurrency SD05buy;
    QUBRAcurrency SD06tax;
    QUBRAcurrency SD07total;
    QUBRAcurrency SD08finalZANDAKA;
    QUBRAcurrency SM01before;
    QUBRAcurrency SM02beforeRepair;
    QUBRAcurrency SM03payment;
    QUBRAcurrency SM04zandaka;
    QUBRAcurrency SM05buy;
    QUBRAcurrency SM06tax;
    QUBRAcurrency SM07total;
    QUBRAcurrency SM08finalZANDAKA;
    QUBRAcurrency StaxRate;
    QUBRAcurrency UtaxRate;
    qint32 StaxCalc = 0;
    qint32 UtaxCalc = 0;
    bool SD02FLGbeforeRepair = false;
    bool SM02FLGbeforeRepair = false;
    bool UM02FLGbeforeRepair = false;
    bool UD02FLGbeforeRepair = false;
};
