// What the editions fill at start-up: a set installed over another leaves nothing of the
// last, and the SRY edition's line-added hook takes a new line's process prices along.
#include <gtest/gtest.h>

#include "data/MSTmeisai.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTtableRegistry.h"
#include "editions/EditionHooks.h"
#include "lib/QUBRAdb.h"
#include "register/WreportTOVRIK.h"
#include "slips/SlipPrintData.h"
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

// Each set in turn, the last one off again: every hook follows the set installed last.
TEST(EditionHooks, EachSetReplacesTheLast) {
    const EditionScope restore(builtEditions());
    for (const EditionSet& set :
         {EditionSet::all(), EditionSet::none(), sryOnly(), registerReportOnly(), EditionSet::none()}) {
        SCOPED_TRACE(set.sry);
        installEditionHooks(set);
        EXPECT_EQ(MSTtableRegistry::processPriceTablesOn(), set.sry);
        EXPECT_EQ(MSTtableRegistry::processPriceTables().size(), set.sry ? 5 : 0);
        EXPECT_EQ(SlipPrintData::processRowsOn(), set.sry);
        EXPECT_EQ(bool(SlipWindowBase::lineAddedHook()), set.sry);
        EXPECT_EQ(WreportTOVRIK::offered(), set.registerReport);
    }
}

class SryLineAdded : public CompanyTest {};

// The process prices kept under a temporary line code move to the slip's newest line, in
// both tables; those of another code stay.
TEST_P(SryLineAdded, TheProcessPricesFollowTheNewestLine) {
    const EditionScope sry(sryOnly());
    MSTmeisai lines;
    lines.checkTable();
    MSTsryPriceMEISAI decisions;
    decisions.checkTable();
    MSTsryPriceMEISAIreal processes;
    processes.checkTable();
    for (const int slip : {7, 7, 8}) ASSERT_DONE(lines.insertDataP(QStringLiteral("U_U_CODE"), {slip}));
    const qint64 newest =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from TBLmeisai where U_U_CODE=7"))
            .IdxField(1)
            .IntegerValue();
    for (const int pending : {-5, -6}) {
        ASSERT_DONE(decisions.insertDataP(QStringLiteral("U_U_CODE"), {pending}));
        ASSERT_DONE(processes.insertDataP(QStringLiteral("U_U_CODE"), {pending}));
    }
    SlipWindowBase::lineAddedHook()(7, -5);
    for (const char* table : {"TBLsryPriceMEISAI", "TBLsryPriceMEISAIreal"}) {
        SCOPED_TRACE(table);
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select U_U_CODE from %1 order by U_CODE").arg(QLatin1String(table)));
        ASSERT_EQ(rs.RecordCount(), 2);
        EXPECT_EQ(rs.row(0)[0].toLongLong(), newest);
        EXPECT_EQ(rs.row(1)[0].toLongLong(), -6);
    }
}

TALVEX_BOTH_ENGINES(SryLineAdded);

}  // namespace
