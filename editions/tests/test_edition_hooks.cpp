// What the editions fill at start-up: a set installed over another leaves nothing of the
// last.
#include <gtest/gtest.h>

#include "data/MSTmeisai.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTtableRegistry.h"
#include "editions/EditionHooks.h"
#include "lib/QUBRAdb.h"
#include "register/WreportTOVRIK.h"
#include "slips/SlipPrintData.h"
#include "slips/SlipStore.h"
#include "slips/SlipSwitches.h"
#include "slips/SlipWindowBase.h"
#include "testsupport/CompanyTest.h"

namespace {

EditionSet sryOnly() {
    EditionSet on;
    on.sry = true;
    return on;
}

EditionSet registerReportOnly() {
    EditionSet on;
    on.registerReport = true;
    return on;
}

// The three switches can share one set because the test compares each of them separately.
EditionSet slipSwitchesOnly() {
    EditionSet on;
    on.salesListCreation = true;
    on.receiptPieceUnits = true;
    on.threePartTotalBox = true;
    return on;
}

// Each set in turn, the last one off again: every hook follows the set installed last.
TEST(EditionHooks, EachSetReplacesTheLast) {
    const EditionScope restore(builtEditions());
    // The empty set after the full one shows that hooks are taken away again, not only added. The
    // single sets that follow show that one group goes off while another comes on.
    for (const EditionSet& set : {EditionSet::all(), EditionSet::none(), sryOnly(), registerReportOnly(),
                                  slipSwitchesOnly(), EditionSet::none()}) {
        SCOPED_TRACE(set.sry);
        installEditionHooks(set);
        EXPECT_EQ(MSTtableRegistry::processPriceTablesOn(), set.sry);
        // The exact size matters: the tables are installed twice in this loop, and a list that
        // merely grew would hold more than five the second time.
        EXPECT_EQ(MSTtableRegistry::processPriceTables().size(), set.sry ? 5 : 0);
        EXPECT_EQ(SlipPrintData::processRowsOn(), set.sry);
        // The conversion to bool asks whether a hook is set, without calling it.
        EXPECT_EQ(bool(SlipWindowBase::priceDecisionHook()), set.sry);
        // The store must write the process table exactly when the edition is on, so the check
        // covers its absence as well.
        EXPECT_EQ(SlipStore::writtenTables().contains(QStringLiteral("TBLsryPriceMEISAIreal")), set.sry);
        EXPECT_EQ(WreportTOVRIK::offered(), set.registerReport);
        EXPECT_EQ(slipSwitches().salesListCreation, set.salesListCreation);
        EXPECT_EQ(slipSwitches().receiptPieceUnits, set.receiptPieceUnits);
        EXPECT_EQ(slipSwitches().threePartTotalBox, set.threePartTotalBox);
    }
}

}  // namespace
