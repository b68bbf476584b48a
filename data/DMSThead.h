#pragma once

#include <QDateTime>
#include <QString>

#include "lib/QUBRAcurrency.h"

// One slip header (a row of TBLhead) of any of the seven slip kinds in Dcat. A
// kind that never writes a column leaves it NULL, which a search reads as 0,
// false, empty text or the no-date value.
struct DMSThead {
    QDateTime DATEcreate;
    QDateTime DATEmodify;
    qint32 U_CODE = 0;
    qint32 cust1U_CODE = 0;
    QString cust1Name;
    qint32 cust2U_CODE = 0;
    QString cust2Name;
    qint32 Dcat = 0;
    QDateTime date1;
    QDateTime date2;
    QDateTime date3;
    qint32 staff1U_CODE = 0;
    qint32 staff2U_CODE = 0;
    qint32 staff3U_CODE = 0;
    double taxRate = 0.0;  // a fraction with two decimals: 0.05 is 5 %
    qint32 taxRise = 0;
    qint32 taxCalc = 0;
    QUBRAcurrency price1;
    QUBRAcurrency price2;
    QUBRAcurrency price3;
    QString kenmei;
    QString memo;
    QString X_Dno;
    qint32 X_shitenU_CODE = 0;
    qint32 X_no = 0;
    QUBRAcurrency X_profit;
    bool X_FLGinvalidData = false;
    qint32 printNo = 0;
    bool FLGuniqueIP = false;
    qint32 uniqueIPu_code = 0;
    QString printTmpZip1;
    QString printTmpZip2;
    QString printSendAdd1;
    QString printTmpAdd2;
    QString printTmpAdd3;
    bool printTmpFLGcompany = false;
    bool printTmpFLGuseInfo = false;
    QString ESTkigen;
    QString ESTplace;
    QString ESTnouki;
    QString ESTpayment;
    bool FLGtimeOut = false;
    QString printTmpTel;
    QString printTmpFax;
    QString printTmpAdd1;
    QString printSendAdd2;
    QString printSendAdd3;
    QString printSendTel;
    QString printSendZip1;
    QString printSendZip2;
    QString printSendName;
    bool printSendFLGcompany = false;
    bool printSendFLGuseInfo = false;
    QString printSendMemo;
    bool FLGpostedAccount = false;
    QString X_SearchStr;
    qint32 printPaperType = 0;
    QString DnoFree;
};
