// What a workstation holds on the server ends with it: another program's sessions whose lease
// is no longer renewed are ended by the programs still running, on the company's own account
// (granted only its databases, as the README grants it), and never those of a program alive.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <memory>

#include <signal.h>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAnoLockWait.h"
#include "lib/QUBRAsessionLease.h"
#include "lib/QUBRAtransaction.h"
#include "lib/tests/ServerWaitFixtures.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/OtherProgram.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/SlowRelay.h"
#include "testsupport/WaitFor.h"

namespace {

class SessionLease : public ReconnectTest {
protected:
    void SetUp() override {
        ReconnectTest::SetUp();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table L (k int primary key, m text)")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into L (k, m) values (1, 'a')")));
    }
    // The account's grants, as the server has them: nothing beyond its databases.
    static QString grants() {
        return MariaDbServer::instance()
            .adminValue(
                QStringLiteral("select group_concat(PRIVILEGE_TYPE) from information_schema.USER_PRIVILEGES "
                               "where GRANTEE like '''qubra''@%'"))
            .toString();
    }
    // Whether this program can take L and the postal table at once and write L, its wait
    // bounded to a second.
    static bool tablesFree() {
        const QUBRAnoLockWait bounded(1);
        QUBRAsilenceErrors quiet;
        QUBRAtransaction unit({QStringLiteral("L"), QStringLiteral("TBLqubraZIP")});
        if (!unit.started()) return false;
        if (QUBRA_SYS_DBsqlExecute(QStringLiteral("update L set m='here' where k=1")).failed()) return false;
        return unit.commit().ok();
    }
};

// Another program cut off for good in the middle of its unit (killed, its line to the server
// kept open on the server's side by the relay, so that the server holds its sessions as it
// would a machine that lost its power): its sessions are ended within the bound and the
// tables it held are free, whether it held them by LOCK TABLES or by its rows.
TEST_P(SessionLease, AProgramCutOffInItsUnitIsEndedAndItsTablesFree) {
    ASSERT_EQ(grants(), QStringLiteral("USAGE")) << "only the databases' grant";
    const struct {
        const char* how;
        QStringList unit;
    } cases[] = {
        {"tables locked",
         {QStringLiteral("SET autocommit=0"), QStringLiteral("LOCK TABLES L WRITE, TBLqubraZIP WRITE"),
          QStringLiteral("insert into L (k, m) values (2, 'dead')")}},
        {"rows written",
         {QStringLiteral("SET autocommit=0"), QStringLiteral("update L set m='dead' where k=1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SlowRelay relay(MariaDbServer::instance().port(), 0);
        ASSERT_NE(relay.port(), 0);
        std::unique_ptr<QProcess> other(startOtherProgram(
            QStringList(c.unit) << QStringLiteral("tell") << QStringLiteral("pause 600000"), relay.port()));
        const qint64 session = otherProgramSession(*other);
        ASSERT_GT(session, 0) << other->readAllStandardError().toStdString();
        ASSERT_FALSE(tablesFree()) << "held by the other program";
        relay.holdAnswers();
        ::kill(pid_t(other->processId()), SIGKILL);
        ASSERT_TRUE(other->waitForFinished(30000));
        ASSERT_TRUE(held(session)) << "the server keeps its session";
        const bool ended = waitFor([&] { return !held(session); }, 20000);
        // (Left, it would hold the tables past the test: its administrator ends it.)
        if (!ended) {
            MariaDbServer::instance().adminExec(QStringLiteral("KILL CONNECTION %1").arg(session));
            ADD_FAILURE() << "not ended within 20 s";
            continue;
        }
        EXPECT_TRUE(tablesFree());
        EXPECT_EQ(
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from L where k<>1 or m='dead'")).RecordCount(), 0)
            << "its unit rolled back";
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("update L set m='a' where k=1")));
    }
}

// A program alive whose unit waits longer between two statements than a dead one's sessions
// are kept (the user reading a question, a slow step of its own), or whose whole machine
// stops for 10 s (a loaded machine, a debugger), keeps its session, its locks and its unit:
// the statements after the wait run on the same session and commit.
TEST_P(SessionLease, ALiveUnitSlowerThanTheBoundBetweenStatementsIsNotEnded) {
    const struct {
        const char* how;
        int waitMs;     // between two statements of the unit
        int stoppedMs;  // the whole program stopped (SIGSTOP) at the start of the wait
    } cases[] = {
        {"slow between statements", QUBRAsessionLease::deadAfterMs + QUBRAsessionLease::seenIdleMs + 5000, 0},
        {"stopped for 10 s", 11000, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("update L set m='a' where k=1")));
        std::unique_ptr<QProcess> other(
            startOtherProgram({QStringLiteral("SET autocommit=0"), QStringLiteral("LOCK TABLES L WRITE"),
                               QStringLiteral("tell"), QStringLiteral("pause %1").arg(c.waitMs),
                               QStringLiteral("update L set m='slow' where k=1"), QStringLiteral("tell"),
                               QStringLiteral("COMMIT"), QStringLiteral("UNLOCK TABLES")}));
        const qint64 session = otherProgramSession(*other);
        ASSERT_GT(session, 0) << other->readAllStandardError().toStdString();
        if (c.stoppedMs > 0) {
            ::kill(pid_t(other->processId()), SIGSTOP);
            QThread::msleep(c.stoppedMs);
            ::kill(pid_t(other->processId()), SIGCONT);
        }
        EXPECT_EQ(otherProgramSession(*other, 60000), session) << "the same session after the wait";
        ASSERT_TRUE(other->waitForFinished(60000));
        EXPECT_EQ(other->exitCode(), 0) << other->readAllStandardOutput().toStdString();
        EXPECT_EQ(
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from L where k=1")).IdxField(1).StringValue(),
            QStringLiteral("slow"));
    }
}

// Another workstation holds the postal table locked (every save takes it) while a program
// opens the company: the open does not wait for it.
TEST_P(SessionLease, AnOpenBesideAHeldPostalTableDoesNotWaitForIt) {
    const TableHeld other(QStringLiteral("TBLqubraZIP"), 10);
    ASSERT_TRUE(other.held());
    reopen();
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_TRUE(other.stillHeld()) << "opened while the table was still held";
}

INSTANTIATE_TEST_SUITE_P(Server, SessionLease, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
