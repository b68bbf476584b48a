#include "data/TableObjects.h"

#include "lib/AppContext.h"

void TableObjects::createTableObjects() {
    MSTversion = std::make_unique<::MSTversion>();
    MSTdefParam = std::make_unique<::MSTdefParam>();
    MSTshiten = std::make_unique<::MSTshiten>();
    MSTunit = std::make_unique<::MSTunit>();
    MSTcatMoney = std::make_unique<::MSTcatMoney>();
    MSTtax = std::make_unique<::MSTtax>();
    MSTcatProd = std::make_unique<::MSTcatProd>();
    MSTstaff = std::make_unique<::MSTstaff>();
    MSTprod = std::make_unique<::MSTprod>();
    MSTcust = std::make_unique<::MSTcust>();
    MSTprice = std::make_unique<::MSTprice>();
    MSThead = std::make_unique<::MSThead>();
    MSTmeisai = std::make_unique<::MSTmeisai>();
    MSTmotoK = std::make_unique<::MSTmotoK>();
    MSTmotoP = std::make_unique<::MSTmotoP>();
    MSTmotoPfirst = std::make_unique<::MSTmotoPfirst>();
    MSTprinterList = std::make_unique<::MSTprinterList>();
    MSTprintTEMP = std::make_unique<::MSTprintTEMP>();
#if TALVEX_SRY
    MSTsryCondition = std::make_unique<::MSTsryCondition>();
    MSTsryProcessName = std::make_unique<::MSTsryProcessName>();
    MSTsryPrice = std::make_unique<::MSTsryPrice>();
    MSTsryPriceMEISAI = std::make_unique<::MSTsryPriceMEISAI>();
    MSTsryPriceMEISAIreal = std::make_unique<::MSTsryPriceMEISAIreal>();
#endif
}

TableObjects& Tables() {
    return App().tables();
}
