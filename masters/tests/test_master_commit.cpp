// A new master row whose COMMIT got no answer from a server that stopped, and carried it
// out once it went on while the program was reconnecting: the save is found done, nothing
// is told, and the row is there once.
#include <QThread>

#include <functional>

#include "lib/QUBRAdb.h"
#include "masters/GeneralMastersStore.h"
#include "masters/ProdMasterStore.h"
#include "masters/tests/CustTest.h"
#include "testsupport/SilentAtCommit.h"

namespace {

// Adds to the customer fixture the tables the other two kinds of save write: products, their
// categories and the opening stock per branch. The one branch added here is why a product's
// opening stock holds exactly one row in the second test.
class MasterCommit : public CustTest {
protected:
    void SetUp() override {
        CustTest::SetUp();
        app_->MSTprod->checkTable();
        requireDone(app_->MSTcatProd->checkTable(true));
        app_->MSTmotoPfirst->checkTable();
        addBranch(1);
    }
};

TEST_P(MasterCommit, ANewRowWhoseCommitGotNoAnswerIsFoundSavedOnceTheServerIsBack) {
    const struct {
        const char* what;
        const char* table;
        // The lambdas have different types; std::function lets them stand in one table and run
        // through the same checks.
        std::function<QUBRAresult()> save;
    } cases[] = {
        {"customer", "TBLcust", [] { return CustStore::saveNew(named(QStringLiteral("北商店"))); }},
        {"product", "TBLprod",
         [] {
             DMSTprod p;
             p.Name = QStringLiteral("ねじ");
             return ProdMasterStore::saveNew(p, ProdMasterStore::openingStock(0));
         }},
        {"branch", "TBLshiten", [] { return GeneralMastersStore::addBranch(QStringLiteral("駅前店")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString rows = QStringLiteral("select count(*) from ") + QLatin1String(c.table);
        // Taken as a starting value because a table need not be empty: TBLshiten already holds the
        // branch from SetUp. The checks compare with before + 1.
        const qint64 before = value(rows).toLongLong();
        QUBRAresult saved;
        DialogScript none;
        const qint64 session = SilentAtCommit::session();
        {
            // The helper lives in its own block around the save, so the checks below run after it
            // has been destroyed.
            SilentAtCommit silent(12);
            silent.goOnWhileReconnecting();
            saved = c.save();
        }
        EXPECT_NE(SilentAtCommit::session(), session) << "given up on, and connected again";
        EXPECT_DONE(saved);
        // The answer to the COMMIT was lost, yet the result must still carry the key of the new
        // row.
        EXPECT_GT(saved.key(), 0);
        // The text after << is evaluated only when the check fails, so first() is not called on an
        // empty list.
        EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
        EXPECT_EQ(value(rows).toLongLong(), before + 1);
    }
}

// Back only after the wait: the user hears the save is not known; the editor's next save
// finds the new row stored and writes the entry, changed since, over it: there once.
TEST_P(MasterCommit, TheNextSaveOfAnEntryWhoseSaveWasNotKnownGoesOverTheStoredRow) {
    const struct {
        const char* what;
        const char* table;
        // unsettled goes in and out by reference: 0 means no save is in doubt, a positive value is
        // the key of a row whose save was not known. The same variable must be handed to the next
        // save.
        std::function<QUBRAresult(const QString& name, qint64& unsettled)> save;
    } cases[] = {
        {"customer", "TBLcust",
         [](const QString& name, qint64& unsettled) {
             return CustStore::saveNewOnce(named(name), unsettled);
         }},
        {"product", "TBLprod",
         [](const QString& name, qint64& unsettled) {
             DMSTprod p;
             p.Name = name;
             QVector<ProdOpeningStock> stock = ProdMasterStore::openingStock(0);
             // The count is the length of the name, so it tells which save wrote it: 1 for 北, 3
             // for 北商店.
             for (ProdOpeningStock& s : stock) s.count = name.size();
             return ProdMasterStore::saveNewOnce(p, stock, unsettled);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString rows = QStringLiteral("select count(*) from ") + QLatin1String(c.table);
        const qint64 before = value(rows).toLongLong();
        qint64 unsettled = 0;
        {
            SilentAtCommit silent;
            DialogScript dialogs;
            dialogs.button(QStringLiteral("ただいまの操作が行われたかどうか分かりません。"), 1);
            // Arranged before the save, because the box appears while c.save is still running.
            silent.goOnAtTheBox(dialogs);
            const QUBRAresult first = c.save(QStringLiteral("北"), unsettled);
            EXPECT_TRUE(first.outcomeUnknown());
            EXPECT_TRUE(silent.silentAtTheBox());
            EXPECT_GT(unsettled, 0);
        }
        EXPECT_EQ(value(rows).toLongLong(), before + 1) << "carried out by the server that went on";
        // Copied now, because the second save sets unsettled back to 0 when it succeeds.
        const qint64 key = unsettled;
        DialogScript none;
        const QUBRAresult again = c.save(QStringLiteral("北商店"), unsettled);
        ASSERT_DONE(again);
        EXPECT_EQ(again.key(), key);
        EXPECT_EQ(unsettled, 0);
        EXPECT_EQ(value(rows).toLongLong(), before + 1) << "never stored twice";
        // The two tables spell the column differently. c.table is a plain pointer, so it is turned
        // into std::string to compare the text and not the address.
        const QString name = QLatin1String(std::string(c.table) == "TBLcust" ? "name" : "Name");
        EXPECT_EQ(value(QStringLiteral("select ") + name + QStringLiteral(" from ") + QLatin1String(c.table) +
                            QStringLiteral(" where U_CODE=?"),
                        {key})
                      .toString(),
                  QStringLiteral("北商店"));
    }
    // The counts typed for the product's branches went over its stored rows, none added.
    const QString product =
        QStringLiteral(" from TBLmotoPfirst where prodU_CODE=(select max(U_CODE) from TBLprod)");
    EXPECT_EQ(value(QStringLiteral("select count(*)") + product).toLongLong(), 1);
    // 3 is the length of 北商店; a 1 here would mean the count of the first save had stayed.
    EXPECT_EQ(value(QStringLiteral("select no") + product).toLongLong(), 3);
}

INSTANTIATE_TEST_SUITE_P(Server, MasterCommit, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
