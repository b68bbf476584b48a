// A workstation killed in the middle of a ledger pass loses nothing: the rows it held are
// taken again, with their marks, at once when the program starts again on the same
// workstation, and once the claims have aged out when they are another's.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <csignal>

#include <signal.h>

#include "bench/generator/BenchCompanyGenerator.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTschemaSetUp.h"
#include "ledger/LedgerClaimJournal.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerPass.h"
#include "ledger/tests/LedgerRows.h"
#include "lib/QUBRAlib.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAsessionLease.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/SlowRelay.h"
#include "testsupport/WaitFor.h"

namespace {
const QStringList kQueues{QStringLiteral("TBLcust"), QStringLiteral("TBLprod")};

qint64 count(const QString& sql) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    return rs.RecordCount() ? rs.IdxField(1).IntegerValue() : -1;
}

// Rows a pass holds; a claim taken back counts as one that aged out.
qint64 claimed(const QString& queue) {
    return count(QStringLiteral("select count(*) from ") + queue +
                 QStringLiteral(" where X_updateDateStart>") + QUBRAsq(LedgerClaimJournal::kTakenBack));
}

// A process stopped by its own signal.
bool stopped(const QProcess& process) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) == "T";
}
}  // namespace

class KillTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        ASSERT_TRUE(BenchCompanyGenerator(0.003, 11).generate());
        // What one pass that is never interrupted leaves.
        markEverythingFromTheBeginning();
        ASSERT_DONE(LedgerPass(LedgerPass::Side::Accounts).run());
        ASSERT_DONE(LedgerPass(LedgerPass::Side::Stock).run());
        accounts = LedgerRows::ledgerRows(MSTmotoK::tableSchema(), 0);
        stock = LedgerRows::ledgerRows(MSTmotoP::tableSchema(), 0);
        ASSERT_GT(accounts.size(), 100u);
        ASSERT_GT(stock.size(), 100u);
    }
    // As after a restore or a data repair: no ledger row, every ledger marked.
    void markEverythingFromTheBeginning() {
        for (const QString& t : {QStringLiteral("TBLmotoK"), QStringLiteral("TBLmotoP")})
            requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from ") + t));
        for (const QString& t : kQueues)
            requireDone(QUBRA_SYS_DBsqlExecute(
                QStringLiteral("update ") + t +
                QStringLiteral(" set X_updateDate='1902-01-01 00:00:00',X_updateDateStart=null")));
    }
    // With `home`, the worker is a program run by another user: a settings folder of its own.
    QProcess* startWorker(const QString& side, int wideFrom, const QString& point, int nth,
                          bool stopThere = false, const QString& home = {}) {
        auto* worker = new QProcess;
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        if (!home.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
            worker->setProcessEnvironment(env);
        }
        QStringList args{QStringLiteral("--pass"),
                         server() ? QStringLiteral("-") : QUBRAruntimeDefSys.filePathData.chopped(1),
                         side,
                         QString::number(wideFrom),
                         point,
                         QString::number(nth)};
        if (stopThere) args << QStringLiteral("stop");
        worker->start(QStringLiteral(TALVEX_LEDGER_WORKER), args);
        EXPECT_TRUE(worker->waitForStarted());
        return worker;
    }
    // Five minutes on: the dead workstation's claims count as free. By then the server has
    // also finished any statement the dead workstation sent before it died.
    void ageTheClaims() {
        if (server()) {
            const QString running = QStringLiteral(
                                        "select count(*) from information_schema.processlist where user='%1' "
                                        "and command<>'Sleep'")
                                        .arg(QString::fromUtf8(qgetenv("TALVEX_DB_USER")));
            QElapsedTimer waited;
            waited.start();
            while (MariaDbServer::instance().adminValue(running).toLongLong() > 0 && waited.elapsed() < 60000)
                QThread::msleep(20);
        }
        for (const QString& t : kQueues)
            requireDone(
                QUBRA_SYS_DBsqlExecute(QStringLiteral("update ") + t +
                                       QStringLiteral(" set X_updateDateStart='2001-01-01 00:00:00' where "
                                                      "X_updateDateStart>'1900-01-01 00:00:00'")));
    }
    // The program started again on this workstation: what its dead pass held is taken back.
    void restartHere(const std::string& what) {
        const QUBRAresult taken = LedgerClaimJournal::takeBackLeftClaims();
        ASSERT_TRUE(taken.ok()) << what << ": " << taken.message().toStdString();
    }
    // The next start's passes leave the ledgers of the uninterrupted pass, nothing marked or held.
    void expectWholeAfterTheNextPasses(const std::string& what) {
        ASSERT_DONE(LedgerPass(LedgerPass::Side::Accounts).run());
        ASSERT_DONE(LedgerPass(LedgerPass::Side::Stock).run());
        EXPECT_EQ(LedgerRows::ledgerRows(MSTmotoK::tableSchema(), 0), accounts) << what;
        EXPECT_EQ(LedgerRows::ledgerRows(MSTmotoP::tableSchema(), 0), stock) << what;
        for (const QString& t : kQueues)
            EXPECT_EQ(count(QStringLiteral("select count(*) from ") + t +
                            QStringLiteral(" where X_updateDate>'1900-01-01 00:00:00' or "
                                           "X_updateDateStart>'1900-01-01 00:00:00'")),
                      0)
                << what << " " << t.toStdString();
    }
    // The journals of the programs on the local file, beside the data file.
    static QStringList runFiles() {
        return QDir(QUBRAruntimeDefSys.filePathData)
            .entryList({QStringLiteral("TALVEX.rsd.*.run")}, QDir::Files);
    }
    static void waitUntilStopped(const QProcess& worker) {
        QElapsedTimer waited;
        waited.start();
        while (!stopped(worker) && waited.elapsed() < 120000) QThread::msleep(20);
        ASSERT_TRUE(stopped(worker)) << "the worker never reached its claim";
    }
    // Another program on the company that runs one whole pass over `side` and ends.
    void passOfAThirdProgram(const char* side, const std::string& what) {
        std::unique_ptr<QProcess> third(startWorker(QLatin1String(side), 1000000, QStringLiteral("none"), 0));
        ASSERT_TRUE(third->waitForFinished(120000)) << what;
        ASSERT_EQ(third->exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(third->exitCode(), 0) << what;
    }
    std::vector<QString> accounts, stock;
};

