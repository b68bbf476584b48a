#pragma once

#include <QDateTime>
#include <QString>

// The company's settings row (TBLdefParam, U_CODE 1) in memory: defaults for new
// partners, products and slips, the company's print texts, print and register
// settings, and the temporary slip code counter. Fields are named like their
// columns; codes are the positions of the choices in the popups that edit them.
struct DMSTdefParm {
    bool UcustCat = false;
    qint32 Utax1 = 0;
    qint32 Utax2 = 0;
    qint32 UlimitDay = 0;
    qint32 UincomeMonth = 0;
    qint32 UincomeDay = 0;
    bool UuseFixPrice = false;
    qint32 Stax1 = 0;
    qint32 Stax2 = 0;
    qint32 SlimitDay = 0;
    qint32 SpayMonth = 0;
    qint32 SpayDay = 0;
    qint32 PuTax = 0;
    qint32 PsTax = 0;
    bool Pcalc1 = false;
    bool Pcalc2 = false;
    bool Pcalc3 = false;
    bool printDef1 = false;
    bool printDef2 = false;
    bool printDef3 = false;
    bool printDef4 = false;
    bool printDef5 = false;
    bool printDef6 = false;
    bool printDef7 = false;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    qint32 UcalcRaise = 0;
    qint32 ScalcRaise = 0;
    QString printGname;
    QString printGadd;
    QString printGbank;
    QString printGadvr;
    qint32 updatedMonth = 0;
    QDateTime updatedDATE;
    qint32 paperTypeUS = 0;
    qint32 machineSerial = 0;
    QDateTime updatedDATEp;
    qint32 updatedMonthP = 0;
    qint32 sealX = 0;
    qint32 sealY = 0;
    bool FLGmemoPrint = false;
    qint32 POScustU_CODE = 0;
    qint32 POSnebikiProdU_CODE = 0;
    QString POSimagePath;
    QString POSmessage;
    qint32 POSprintLeftOffset = 0;
    QString POSmessageU;
    qint32 POSincomeCat1 = 0;
    qint32 POSincomeCat2 = 0;
    qint32 POSincomeCat3 = 0;
    QDateTime RKTNdateLastSend;
    qint32 UDpaperType = 0;
    QString printerFont;
    qint32 POScustU_CODE3 = 0;
    qint32 POScustU_CODE2 = 0;
    bool POSflgNEBIKIanytime = false;
    bool POSflgUstart = false;
    qint32 POSincomeCat4 = 0;
    qint32 POSsubDisplayX = 0;
    qint32 POSsubDisplayY = 0;
    qint32 POScalcProdCat1 = 0;
    qint32 POScalcProdCat2 = 0;
    qint32 POScalcProdCat3 = 0;
    qint32 POScalcProdCat4 = 0;
    qint32 POScalcProdCat5 = 0;
    qint32 POScalcProdCat6 = 0;
    qint32 POScalcProdCat7 = 0;
    bool POSincomeFLGproDiv1 = false;
    bool POSincomeFLGproDiv2 = false;
    bool POSincomeFLGproDiv3 = false;
    bool POSincomeFLGproDiv4 = false;
};
