#include <gtest/gtest.h>

#include <QDateTime>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstampClock.h"
#include "lib/tests/ServerWaitFixtures.h"

namespace {

// A company on the server, reached through a relay that can hold a statement back.
class StampClock : public SlowServerTest {
protected:
    void TearDown() override {
        QUBRAsetExtraSessionStatementsForTesting({});
        SlowServerTest::TearDown();
    }
};

// A stamp is never before the server's clock as the server read it, however long the round
// trip that measured the difference to it took: here the server's clock stands at a whole
// second, and the first stamp after the open measures it on a slow round trip.
TEST_P(StampClock, AStampMeasuredOnASlowRoundTripIsNotBeforeTheServersClock) {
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

INSTANTIATE_TEST_SUITE_P(Server, StampClock, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
