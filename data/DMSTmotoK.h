#pragma once

#include <QDateTime>

// One month of one partner's accounts ledger (a row of TBLmotoK), in four groups:
// UD/UM the sales side, SD/SM the purchase side, D by closing day and M by
// calendar month. Per group: 01 carried over, 02 its correction (used while the
// flag is set), 03 received or paid, 04 balance after that, 05 sold or bought,
// 06 tax, 07 total of the month, 08 final balance. Amounts are whole yen.
struct DMSTmotoK {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 custU_CODE = 0;
    double UD01before = 0.0;
    qint32 U_CODE = 0;
    double UD02beforeRepair = 0.0;
    double UD03income = 0.0;
    double UD04zandaka = 0.0;
    double UD05sell = 0.0;
    double UD06tax = 0.0;
    double UD07total = 0.0;
    double UD08finalZANDAKA = 0.0;
    qint32 targetYM = 0;  // year * 100 + month
    double UM01before = 0.0;
    double UM02beforeRepair = 0.0;
    double UM03income = 0.0;
    double UM04zandaka = 0.0;
    double UM05sell = 0.0;
    double UM06tax = 0.0;
    double UM07total = 0.0;
    double UM08finalZANDAKA = 0.0;
    // No column holds these four; they stay 0.
    double UM09genka = 0.0;
    double UD09genka = 0.0;
    double UM10profit = 0.0;
    double UD10profit = 0.0;
    double SD01before = 0.0;
    double SD02beforeRepair = 0.0;
    double SD03payment = 0.0;
    double SD04zandaka = 0.0;
    double SD05buy = 0.0;
    double SD06tax = 0.0;
    double SD07total = 0.0;
    double SD08finalZANDAKA = 0.0;
    double SM01before = 0.0;
    double SM02beforeRepair = 0.0;
    double SM03payment = 0.0;
    double SM04zandaka = 0.0;
    double SM05buy = 0.0;
    double SM06tax = 0.0;
    double SM07total = 0.0;
    double SM08finalZANDAKA = 0.0;
    double StaxRate = 0.0;
    double UtaxRate = 0.0;
    qint32 StaxCalc = 0;
    qint32 UtaxCalc = 0;
    bool SD02FLGbeforeRepair = false;
    bool SM02FLGbeforeRepair = false;
    bool UM02FLGbeforeRepair = false;
    bool UD02FLGbeforeRepair = false;
};
