#pragma once

#include <memory>

#include "data/DruntimeDefUnique.h"
#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprice.h"
#include "data/MSTprintTEMP.h"
#include "data/MSTprinterList.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTsryProcessName.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTversion.h"

// The table objects the whole program shares while one company is open, and this
// workstation's defaults for the company. The main window's start-up creates them
// and every company switch replaces them; their constructors do not touch the
// database.
class TableObjects {
public:
    // New table objects (the defaults record is left as it is).
    void createTableObjects();

    std::unique_ptr<::DruntimeDefUnique> DruntimeDefUnique;
    std::unique_ptr<::MSTdefParam> MSTdefParam;
    std::unique_ptr<::MSTshiten> MSTshiten;
    std::unique_ptr<::MSTunit> MSTunit;
    std::unique_ptr<::MSTcatMoney> MSTcatMoney;
    std::unique_ptr<::MSTtax> MSTtax;
    std::unique_ptr<::MSTcatProd> MSTcatProd;
    std::unique_ptr<::MSTstaff> MSTstaff;
    std::unique_ptr<::MSTprod> MSTprod;
    std::unique_ptr<::MSTcust> MSTcust;
    std::unique_ptr<::MSTprice> MSTprice;
    std::unique_ptr<::MSThead> MSThead;
    std::unique_ptr<::MSTmeisai> MSTmeisai;
    std::unique_ptr<::MSTversion> MSTversion;
    std::unique_ptr<::MSTmotoK> MSTmotoK;
    std::unique_ptr<::MSTmotoP> MSTmotoP;
    std::unique_ptr<::MSTmotoPfirst> MSTmotoPfirst;
    std::unique_ptr<::MSTprinterList> MSTprinterList;
    std::unique_ptr<::MSTprintTEMP> MSTprintTEMP;
    // The process price tables: none unless the company carries them
    // (MSTtableRegistry::processPriceTablesOn).
    std::unique_ptr<::MSTsryCondition> MSTsryCondition;
    std::unique_ptr<::MSTsryProcessName> MSTsryProcessName;
    std::unique_ptr<::MSTsryPrice> MSTsryPrice;
    std::unique_ptr<::MSTsryPriceMEISAI> MSTsryPriceMEISAI;
    std::unique_ptr<::MSTsryPriceMEISAIreal> MSTsryPriceMEISAIreal;
};

// The table objects of this run's application.
TableObjects& Tables();
