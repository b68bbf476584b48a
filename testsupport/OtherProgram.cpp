/*
 * Runs a list of statements in a second process, so that a test can meet another user of the same
 * data. The second process is this test binary started again, with the statements, data path and
 * server account passed in environment variables. Their presence makes it register one extra test,
 * which opens the database and works through the list. runInOtherProgram() waits for the end and
 * judges the outcome, while startOtherProgram() returns with the process still going. A "tell"
 * statement then lets otherProgramSession() learn its session number from standard output.
 */
#include "testsupport/OtherProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <optional>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAserverAccount.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAsessionLease.h"
#include "lib/QUBRAtransaction.h"
#include "testsupport/DialogScript.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/WaitFor.h"

namespace {

const QString kStatements = QStringLiteral("TALVEX_OTHER_PROGRAM_STATEMENTS");
const QString kData = QStringLiteral("TALVEX_OTHER_PROGRAM_DATA");
const QString kServer = QStringLiteral("TALVEX_OTHER_PROGRAM_SERVER");
// The test binary's own main clears the server account's variables: they come under other names.
const QString kUser = QStringLiteral("TALVEX_OTHER_PROGRAM_USER");
const QString kPassword = QStringLiteral("TALVEX_OTHER_PROGRAM_PASSWORD");
const QString kPort = QStringLiteral("TALVEX_OTHER_PROGRAM_PORT");

// The other program: the test binary started again with only this test.
class OtherProgram : public ::testing::Test {
    // Takes one statement a line: "pause 200" sleeps 200 ms with events standing still, "ask 200"
    // lets them run for that time, "unit a,b" opens a transaction on the names a and b, "commit"
    // ends it, and "tell" prints the session. Anything else is executed as SQL.
    void TestBody() override {
        QUBRAruntimeDefSys = DruntimeDefSys();
        QUBRAruntimeDefSys.systemID = 1;
        QUBRAdbFLGmultiCompany = true;
        QUBRAruntimeDefSys.filePathData = qEnvironmentVariable(qPrintable(kData));
        QUBRAruntimeDefSys.FLGuseStyle = qEnvironmentVariable(qPrintable(kServer)) == QLatin1String("1");
        if (QUBRAruntimeDefSys.FLGuseStyle) {
            QUBRAruntimeDefSys.dbNo = 1;
            qputenv("TALVEX_DB_USER", qgetenv(qPrintable(kUser)));
            qputenv("TALVEX_DB_PASSWORD", qgetenv(qPrintable(kPassword)));
            qputenv("TALVEX_DB_PORT", qgetenv(qPrintable(kPort)));
        }
        DialogScript notices;
        notices.acknowledgeNotices();
        QUBRA_SYS_DBopen();
        ASSERT_TRUE(QUBRAdbIsOpen());
        // Lives outside the loop so that the transaction spans the statements between "unit" and
        // "commit".
        std::optional<QUBRAtransaction> unit;
        for (const QString& statement : qEnvironmentVariable(qPrintable(kStatements)).split(u'\n')) {
            if (statement.startsWith(QLatin1String("pause "))) {
                QThread::msleep(statement.mid(6).toULong());
            } else if (statement.startsWith(QLatin1String("ask "))) {
                // The person reading a question: the program's events run meanwhile.
                QEventLoop reading;
                QTimer::singleShot(int(statement.mid(4).toUInt()), &reading, &QEventLoop::quit);
                reading.exec();
            } else if (statement.startsWith(QLatin1String("unit "))) {
                unit.emplace(statement.mid(5).split(u','));
                ASSERT_TRUE(unit->started());
            } else if (statement == QLatin1String("commit")) {
                ASSERT_TRUE(unit);
                EXPECT_DONE(unit->commit());
                unit.reset();
            } else if (statement == QLatin1String("tell")) {
                const qint64 id = QUBRAserverSession::ofThisThread().id;
                // The number is printed once the lease is held, so whoever reads it can rely on
                // that.
                ASSERT_TRUE(waitFor([id] { return QUBRAsessionLease::holds(id); }, 30000));
                std::printf("session %lld\n", static_cast<long long>(id));
                // Standard output to a pipe is buffered in blocks; without the flush the line
                // could stay unseen until the process ends.
                std::fflush(stdout);
            } else {
                EXPECT_DONE(QUBRA_SYS_DBsqlExecute(statement));
            }
        }
        QUBRA_SYS_DBclose();
    }
};

// Evaluated while statics are initialised, before the tests run, and after kStatements, which
// stands above it in the same file. In an ordinary run the variable is not set and the test does
// not exist.
const bool otherProgramRegistered =
    qEnvironmentVariableIsSet(qPrintable(kStatements)) &&
    (::testing::RegisterTest("OtherProgram", "RunsTheStatements", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new OtherProgram; }),
     true);

