#pragma once

#include <QString>

// What the customer editor's controls hold, as typed: texts as the fields show them,
// popup values and ticks. CustStore turns it into a TBLcust row and back.
struct CustEditForm {
    QString name;
    QString yomikana;
    int staff = 0;  // staff U_CODE, 0 for "(なし)"
    QString addzip1;
    QString addzip2;
    bool company = false;
    QString add1;
    QString add2;
    QString add3;
    QString tel;
    QString fax;
    QString tantoYaku;
    QString tantoName;
    QString shortName;
    QString memorialDay;
    bool noDM = false;
    QString memo;

    bool urFlag = false;
    int urTaxRise = 1;
    int urTaxCalc = 0;
    QString urLimitDay;
    int urIncomeMonth = 0;
    QString urIncomeDay;
    QString urStartMoney1;
    QString urStartMoney2;
    bool noBill = false;  // "月締めの請求書を発行しない": stored as URflgPrintBill as it is
    int pricePat = 1;     // 1 定価/売価, 0 得意先別単価, 2 掛率
    QString priceRatio;   // percent

    bool shFlag = false;
    int shTaxRise = 1;
    int shTaxCalc = 0;
    QString shLimitDay;
    int shPayMonth = 0;
    QString shPayDay;
    QString shStartMoney1;
    QString shStartMoney2;

    bool operator==(const CustEditForm&) const = default;
};