// Killed at each point of a pass, on the short-queue path (a few rows a batch) and on the
// wide set-based one; in some runs slips are saved after the death, which replaces the
// marks the dead pass left in their taken form. "released": inside the unit that settles a
// batch, its claims released but not yet committed, so the death rolls the release back.
TEST_P(KillTest, AKilledPassLosesNoLedgerRow) {
    struct Case {
        const char* side;
        bool wide;
        const char* point;
        int nth;
        bool savedAfter;
    };
    const Case cases[] = {
        {"accounts", false, "claimed", 2, false},  {"accounts", false, "between", 9, false},
        {"accounts", false, "rebuilt", 2, true},   {"accounts", true, "claimed", 1, false},
        {"accounts", true, "claimed", 1, true},    {"accounts", true, "rebuilt", 1, false},
        {"stock", false, "between", 9, true},      {"stock", false, "rebuilt", 3, false},
        {"stock", true, "claimed", 1, true},       {"stock", true, "rebuilt", 1, false},
        {"accounts", false, "released", 2, false}, {"accounts", true, "released", 1, false},
        {"stock", false, "released", 3, false},    {"stock", true, "released", 1, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.side) + (c.wide ? " wide " : " short ") + c.point + " " +
                                 std::to_string(c.nth) + (c.savedAfter ? " saved after" : "");
        markEverythingFromTheBeginning();
        std::unique_ptr<QProcess> worker(
            startWorker(QLatin1String(c.side), c.wide ? 1 : 1000000, QLatin1String(c.point), c.nth));
        ASSERT_TRUE(worker->waitForFinished(120000)) << what;
        ASSERT_EQ(worker->exitStatus(), QProcess::CrashExit) << what << ": the worker was not killed";
        // On the local file a short batch is one unit: the death rolls it back whole.
        const QString queue = QLatin1String(c.side) == QLatin1String("stock") ? kQueues[1] : kQueues[0];
        if (server() || c.wide) {
            ASSERT_GT(count(QStringLiteral("select count(*) from ") + queue +
                            QStringLiteral(" where X_updateDateStart>'1900-01-01 00:00:00'")),
                      0)
                << what << ": the worker held no row when it died";
        }
        if (c.savedAfter)
            for (const QString& t : kQueues)
                requireDone(
                    QUBRA_SYS_DBsqlExecute(QStringLiteral("update ") + t +
                                           QStringLiteral(" set X_updateDate='2025-09-01 00:00:00' "
                                                          "where X_updateDate>'8000-01-01 00:00:00'")));
        restartHere(what);
        expectWholeAfterTheNextPasses(what);
    }
}

