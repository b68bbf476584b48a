#include "testsupport/OtherProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAserverAccount.h"
#include "testsupport/DialogScript.h"
#include "testsupport/ResultAssertions.h"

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
        for (const QString& statement : qEnvironmentVariable(qPrintable(kStatements)).split(u'\n'))
            EXPECT_DONE(QUBRA_SYS_DBsqlExecute(statement));
        QUBRA_SYS_DBclose();
    }
};

const bool otherProgramRegistered =
    qEnvironmentVariableIsSet(qPrintable(kStatements)) &&
    (::testing::RegisterTest("OtherProgram", "RunsTheStatements", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new OtherProgram; }),
     true);

}  // namespace

bool runInOtherProgram(const QStringList& statements, QString* output) {
    if (otherProgramRegistered) return false;  // the other program starts no other
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kStatements, statements.join(u'\n'));
    env.insert(kData, QUBRAruntimeDefSys.filePathData);
    env.insert(kServer, QUBRAruntimeDefSys.FLGuseStyle ? QStringLiteral("1") : QStringLiteral("0"));
    if (QUBRAruntimeDefSys.FLGuseStyle) {
        const QUBRAserverAccount account = QUBRAserverAccount::load();
        env.insert(kUser, account.user);
        env.insert(kPassword, account.password);
        env.insert(kPort, QString::number(account.port));
    }
    env.remove(QStringLiteral("TALVEX_SKIPPED_TESTS"));  // the list of this run is not the other's
    QProcess other;
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OtherProgram.*")});
    const bool ran = other.waitForStarted(30000) && other.waitForFinished(120000);
    if (!ran) other.kill();
    const QString out = QString::fromUtf8(other.readAll());
    if (output) *output = out;
    return ran && other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0 &&
           out.contains(QLatin1String("[  PASSED  ] 1 test."));
}