QProcessEnvironment otherEnvironment(const QStringList& statements, int port, const QString& user = {},
                                     const QString& password = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Joined by the line break that TestBody() splits at, so a statement must not contain one
    // itself.
    env.insert(kStatements, statements.join(u'\n'));
    env.insert(kData, QUBRAruntimeDefSys.filePathData);
    env.insert(kServer, QUBRAruntimeDefSys.FLGuseStyle ? QStringLiteral("1") : QStringLiteral("0"));
    if (QUBRAruntimeDefSys.FLGuseStyle) {
        const QUBRAserverAccount account = QUBRAserverAccount::load();
        env.insert(kUser, user.isEmpty() ? account.user : user);
        // Depends on the user, not the password: with an empty user both come from the loaded
        // account, and a password given alone is ignored.
        env.insert(kPassword, user.isEmpty() ? account.password : password);
        env.insert(kPort, QString::number(port > 0 ? port : account.port));
    }
    env.remove(QStringLiteral("TALVEX_SKIPPED_TESTS"));  // the list of this run is not the other's
    return env;
}

}  // namespace

bool runInOtherProgram(const QStringList& statements, QString* output) {
    if (otherProgramRegistered) return false;  // the other program starts no other
    QProcess other;
    other.setProcessEnvironment(otherEnvironment(statements, 0));
    // Failure messages on either channel end up in the one output.
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OtherProgram.*")});
    const bool ran = other.waitForStarted(30000) && other.waitForFinished(120000);
    if (!ran) other.kill();
    const QString out = QString::fromUtf8(other.readAll());
    if (output) *output = out;
    // A filter that matches no test can also exit with 0, so the summary line has to show that the
    // one test ran and passed.
    return ran && other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0 &&
           out.contains(QLatin1String("[  PASSED  ] 1 test."));
}

// The caller owns the returned process and must delete it. It is not null even when nothing was
// started; its state tells.
QProcess* startOtherProgram(const QStringList& statements, int port, const QString& user,
                            const QString& password) {
    auto* other = new QProcess;
    if (otherProgramRegistered) return other;  // the other program starts no other
    other->setProcessEnvironment(otherEnvironment(statements, port, user, password));
    // Keeps error output from mixing into the lines that otherProgramSession() reads.
    other->setProcessChannelMode(QProcess::SeparateChannels);
    other->setReadChannel(QProcess::StandardOutput);
    other->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OtherProgram.*")});
    other->waitForStarted(30000);
    return other;
}

qint64 otherProgramSession(QProcess& other, int withinMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < withinMs) {
        // Takes complete lines only, so a half-received number is not read. "session 42" gives 42;
        // other lines, such as the test framework's, are consumed and dropped.
        while (other.canReadLine()) {
            const QByteArray line = other.readLine().trimmed();
            if (line.startsWith("session ")) return line.mid(8).toLongLong();
        }
        // Checked after the waiting lines are read, so a number printed just before the end still
        // counts.
        if (other.state() != QProcess::Running) return 0;
        // Short waits let the time limit be checked again.
        other.waitForReadyRead(100);
    }
    return 0;
}