// Killed from outside at spread moments of a whole pass over both sides.
TEST_P(KillTest, APassKilledAtAnyMomentLosesNoLedgerRow) {
    for (const int afterMs : {40, 120, 250, 500}) {
        for (const bool wide : {false, true}) {
            const std::string what = std::to_string(afterMs) + " ms" + (wide ? " wide" : " short");
            markEverythingFromTheBeginning();
            for (const char* side : {"accounts", "stock"}) {
                std::unique_ptr<QProcess> worker(
                    startWorker(QLatin1String(side), wide ? 1 : 1000000, QStringLiteral("none"), 0));
                QThread::msleep(afterMs);
                worker->kill();
                ASSERT_TRUE(worker->waitForFinished(120000)) << what;
            }
            restartHere(what);
            expectWholeAfterTheNextPasses(what);
        }
    }
}

// A workstation that is alive keeps its claims: the start of another program takes none of
// them, and a window's rebuild of a held row waits for it and then gives up. Once that
// workstation has died, the next start takes them back.
TEST_P(KillTest, ALiveWorkstationsClaimsAreWaitedFor) {
    markEverythingFromTheBeginning();
    std::unique_ptr<QProcess> worker(
        startWorker(QStringLiteral("accounts"), 1, QStringLiteral("claimed"), 1, true));
    QElapsedTimer waited;
    waited.start();
    while (!stopped(*worker) && waited.elapsed() < 120000) QThread::msleep(20);
    ASSERT_TRUE(stopped(*worker)) << "the worker never reached its claim";
    const qint64 held = claimed(kQueues[0]);
    ASSERT_GT(held, 0);

    restartHere("alive");
    EXPECT_EQ(claimed(kQueues[0]), held) << "a live workstation's claims are not taken";
    const QUBRArecordSet first = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select min(U_CODE) from TBLcust where X_updateDateStart>'1900-01-01 00:00:00'"));
    LedgerPass window(LedgerPass::Side::Accounts);
    window.heldWaitMs = 300;
    const QUBRAresult fresh = window.runFor(qint32(first.IdxField(1).IntegerValue()));
    ASSERT_TRUE(fresh.failed()) << "a row held elsewhere is waited for, not rebuilt beside its holder";
    EXPECT_TRUE(fresh.message().contains(QStringLiteral("再計算中")));
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Accounts).run());
    EXPECT_EQ(claimed(kQueues[0]), held) << "nor does a pass take them";

    ::kill(pid_t(worker->processId()), SIGKILL);
    ASSERT_TRUE(worker->waitForFinished(120000));
    restartHere("died");
    expectWholeAfterTheNextPasses("died");
}

