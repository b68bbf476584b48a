// What a workstation holds on the server ends with it: another program's sessions whose lease
// is no longer renewed are ended by the programs still running, on the company's own account
// (granted only its databases, as the README grants it), and never those of a program alive.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <utility>

#include <signal.h>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAnoLockWait.h"
#include "lib/QUBRAonGuiThread.h"
#include "lib/QUBRAserverSession.h"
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

// A session of the test's own on the server, on the company's account, on this thread:
// another workstation's, or one standing for a part of one.
class RawSession {
public:
    RawSession() : name_(QStringLiteral("raw_session_") + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name_);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(MariaDbServer::instance().port());
        db.setUserName(QString::fromUtf8(qgetenv("TALVEX_DB_USER")));
        db.setPassword(QString::fromUtf8(qgetenv("TALVEX_DB_PASSWORD")));
        if (db.open()) id_ = value(QStringLiteral("select connection_id()")).toLongLong();
    }
    ~RawSession() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    RawSession(const RawSession&) = delete;
    RawSession& operator=(const RawSession&) = delete;
    qint64 id() const { return id_; }
    // The first value of `sql`; invalid when it fails or gives no row.
    QVariant value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    QString name_;
    qint64 id_ = 0;
};

QString leaseOf(qint64 id) {
    return QStringLiteral("talvex_lease_%1").arg(id);
}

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
    // A second account on the company's databases, granted as the first: another
    // workstation's setting.
    static std::pair<QString, QString> secondAccount() {
        const QString user = QStringLiteral("qubra_second");
        const QString password = QStringLiteral("second-account");
        MariaDbServer& admin = MariaDbServer::instance();
        EXPECT_TRUE(
            admin.adminExec(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'127.0.0.1' IDENTIFIED BY '%2'")
                                .arg(user, password)));
        EXPECT_TRUE(admin.adminExec(
            QStringLiteral("GRANT ALL PRIVILEGES ON `qubra\\_talvex%`.* TO '%1'@'127.0.0.1'").arg(user)));
        return {user, password};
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
// tables it held are free, whether it held them by LOCK TABLES or by its rows; and a save of
// a program on another account, which the server itself ends once left idle.
TEST_P(SessionLease, AProgramCutOffInItsUnitIsEndedAndItsTablesFree) {
    ASSERT_EQ(grants(), QStringLiteral("USAGE")) << "only the databases' grant";
    const auto [user, password] = secondAccount();
    const struct {
        const char* how;
        QStringList unit;
        bool otherAccount;  // whose sessions this program can neither see nor end
    } cases[] = {
        {"tables locked",
         {QStringLiteral("SET autocommit=0"), QStringLiteral("LOCK TABLES L WRITE, TBLqubraZIP WRITE"),
          QStringLiteral("insert into L (k, m) values (2, 'dead')")},
         false},
        {"rows written",
         {QStringLiteral("SET autocommit=0"), QStringLiteral("update L set m='dead' where k=1")},
         false},
        {"a save on another account",
         {QStringLiteral("unit L,TBLqubraZIP"), QStringLiteral("insert into L (k, m) values (2, 'dead')")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SlowRelay relay(MariaDbServer::instance().port(), 0);
        ASSERT_NE(relay.port(), 0);
        const QStringList statements = QStringList(c.unit)
                                       << QStringLiteral("tell") << QStringLiteral("pause 600000");
        std::unique_ptr<QProcess> other(c.otherAccount
                                            ? startOtherProgram(statements, relay.port(), user, password)
                                            : startOtherProgram(statements, relay.port()));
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
// the statements after the wait run on the same session and commit. So does a save on
// another account whose question is read for longer than the server keeps an idle unit.
TEST_P(SessionLease, ALiveUnitSlowerThanTheBoundBetweenStatementsIsNotEnded) {
    const auto [user, password] = secondAccount();
    const QString slow = QStringLiteral("update L set m='slow' where k=1");
    const auto locked = [&](const QString& wait) {
        return QStringList{QStringLiteral("SET autocommit=0"),
                           QStringLiteral("LOCK TABLES L WRITE"),
                           QStringLiteral("tell"),
                           wait,
                           slow,
                           QStringLiteral("tell"),
                           QStringLiteral("COMMIT"),
                           QStringLiteral("UNLOCK TABLES")};
    };
    // A save of the program's, on another account: its wait on the person outlasts the
    // server's idle bound of a unit.
    const auto save = [&](const QString& wait) {
        return QStringList{QStringLiteral("unit L"), QStringLiteral("tell"),  wait, slow,
                           QStringLiteral("tell"),   QStringLiteral("commit")};
    };
    const struct {
        const char* how;
        QStringList statements;
        int stoppedMs;  // the whole program stopped (SIGSTOP) at the start of the wait
        bool otherAccount;
    } cases[] = {
        {"slow between statements",
         locked(QStringLiteral("pause %1")
                    .arg(QUBRAsessionLease::deadAfterMs + QUBRAsessionLease::seenIdleMs + 5000)),
         0, false},
        {"stopped for 10 s", locked(QStringLiteral("pause 11000")), 10000, false},
        {"a question read long in a save",
         save(QStringLiteral("ask %1").arg(QUBRAtransaction::idleEndsSeconds * 1000 + 5000)), 0, true},
        {"stopped for 10 s in a save", save(QStringLiteral("ask 11000")), 10000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("update L set m='a' where k=1")));
        std::unique_ptr<QProcess> other(c.otherAccount ? startOtherProgram(c.statements, 0, user, password)
                                                       : startOtherProgram(c.statements));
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

// A job's unit (a restore step, a pass's batch) whose worker hands a question over to the
// window's thread, where the person reads it for longer than the server keeps an idle unit,
// keeps its session, its lock and its unit: the write after the answer commits, once.
TEST_P(SessionLease, AWorkersUnitWaitingOnTheWindowsThreadIsKeptAlive) {
    DialogScript none;
    QUBRAjobRunner runner;
    bool finishedOk = false;
    QObject::connect(&runner, &QUBRAjobRunner::finished, [&](bool ok, const QString&) { finishedOk = ok; });
    qint64 before = 0, after = 0;
    ASSERT_TRUE(runner.start([&](QUBRAjobContext&) {
        QUBRAtransaction unit({QStringLiteral("L")});
        if (!unit.started()) return unit.result();
        before = connectionId();
        if (QUBRAresult r =
                QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into L (k, m) values (2, 'asked')"));
            r.failed())
            return r;
        QUBRArunOnGuiThread([] {
            // The person reads the question, the window's events running as a box's do.
            QEventLoop reading;
            QTimer::singleShot(QUBRAtransaction::idleEndsSeconds * 1000 + 5000, &reading, &QEventLoop::quit);
            reading.exec();
        });
        after = connectionId();
        if (QUBRAresult r = QUBRA_SYS_DBsqlExecute(QStringLiteral("update L set m='answered' where k=2"));
            r.failed())
            return r;
        return unit.commit();
    }));
    runner.waitForFinished();
    EXPECT_TRUE(finishedOk);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before) << "the same session after the question";
    const QUBRArecordSet rows = QUBRA_SYS_DBsqlSelect(QStringLiteral("select m from L where k=2"));
    ASSERT_EQ(rows.RecordCount(), 1) << "stored once";
    EXPECT_EQ(rows.IdxField(1).StringValue(), QStringLiteral("answered"));
    EXPECT_TRUE(none.shown().isEmpty());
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

// A lease is taken only of a session that holds the mark it was asked with: after a restart
// of the server, the id a session of this program had may be another workstation's, whose
// session this program's death would otherwise end.
TEST_P(SessionLease, ALeaseIsTakenOnlyOfASessionThatHoldsItsMark) {
    const auto newMark = [] {
        return QStringLiteral("talvex_session_") + QUuid::createUuid().toString(QUuid::Id128);
    };
    RawSession other;
    RawSession marked;
    ASSERT_GT(other.id(), 0);
    const QString elsewhere = newMark();
    ASSERT_EQ(marked.value(QStringLiteral("select GET_LOCK('%1', 0)").arg(elsewhere)).toInt(), 1);
    for (const QString& asked : {newMark(), elsewhere}) {
        SCOPED_TRACE(asked == elsewhere ? "held by another session" : "held by none");
        RawSession mine;
        const QString mark = newMark();
        ASSERT_EQ(mine.value(QStringLiteral("select GET_LOCK('%1', 0)").arg(mark)).toInt(), 1);
        // Asked first, so that it is settled by the time the lease of `mine` is taken.
        QUBRAsessionLease::hold(other.id(), asked);
        QUBRAsessionLease::hold(mine.id(), mark);
        ASSERT_TRUE(waitFor([&] { return QUBRAsessionLease::holds(mine.id()); }, 10000));
        EXPECT_FALSE(QUBRAsessionLease::holds(other.id()));
        EXPECT_TRUE(MariaDbServer::instance()
                        .adminValue(QStringLiteral("select IS_USED_LOCK('%1')").arg(leaseOf(other.id())))
                        .isNull())
            << "the other workstation's session is under no lease of this program";
    }
}

// A holder of leases first seen long idle (by a program that has just started looking, or
// after a pause of the server, which counts its own pause as idle time) is ended only once
// this program has seen it stay idle for a while of its own: a server going on after a pause
// reads what was sent to it meanwhile within that while, and a holder that renews then keeps
// its sessions. One that does not is ended soon after.
TEST_P(SessionLease, AHolderFirstSeenLongIdleIsEndedOnlyWhenItStaysSo) {
    const struct {
        const char* how;
        bool renews;
    } cases[] = {{"renews", true}, {"stays idle", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        RawSession holder;
        ASSERT_GT(holder.id(), 0);
        ASSERT_EQ(holder.value(QStringLiteral("select GET_LOCK('%1', 0)").arg(leaseOf(holder.id()))).toInt(),
                  1);
        // Idle past the bound while this program does not look.
        QUBRA_SYS_DBclose();
        QThread::msleep(QUBRAsessionLease::deadAfterMs + 1000);
        reopen();
        ASSERT_TRUE(waitFor([] { return QUBRAsessionLease::ownConnection() > 0; }, 10000));
        // Seen idle at once; its renewal comes within the while, after a look or two.
        QThread::msleep(QUBRAsessionLease::seenIdleMs * 3 / 5);
        if (c.renews) {
            ASSERT_TRUE(holder.value(QStringLiteral("select 1")).isValid()) << "ended before its while";
            QThread::msleep(QUBRAsessionLease::seenIdleMs + 1000);
            EXPECT_TRUE(held(holder.id())) << "a holder that renewed is kept";
        } else {
            EXPECT_TRUE(waitFor([&] { return !held(holder.id()); }, QUBRAsessionLease::seenIdleMs + 5000))
                << "a holder that stays idle is ended";
        }
    }
}

// The program's lease connection behind a relay that can keep it from the server for a while.
class LeaseBehindARelay : public SlowServerTest {};

// After a restart the server gives its session ids out again: the id this program's lease
// connection had may now be another workstation's lease connection, holding that id's lease.
// The lease's former connection is given up by its own mark once the server is reached again,
// and the other workstation's is left alone.
TEST_P(LeaseBehindARelay, AFormerLeaseConnectionsIdGivenToAnotherIsLeftAlone) {
    DialogScript none;
    ASSERT_TRUE(waitFor([] { return QUBRAsessionLease::ownConnection() > 0; }, 10000));
    const qint64 lost = QUBRAsessionLease::ownConnection();
    // The program reaches the server again only once the other workstation holds that id.
    relay_->setUnreachable(true);
    ASSERT_TRUE(MariaDbServer::instance().restart());
    ASSERT_TRUE(waitFor([] { return QUBRAsessionLease::ownConnection() == 0; }, 10000));
    OtherWorkstation other;
    if (!other.takeId(lost)) GTEST_SKIP() << "the server gave id " << lost << " to nobody";
    ASSERT_EQ(other.value(QStringLiteral("select GET_LOCK('%1', 0)").arg(leaseOf(lost))).toInt(), 1)
        << "its lease connection's own lease, as every program's";
    relay_->setUnreachable(false);
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into T (m) values('after')")));
    const qint64 session = connectionId();
    // Its new session's lease is taken after the former lease connection was given up. The
    // other workstation renews meanwhile, as a live program's lease connection does.
    const auto renewed = [&](const std::function<bool()>& done) {
        return [&other, done] {
            (void)other.value(QStringLiteral("select 1"));
            return done();
        };
    };
    ASSERT_TRUE(waitFor(renewed([&] { return QUBRAsessionLease::holds(session); }), 20000));
    ASSERT_TRUE(waitFor(renewed([] { return !QUBRAserverSession::anyLeft(); }), 20000));
    EXPECT_EQ(other.stillThere(), QString()) << "the other workstation's lease connection is left alone";
    EXPECT_TRUE(none.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Server, SessionLease, ::testing::Values(Engine::MariaDB), engineName);
INSTANTIATE_TEST_SUITE_P(Server, LeaseBehindARelay, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
