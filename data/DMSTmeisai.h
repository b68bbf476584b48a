#pragma once

#include <QDateTime>
#include <QString>

#include "lib/QUBRAcurrency.h"

// One slip line (a row of TBLmeisai): a goods line of an estimate, order, purchase
// order, sale or purchase, or a money line of a receipt or payment (money category
// in prodU_CODE, amount in prodTanka and prodPrice). The column PreStageU_CODE
// fills preStageU_CODE. Prices, quantities and amounts are exact decimals, as typed
// and as the slip rules work them out.
struct DMSTmeisai {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    qint32 U_U_CODE = 0;  // the slip header; a negative temporary code while a new slip is unsaved
    qint32 custU_CODE = 0;
    qint32 prodU_CODE = 0;
    QString prodName;
    QUBRAcurrency prodTanka;
    QUBRAcurrency prodCount;
    QUBRAcurrency prodGenka;
    QUBRAcurrency prodPrice;
    QString prodMemo;
    qint32 prodTaxU = 0;
    qint32 prodTaxS = 0;
    qint32 X_Dcat = 0;
    QString X_Dno;
    QDateTime X_Ddate;
    QUBRAcurrency prodTax;
    QString prodKataban;
    qint32 prodUnit = 0;
    QUBRAcurrency prodCount2;
    double no = 0.0;  // position within the slip; fractions until the slip is saved and renumbered
    QUBRAcurrency X_prodPriceForTax;
    QUBRAcurrency X_profit;
    QString X_searchStr;
    bool FLGlastMeisai = false;
    qint32 shitenU_CODE = 0;
    qint32 custU_CODE2 = 0;
    qint32 preStageU_CODE = 0;

    // Makes prodName half-width and trims its ends, then rebuilds X_searchStr as the
    // search form of "/" + prodKataban + "/" + prodName + "/". Touches nothing else.
    void makeCorrectData();
};