// A run killed holding claims whose server sessions stay (the line cut under them, the server
// unaware): the next start knows those sessions by their marks as that run's, ends them and
// takes the claims back at once, without waiting for sessions that would stay for hours.
TEST_P(KillTest, ADeadRunsSessionsLeftOnTheServerAreEndedAndItsClaimsTakenBack) {
    if (!server()) GTEST_SKIP() << "the local file has no sessions";
    markEverythingFromTheBeginning();
    SlowRelay relay(MariaDbServer::instance().port(), 0);
    ASSERT_NE(relay.port(), 0);
    std::unique_ptr<QProcess> worker;
    {
        const EnvScope env({{"TALVEX_DB_PORT", QByteArray::number(relay.port())}});
        worker.reset(startWorker(QStringLiteral("accounts"), 1, QStringLiteral("claimed"), 1, true));
    }
    QElapsedTimer waited;
    waited.start();
    while (!stopped(*worker) && waited.elapsed() < 120000) QThread::msleep(20);
    ASSERT_TRUE(stopped(*worker)) << "the worker never reached its claim";
    ASSERT_GT(claimed(kQueues[0]), 0);
    // The worker's sessions that hold anything of the company (a lock of the server's: its
    // marks and tables; or a transaction), and the lease connection that holds their leases:
    // the account's, but for this program's own (its company's and its lease's). A connection
    // the worker was still making when it stopped holds nothing, and neither does a lease
    // connection that holds no lease of those yet.
    const qint64 own =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select connection_id()")).IdxField(1).IntegerValue();
    ASSERT_TRUE(waitFor([] { return QUBRAsessionLease::ownConnection() > 0; }));
    MariaDbServer& admin = MariaDbServer::instance();
    if (admin
            .adminValue(QStringLiteral("select count(*) from information_schema.PLUGINS where "
                                       "PLUGIN_NAME='METADATA_LOCK_INFO'"))
            .toInt() == 0) {
        ASSERT_TRUE(admin.adminExec(QStringLiteral("INSTALL SONAME 'metadata_lock_info'")));
    }
    const QString holding =
        QStringLiteral(
            "from information_schema.processlist p where p.user='%1' and p.id not in (%2, %3) and "
            "not (IS_USED_LOCK(concat('talvex_lease_', p.id)) <=> p.id) and (p.id in (select "
            "THREAD_ID from information_schema.METADATA_LOCK_INFO) or p.id in (select "
            "trx_mysql_thread_id from information_schema.INNODB_TRX))")
            .arg(QString::fromUtf8(qgetenv("TALVEX_DB_USER")))
            .arg(own)
            .arg(QUBRAsessionLease::ownConnection());
    const QString ids =
        admin
            .adminValue(QStringLiteral("select group_concat(distinct id) from (select p.id ") + holding +
                        QStringLiteral(" union select IS_USED_LOCK(concat('talvex_lease_', "
                                       "p.id)) as id ") +
                        holding + QStringLiteral(") x where id is not null"))
            .toString();
    ASSERT_FALSE(ids.isEmpty());
    const auto left = [&ids] {
        return MariaDbServer::instance()
            .adminValue(QStringLiteral("select count(*) from information_schema.processlist where id in (%1)")
                            .arg(ids))
            .toLongLong();
    };
    const qint64 before = left();
    relay.holdAnswers();
    ::kill(pid_t(worker->processId()), SIGKILL);
    ASSERT_TRUE(worker->waitForFinished(120000));
    QThread::msleep(200);
    EXPECT_EQ(left(), before) << "its sessions stay";
    {
        // Started again on the same server, through the same way (its claims are the company's
        // there): sessions waited for by their ids alone would hold the claims past this wait.
        const EnvScope env({{"TALVEX_DB_PORT", QByteArray::number(relay.port())}});
        reopen();
        const QUBRAresult taken = LedgerClaimJournal::takeBackLeftClaims(3000);
        ASSERT_TRUE(taken.ok()) << taken.message().toStdString();
        EXPECT_EQ(claimed(kQueues[0]), 0) << "taken back";
        EXPECT_EQ(left(), 0) << "its sessions ended";
    }
    reopen();
    expectWholeAfterTheNextPasses("left on the server");
}

