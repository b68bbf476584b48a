#include <gtest/gtest.h>

#include <QDateTime>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAstampClock.h"
#include "lib/tests/ServerWaitFixtures.h"
#include "testsupport/ZoneScopes.h"

namespace {

// A company on the server, reached through a relay that can hold a statement back.
class StampClock : public SlowServerTest {
protected:
    void TearDown() override {
        QUBRAsetExtraSessionStatementsForTesting({});
        QUBRAsetClockOffset(0);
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

// A date typed as month and day alone is one of the server's year, read in this workstation's
// zone: just after New Year's midnight on a workstation two minutes ahead, "12/31" is the day
// ending now and "2/29" no day of the year it is still on the server.
TEST_P(StampClock, MonthAndDayAloneTakeTheServersYear) {
    const WorkstationZone tokyo("Asia/Tokyo");
    const ServerZone utc(QStringLiteral("+00:00"));
    const QDateTime server(QDate(2027, 12, 31), QTime(14, 59), Qt::UTC);  // 23:59 in Tokyo
    QUBRAsetClock({});
    QUBRAsetClockOffset(server.toSecsSinceEpoch() + 120 - QDateTime::currentSecsSinceEpoch());
    QUBRAsetExtraSessionStatementsForTesting(
        {QStringLiteral("SET timestamp=%1").arg(server.toSecsSinceEpoch())});
    reopen();
    ASSERT_EQ(QUBRAtoday(), QDate(2028, 1, 1));
    EXPECT_EQ(QUBRAmakeDateFormat(QStringLiteral("12/31")), QStringLiteral("2027-12-31"));
    EXPECT_FALSE(QUBRAcheckDateFormat(QStringLiteral("2/29")));
    EXPECT_EQ(QUBRAmakeDateFormat(QStringLiteral("2028-2-29")), QStringLiteral("2028-02-29"));
}

INSTANTIATE_TEST_SUITE_P(Server, StampClock, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
