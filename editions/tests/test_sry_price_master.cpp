// What the SRY edition's price definition writes: conditions and processes checked, saved
// with their names exact and deleted only while nothing names them, and price rows added
// and corrected by their own keys.
#include <gtest/gtest.h>

#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryProcessName.h"
#include "editions/EditionHooks.h"
#include "editions/SryPriceMasterStore.h"
#include "lib/QUBRAdb.h"
#include "testsupport/CompanyClose.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/TestAppContext.h"

namespace {

using Store = SryPriceMasterStore;

// Each row must give the first gap in the order product, group, number, name. The third has both
// number and name blank and still expects Number.
TEST(SryPriceMasterStore, AnEntryLacksItsFirstBlankField) {
    using M = Store::Missing;
    // A half-width and a full-width space: a field holding only these counts as missing, though
    // its string is not empty.
    const QString blank = QStringLiteral(" 　");
    const struct {
        qint32 prod;
        QString group, no, name;
        M missing;
    } cases[] = {{0, "1", "1", "a", M::Product},
                 {5, blank, "1", "a", M::Group},
                 {5, "1", blank, blank, M::Number},
                 {5, "1", "1", blank, M::Name},
                 {5, "1", "1", "a", M::None}};
    for (const auto& c : cases) EXPECT_EQ(Store::checkCondition(c.prod, c.group, c.no, c.name), c.missing);
    EXPECT_EQ(Store::checkProcess(5, blank, QStringLiteral("a")), M::Number);
    EXPECT_EQ(Store::checkProcess(5, QStringLiteral("1"), blank), M::Name);
}

EditionSet sryOnly() {
    EditionSet on;
    on.sry = true;
    return on;
}

// SetUp checks the three tables before a test writes through the store, and TearDown drops the
// context before the base class tears down.
class SryPriceMaster : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        app_ = std::make_unique<TestAppContext>();
        app_->MSTsryCondition->checkTable();
        app_->MSTsryProcessName->checkTable();
        app_->MSTsryPrice->checkTable();
    }
    void TearDown() override {
        deleteTheClosedWindows();
        app_.reset();
        CompanyTest::TearDown();
    }
    std::optional<DMSTsryCondition> condition(int code) { return app_->MSTsryCondition->recordOf(code); }

    // As a member it is built before SetUp and destroyed after TearDown, so the edition is on for
    // the whole of each test.
    const EditionScope sry{sryOnly()};
    std::unique_ptr<TestAppContext> app_;
};

TEST_P(SryPriceMaster, ConditionsAreSavedExactlyAndDeletedOnlyWhileNoProcessNamesThem) {
    // Quotes and a backslash would show broken SQL escaping; the last character needs two UTF-16
    // units and four UTF-8 bytes.
    const QString name = QStringLiteral("O'Brien 'x \\ 𠮷");
    // Key 0 inserts a new row. The typed texts are stored as numbers: " 2" becomes 2 and "007"
    // becomes 7.
    const int used =
        insertedKey(Store::saveCondition(3, 0, QStringLiteral(" 2"), QStringLiteral("007"), name));
    ASSERT_TRUE(condition(used));
    EXPECT_EQ(std::tuple(condition(used)->prodU_CODE, condition(used)->conditionNo, condition(used)->no,
                         condition(used)->name),
              std::tuple(3, 2, 7, name));
    // A key other than 0 changes that row in place; negative numbers are accepted.
    requireDone(
        Store::saveCondition(3, used, QStringLiteral("1"), QStringLiteral("-3"), QStringLiteral("刃")));
    EXPECT_EQ(std::tuple(condition(used)->conditionNo, condition(used)->no, condition(used)->name),
              std::tuple(1, -3, QStringLiteral("刃")));
    // Loaded under one product, saved under another: the row stays as it was.
    requireDone(Store::saveCondition(4, used, QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("x")));
    // requireDone accepted the save above, so a save under the wrong product is not reported as a
    // failure; only reading the row shows that nothing changed.
    EXPECT_EQ(condition(used)->name, QStringLiteral("刃"));

    const int unused =
        insertedKey(Store::saveCondition(3, 0, QStringLiteral("2"), QStringLiteral("1"), name));
    // The condition sits in the last of the three condition slots with the others 0, so the in-use
    // check has to look beyond the first slot.
    const int process = insertedKey(Store::saveProcess(3, 0, QStringLiteral("1"), name, 0, 0, used));
    EXPECT_EQ(app_->MSTsryProcessName->recordOf(process)->name, name);
    const auto refused = Store::deleteCondition(used);
    EXPECT_TRUE(refused.is(Store::Deleted::InUse));
    EXPECT_TRUE(condition(used));
    const auto deleted = Store::deleteCondition(unused);
    EXPECT_TRUE(deleted.is(Store::Deleted::Done) && !deleted.failed());
    EXPECT_FALSE(condition(unused));
}

TEST_P(SryPriceMaster, PriceRowsTakeTheirKeysFromTheirInsertsAndProcessesWithPricesStay) {
    const int a = insertedKey(Store::saveProcess(3, 0, QStringLiteral("1"), QStringLiteral("A"), 0, 0, 0));
    const int b = insertedKey(Store::saveProcess(3, 0, QStringLiteral("2"), QStringLiteral("B"), 0, 0, 0));
    const int priceless =
        insertedKey(Store::saveProcess(3, 0, QStringLiteral("3"), QStringLiteral("C"), 0, 0, 0));
    // One row is made per process, with keys in the order the processes were given: keys[0] is for
    // a, keys[1] for b.
    const Store::Added added = Store::addPriceRows(3, {a, b}, 0);
    requireDone(added);
    ASSERT_EQ(added.keys.size(), 2);
    // The diameter goes to both rows, the price below to b's row alone, so a's price must still
    // read 0.
    requireDone(Store::writeHakei(added.keys, 12.5));
    requireDone(Store::writePrice(added.keys[1], 3800));
    const int typed = insertedKey(Store::addPrice(3, priceless, 12.5, 900));
    // Sorting by key gives the rows in the order they were inserted, which the indexes below rely
    // on.
    app_->MSTsryPrice->searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(app_->MSTsryPrice->recordCount, 3);
    const auto row = [&](int i) {
        const DMSTsryPrice& p = app_->MSTsryPrice->dat[i];
        return std::tuple(p.U_CODE, p.processNameU_CODE, p.hakei, p.price);
    };
    EXPECT_EQ(row(0), std::tuple(added.keys[0], a, 12.5, 0.0));
    EXPECT_EQ(row(1), std::tuple(added.keys[1], b, 12.5, 3800.0));
    EXPECT_EQ(row(2), std::tuple(typed, priceless, 12.5, 900.0));

    // The price row of a holds 0 and still blocks the delete: what counts is that a row exists,
    // not its amount.
    EXPECT_TRUE(Store::deleteProcess(a).is(Store::Deleted::InUse));
    EXPECT_TRUE(app_->MSTsryProcessName->recordOf(a));
    // Once its only price row is gone, the same process can be deleted.
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLsryPrice where U_CODE=?"), {typed}));
    EXPECT_TRUE(Store::deleteProcess(priceless).is(Store::Deleted::Done));
    EXPECT_FALSE(app_->MSTsryProcessName->recordOf(priceless));
}

TALVEX_BOTH_ENGINES(SryPriceMaster);

}  // namespace