// Two users of one computer on one company, or a data folder on a share: the other program
// keeps its settings folder elsewhere, and its pass, alive, keeps its claims through this
// program's start. Once it has died, its claims are taken back at once on the local file,
// and age out on the server as another workstation's do.
TEST_P(KillTest, AProgramOfAnotherSettingsFolderKeepsItsLiveClaims) {
    markEverythingFromTheBeginning();
    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    std::unique_ptr<QProcess> worker(
        startWorker(QStringLiteral("accounts"), 1, QStringLiteral("claimed"), 1, true, otherHome.path()));
    QElapsedTimer waited;
    waited.start();
    while (!stopped(*worker) && waited.elapsed() < 120000) QThread::msleep(20);
    ASSERT_TRUE(stopped(*worker)) << "the worker never reached its claim";
    if (server())
        ASSERT_TRUE(QDir(otherHome.path() + QStringLiteral("/Documents/QUBRA/TALVEX/ledger-claims")).exists())
            << "the worker wrote its journal in its own settings folder";
    else
        ASSERT_EQ(runFiles().size(), 2) << "the worker wrote its journal beside the data file";
    const qint64 held = claimed(kQueues[0]);
    ASSERT_GT(held, 0);

    restartHere("alive elsewhere");
    EXPECT_EQ(claimed(kQueues[0]), held) << "a live program's claims are not taken";
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Accounts).run());
    EXPECT_EQ(claimed(kQueues[0]), held) << "nor does a pass take them";

    ::kill(pid_t(worker->processId()), SIGKILL);
    ASSERT_TRUE(worker->waitForFinished(120000));
    restartHere("died elsewhere");
    if (server())
        ageTheClaims();
    else
        EXPECT_EQ(claimed(kQueues[0]) + claimed(kQueues[1]), 0) << "a dead program's claims are taken back";
    expectWholeAfterTheNextPasses("died elsewhere");
}

// Two programs on one company, the first of them killed in the middle of its pass while the
// second goes on (a user of another settings folder): on the local file the second takes
// the dead one's claims back at once, at its next pass or when a window asks for a held
// row, and so does a third program started meanwhile; while the first lives, neither takes
// any of them. On the server they age out as another workstation's do.
TEST_P(KillTest, ADeadProgramsClaimsAreTakenBackAtOnceByTheProgramsStillRunning) {
    struct Case {
        const char* side;
        const char* takenBy;  // "pass", "window", "third"
    };
    const Case cases[] = {{"accounts", "pass"}, {"accounts", "window"}, {"stock", "third"}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.side) + " taken by " + c.takenBy;
        const bool stockSide = QLatin1String(c.side) == QLatin1String("stock");
        const QString queue = stockSide ? kQueues[1] : kQueues[0];
        const LedgerPass::Side side = stockSide ? LedgerPass::Side::Stock : LedgerPass::Side::Accounts;
        markEverythingFromTheBeginning();
        restartHere(what);  // this program has the company open before the other starts
        QTemporaryDir otherHome;
        ASSERT_TRUE(otherHome.isValid());
        const QStringList before = runFiles();
        std::unique_ptr<QProcess> first(
            startWorker(QLatin1String(c.side), 1, QStringLiteral("claimed"), 1, true, otherHome.path()));
        waitUntilStopped(*first);
        const qint64 held = claimed(queue);
        ASSERT_GT(held, 0) << what;
        QStringList firstsJournal = runFiles();
        for (const QString& name : before) firstsJournal.removeAll(name);
        EXPECT_EQ(firstsJournal.size(), server() ? 0 : 1) << what;

        // Alive, if slow: its claims are its own.
        ASSERT_DONE(LedgerPass(side).run());
        EXPECT_EQ(claimed(queue), held) << what << ": a pass here took a live program's claims";
        passOfAThirdProgram(c.side, what);
        EXPECT_EQ(claimed(queue), held) << what << ": a third program took a live program's claims";

        ::kill(pid_t(first->processId()), SIGKILL);
        ASSERT_TRUE(first->waitForFinished(120000)) << what;
        const QString takenBy = QLatin1String(c.takenBy);
        if (takenBy == QLatin1String("pass")) {
            ASSERT_DONE(LedgerPass(side).run());
        } else if (takenBy == QLatin1String("window")) {
            const QUBRArecordSet row = QUBRA_SYS_DBsqlSelect(
                QStringLiteral("select min(U_CODE) from ") + queue +
                QStringLiteral(" where X_updateDateStart>") + QUBRAsq(LedgerClaimJournal::kTakenBack));
            const qint32 code = qint32(row.IdxField(1).IntegerValue());
            LedgerPass window(side);
            window.heldWaitMs = 300;
            const QUBRAresult fresh = window.runFor(code);
            EXPECT_EQ(fresh.ok(), !server()) << what << ": " << fresh.message().toStdString();
            if (!server()) {
                EXPECT_TRUE(LedgerFreshness::pending(side, {code}).isEmpty())
                    << what << ": the window's row was rebuilt at once";
            }
        } else {
            passOfAThirdProgram(c.side, what);
        }
        if (server()) {
            EXPECT_GT(claimed(queue), 0) << what << ": another workstation's claims age out on the server";
            ageTheClaims();
        } else {
            EXPECT_LT(claimed(queue), held) << what << ": the dead program's claims were taken back";
            if (takenBy != QLatin1String("window")) {
                EXPECT_EQ(claimed(queue), 0) << what;
            }
            for (const QString& name : firstsJournal)
                EXPECT_FALSE(runFiles().contains(name)) << what << ": the dead program's journal is gone";
        }
        expectWholeAfterTheNextPasses(what);
    }
}

