#pragma once

#include <QDateTime>
#include <QString>

// One business partner (a row of TBLcust): its sales side (UR…, used when URflag)
// and its purchase side (SH…, used when SHflag). Fields are named like the columns.
struct DMSTcust {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 staffU_CODE = 0;
    qint32 NoInShiten = 0;
    QString addzip1;
    QString addzip2;
    QString add1;
    QString add2;
    QString add3;
    QString addTel;
    QString addFax;
    QString tantoYakusyoku;
    QString tantoName;
    bool FLGcompany = false;
    QString shortName;
    bool URflag = false;
    qint32 URtaxRise = 0;
    qint32 URtaxCalc = 0;
    qint32 URlimitDay = 0;
    qint32 URincomeMonth = 0;
    qint32 URincomeDay = 0;
    qint32 URstartMoney1 = 0;
    qint32 URstartMoney2 = 0;
    bool URflgSellTEIKA = false;
    bool URflgPrintBill = false;
    bool SHflag = false;
    qint32 SHtaxRise = 0;
    qint32 SHtaxCalc = 0;
    qint32 SHlimitDay = 0;
    qint32 SHpayMonth = 0;
    qint32 SHpayDay = 0;
    qint32 SHstartMoney1 = 0;
    qint32 SHstartMoney2 = 0;
    QDateTime memorialDate;
    bool FLGdmNG = false;
    QString memo;
    QString X_number;
    qint32 U_CODE = 0;
    QString X_searchStr;
    QString name;
    QString yomikana;
    qint32 shitenU_CODE = 0;
    QDateTime X_updateDate;
    qint32 INTtmp01 = 0;
    qint32 URpricePat = 0;
    double URpriceRatio = 0.0;
    QDateTime X_updateDateStart;

    // Brings a record read from TBLcust into normal form: half-width texts, no
    // spaces in the address and numbers, "-" for "ー" in telephone and fax, and
    // fresh X_number, X_searchStr and (when blank) shortName. Reads the branch's
    // number from TBLshiten; changes only the record.
    void makeCorrectData();
    // The name with the words for legal forms and offices replaced by short marks
    // ("株式会社" -> "(株)", …) and every space removed.
    QString makeShortName(const QString& name) const;
};
