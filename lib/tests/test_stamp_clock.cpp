#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstampClock.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/SlowRelay.h"

namespace {

// A company on the server, reached through a relay that can hold a statement back.
class StampClock : public CompanyTest {
protected:
    void SetUp() override {
        if (server()) {
            relay_ = std::make_unique<SlowRelay>(MariaDbServer::instance().port(), 0);
            ASSERT_NE(relay_->port(), 0);
            env_ = std::make_unique<EnvScope>(
                std::initializer_list<std::pair<const char*, std::optional<QByteArray>>>{
                    {"TALVEX_DB_PORT", QByteArray::number(relay_->port())}});
        }
        CompanyTest::SetUp();
    }
    void TearDown() override {
        QUBRAsetExtraSessionStatementsForTesting({});
        CompanyTest::TearDown();
        env_.reset();
        relay_.reset();
    }
    std::unique_ptr<SlowRelay> relay_;
    std::unique_ptr<EnvScope> env_;
};

// A stamp is never before the server's clock as the server read it, however long the round
// trip that measured the difference to it took: here the server's clock stands at a whole
// second, and the first stamp after the open measures it on a slow round trip.
TEST_P(StampClock, AStampMeasuredOnASlowRoundTripIsNotBeforeTheServersClock) {
    if (!server()) GTEST_SKIP() << "the local file's stamps are this machine's clock";
    const qint64 second = QDateTime::currentSecsSinceEpoch() + 3600;
    QUBRAsetExtraSessionStatementsForTesting({QStringLiteral("SET timestamp=%1").arg(second)});
    reopen();
    const QString servers =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select date_format(now(),'%Y-%m-%d %H:%i:%s')"))
            .IdxField(1)
            .StringValue();
    ASSERT_FALSE(servers.isEmpty());
    relay_->delayStatementAt("now(6)", 300);
    EXPECT_GE(QUBRAstampText().toStdString(), servers.toStdString());
}

TALVEX_BOTH_ENGINES(StampClock);

}  // namespace