// A claim this workstation never wrote down (another workstation's) keeps the five-minute
// rule on the server; on the local file no other workstation can hold one, so a start with
// no other program on the file takes every claim.
TEST_P(KillTest, AnotherWorkstationsClaimAgesOutOnTheServer) {
    markEverythingFromTheBeginning();
    const std::optional<LedgerPass::Clock> clock = LedgerPass(LedgerPass::Side::Stock).serverClock();
    ASSERT_TRUE(clock);
    for (const QString& t : kQueues)
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + t + QStringLiteral(" set X_updateDateStart=? where U_CODE<=5"),
            {clock->now}));
    const qint64 held = claimed(kQueues[0]) + claimed(kQueues[1]);
    ASSERT_GT(held, 0);
    restartHere("another's");
    EXPECT_EQ(claimed(kQueues[0]) + claimed(kQueues[1]) == held, server());
    if (server()) ageTheClaims();
    expectWholeAfterTheNextPasses("another's");
}

TALVEX_BOTH_ENGINES(KillTest);

// However the program ends through its quit (a restore, a fatal stop), its own journal
// goes with it when it holds nothing: the file beside the local data file, or the journal
// and its lock in the settings folder for a server company. While it still holds a claim
// it stays, locked, for the next run to take that claim back.
class JournalAtQuit : public CompanyTest {
protected:
    qsizetype journals() const {
        if (!server())
            return QDir(QUBRAruntimeDefSys.filePathData)
                .entryList({QStringLiteral("TALVEX.rsd.*.run")}, QDir::Files)
                .size();
        // This company's only: another's (a server reached another way) is not this test's.
        return QDir(LedgerClaimJournal::settingsFolderOfCompany())
            .entryList({QStringLiteral("*.claims"), QStringLiteral("*.lock")}, QDir::Files)
            .size();
    }
};

TEST_P(JournalAtQuit, GoesUnlessItHoldsAClaim) {
    ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
    ASSERT_TRUE(LedgerClaimJournal::takeBackLeftClaims().ok());
    const qsizetype running = journals();
    ASSERT_GE(running, 1);
    const QString stamp = QStringLiteral("2009-10-15 10:00:00");
    LedgerClaimJournal::held(QStringLiteral("TBLprod"), stamp, {1, 2});
    EXPECT_QUITS_FATALLY(QUBRAquit(QUBRAfatalExitCode));
    EXPECT_EQ(journals(), running) << "a journal that holds a claim stays";
    reopen();
    LedgerClaimJournal::letGo(QStringLiteral("TBLprod"), stamp, {1, 2});
    EXPECT_QUITS_NORMALLY(QUBRAquit(0));
    EXPECT_EQ(journals(), running - (server() ? 2 : 1));
}

TALVEX_BOTH_ENGINES(JournalAtQuit);

// A session on the server of its own, as another program's: holding `mark` when given.
class OwnSession {
public:
    explicit OwnSession(const QString& mark = {}) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name_);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(MariaDbServer::instance().port());
        db.setUserName(QString::fromUtf8(qgetenv("TALVEX_DB_USER")));
        db.setPassword(QString::fromUtf8(qgetenv("TALVEX_DB_PASSWORD")));
        if (!db.open()) return;
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select connection_id()")) && q.next()) id_ = q.value(0).toLongLong();
        if (!mark.isEmpty() && !(q.exec(QStringLiteral("select GET_LOCK('%1',0)").arg(mark)) && q.next() &&
                                 q.value(0).toInt() == 1))
            id_ = 0;
    }
    ~OwnSession() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    OwnSession(const OwnSession&) = delete;
    OwnSession& operator=(const OwnSession&) = delete;
    qint64 id() const { return id_; }
    bool held() const {
        return MariaDbServer::instance()
                   .adminValue(
                       QStringLiteral("select count(*) from information_schema.processlist where id=%1")
                           .arg(id_))
                   .toLongLong() == 1;
    }

