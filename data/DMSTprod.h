#pragma once

#include <QDateTime>
#include <QString>

// One product (a row of TBLprod). Fields are named like the columns, but for Name
// and Memo (columns name and memo). The RKTN… fields belong to the marketplace
// edition and stay empty elsewhere.
struct DMSTprod {
    qint32 U_CODE = 0;
    qint32 PcatU_CODE = 0;
    qint32 NoInPCAT = 0;
    QString kataban;
    QString Name;
    QString yomikana;
    double Uprice1 = 0.0;
    double Uprice2 = 0.0;
    qint32 UtaxRise = 0;
    qint32 ScustU_CODE = 0;
    double Sprice = 0.0;
    qint32 StaxRise = 0;
    qint32 ZAIKOstartNum = 0;
    bool FLGretire = false;
    QString shortName;
    bool FLGjyoudai = false;
    bool FLGbuai = false;
    bool FLGsyukka = false;
    bool FLGtanaoroshiDSP = false;
    bool FLGtanaoroshiPRT = false;
    bool FLGdaichoDSP = false;
    bool FLGdaichoPRT = false;
    qint32 PcatU_CODE2 = 0;
    qint32 PcatU_CODE3 = 0;
    qint32 PcatU_CODE4 = 0;
    QString Memo;
    QString X_searchStr;
    QString X_shortProdNum;
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    QString X_longProdNum;
    qint32 unitU_CODE = 0;
    QDateTime X_updateDate;
    QString RKTNkataban;
    QString RKTNcategoryAuto;
    QString RKTNcategoryDiff;
    bool RKTNflgNotSend = false;
    QDateTime RKTNdateFirstSend;
    QString RKTNkatabanBefore;
    QString RKTNitemCat;
    QString RKTNitemCatBefore;
    bool FLGnoNEBIKIforPOS = false;
    QDateTime X_updateDateStart;

    // Brings a record about to be written back into stored form: name, model number
    // and reading half-width (the name trimmed at its ends, the other two without
    // any space, "ー" in the model number as "-"), a blank short name filled from the
    // name, and fresh X_longProdNum, X_shortProdNum and X_searchStr from the
    // category's number (read from TBLcatProd) and NoInPCAT. Changes only the record.
    void makeCorrectData();
};
