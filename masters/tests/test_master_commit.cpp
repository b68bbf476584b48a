// A new master row whose COMMIT got no answer from a server that stopped, and carried it
// out once it went on while the program was reconnecting: the save is found done, nothing
// is told, and the row is there once.
#include <QScopeGuard>
#include <QThread>

#include <functional>
#include <thread>

#include "lib/QUBRAdb.h"
#include "masters/GeneralMastersStore.h"
#include "masters/ProdMasterStore.h"
#include "masters/tests/CustTest.h"
#include "testsupport/MariaDbServer.h"

namespace {

class MasterCommit : public CustTest {
protected:
    void SetUp() override {
        CustTest::SetUp();
        app_->MSTprod->checkTable();
        requireDone(app_->MSTcatProd->checkTable(true));
        app_->MSTmotoPfirst->checkTable();
    }
};

TEST_P(MasterCommit, ANewRowWhoseCommitGotNoAnswerIsFoundSavedOnceTheServerIsBack) {
    const struct {
        const char* what;
        const char* table;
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
    QUBRAsetReconnectSeconds(8);
    const auto restore = qScopeGuard([] {
        QUBRAsetBeforeCommitForTesting({});
        MariaDbServer::instance().resume();
        QUBRAsetReconnectSeconds(15);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString rows = QStringLiteral("select count(*) from ") + QLatin1String(c.table);
        const qint64 before = value(rows).toLongLong();
        std::thread back;
        QUBRAsetBeforeCommitForTesting([&back] {
            if (back.joinable()) return;
            ASSERT_TRUE(MariaDbServer::instance().pause());
            back = std::thread([] {
                QThread::msleep(3500);  // after the cut, while the program reconnects
                MariaDbServer::instance().resume();
            });
        });
        DialogScript none;
        const QUBRAresult saved = c.save();
        QUBRAsetBeforeCommitForTesting({});
        if (back.joinable()) back.join();
        EXPECT_DONE(saved);
        EXPECT_GT(saved.key(), 0);
        EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
        EXPECT_EQ(value(rows).toLongLong(), before + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, MasterCommit, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
