/*
 * Fills the shared set of table objects that Tables() hands out from the running application,
 * replacing each by assignment, which destroys the object held before.
 */
#include "data/TableObjects.h"

#include "data/MSTtableRegistry.h"
#include "lib/AppContext.h"

void TableObjects::createTableObjects() {
    // Inside the class the member MSTversion hides the type of the same name, so the leading :: is
    // needed to reach the type; the lines below follow the same pattern. A raw pointer or
    // reference to an object taken before this call dangles afterwards.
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
    // The process price tables only where the company carries them; none kept from before.
    const bool prices = MSTtableRegistry::processPriceTablesOn();
    MSTsryCondition = prices ? std::make_unique<::MSTsryCondition>() : nullptr;
    MSTsryProcessName = prices ? std::make_unique<::MSTsryProcessName>() : nullptr;
    MSTsryPrice = prices ? std::make_unique<::MSTsryPrice>() : nullptr;
    MSTsryPriceMEISAI = prices ? std::make_unique<::MSTsryPriceMEISAI>() : nullptr;
    MSTsryPriceMEISAIreal = prices ? std::make_unique<::MSTsryPriceMEISAIreal>() : nullptr;
}

TableObjects& Tables() {
    return App().tables();
}