private:
    static inline int made_ = 0;
    const QString name_ = QStringLiteral("own_session_%1").arg(++made_);
    qint64 id_ = 0;
};

QString newMark() {
    return QStringLiteral("talvex_session_") + QUuid::createUuid().toString(QUuid::Id128);
}

// The start of the program on a server company, before anything reads its tables: the
// sessions that the journals of ended runs name are ended where the server says by their
// marks that they are those runs' own, and no other: not those of a live run (its lock held),
// nor a session that holds an id such a journal names without that session's mark (the id
// given out again after a restart, to another workstation).
class LeftSessions : public CompanyTest {};

TEST_P(LeftSessions, OnlyAnEndedRunsOwnSessionsAreEndedAtTheStart) {
    // This run's own journal shows where the journals of the company's runs are.
    LedgerClaimJournal::claiming();
    const QUBRAserverSession& own = QUBRAserverSession::ofThisThread();
    ASSERT_FALSE(own.mark.isEmpty());
    QString folder;
    for (QDirIterator files(QUBRAsettingsFolderPath() + QStringLiteral("ledger-claims"),
                            {QStringLiteral("*.claims")}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        QFile journal(files.next());
        if (journal.open(QIODevice::ReadOnly) &&
            journal.readAll().contains(QStringLiteral("s\t%1:%2").arg(own.id).arg(own.mark).toUtf8()))
            folder = QFileInfo(journal).absolutePath() + u'/';
    }
    ASSERT_FALSE(folder.isEmpty());
    const auto journal = [&folder](const QString& base, qint64 id, const QString& mark) {
        QFile file(folder + base + QStringLiteral(".claims"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("s\t%1:%2\n").arg(id).arg(mark).toUtf8());
    };
    const QString liveMark = newMark(), endedMark = newMark(), otherMark = newMark();
    const OwnSession live(liveMark), ended(endedMark), other(otherMark), reused, reusedToo;
    for (const OwnSession* s : {&live, &ended, &other, &reused, &reusedToo}) ASSERT_GT(s->id(), 0);
    // A live run: its lock held (by a process that runs).
    QLockFile liveLock(folder + QStringLiteral("live-run.lock"));
    ASSERT_TRUE(liveLock.tryLock(0));
    journal(QStringLiteral("live-run"), live.id(), liveMark);
    // Ended runs: no lock.
    journal(QStringLiteral("ended-run"), ended.id(), endedMark);
    journal(QStringLiteral("ended-before-a-restart"), reused.id(), newMark());
    journal(QStringLiteral("ended-before-another-restart"), reusedToo.id(), otherMark);

    LedgerClaimJournal::endLeftSessions();
    EXPECT_TRUE(MariaDbServer::instance().sessionEnds(ended.id())) << "an ended run's session is ended";
    EXPECT_TRUE(live.held()) << "a live run's session is left alone";
    EXPECT_TRUE(reused.held()) << "a session whose id an ended run's session had, holding no mark of it";
    EXPECT_TRUE(reusedToo.held()) << "the same, with the mark held by another session";
    EXPECT_TRUE(other.held()) << "the session that holds that mark, under another id";
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok()) << "this run's own session";
    EXPECT_EQ(QUBRAserverSession::ofThisThread().mark, own.mark);
    for (const char* base :
         {"live-run", "ended-run", "ended-before-a-restart", "ended-before-another-restart"})
        QFile::remove(folder + QLatin1String(base) + QStringLiteral(".claims"));
}

INSTANTIATE_TEST_SUITE_P(Server, LeftSessions, ::testing::Values(Engine::MariaDB), engineName);
