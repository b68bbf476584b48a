/*
 * Gives each test a newly opened company on SQLite or MariaDB, plus helpers that make writes fail
 * and read codes back. SetUp fills the process-wide QUBRAruntimeDefSys and only then calls reopen,
 * because the open takes no arguments and the settings must already stand there. TearDown closes
 * the company before it lets the temporary data folder go.
 */
#include "testsupport/CompanyTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "lib/QUBRAdb.h"
#include "testsupport/CompanyClose.h"
#include "testsupport/MariaDbServer.h"

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "MariaDB";
}

void CompanyTestBase::SetUp() {
    // The Desktop is the test process's: what an earlier test exported there is not this one's.
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    for (const QFileInfo& left :
         desktop.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (left.isDir())
            QDir(left.filePath()).removeRecursively();
        else
            QFile::remove(left.filePath());
    QUBRA_SYS_DBclose();
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.systemID = 1;
    QUBRAruntimeDefSys.companyName = QStringLiteral("テスト株式会社");
    QUBRAdbFLGmultiCompany = true;
    if (server()) {
        MariaDbServer& db = MariaDbServer::instance();
        // A failed ASSERT leaves SetUp at once, so reopen is not reached; gtest then skips the
        // test body but still runs TearDown.
        ASSERT_TRUE(db.running()) << db.error().toStdString();
        ASSERT_TRUE(db.recreateDatabase(QStringLiteral("qubra_talvex_01"))) << db.error().toStdString();
        QUBRAruntimeDefSys.FLGuseStyle = true;
        QUBRAruntimeDefSys.filePathData = QStringLiteral("127.0.0.1");
        QUBRAruntimeDefSys.dbNo = 1;
    } else {
        dataDir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dataDir_->isValid());
        QUBRAruntimeDefSys.FLGuseStyle = false;
        // QTemporaryDir::path() ends without a slash, so one is added here.
        QUBRAruntimeDefSys.filePathData = dataDir_->path() + u'/';
    }
    reopen();
}

void CompanyTestBase::reopen() {
    DialogScript notices;
    notices.acknowledgeNotices();
    QUBRA_SYS_DBopen();
    ASSERT_TRUE(QUBRAdbIsOpen());
}

void CompanyTestBase::TearDown() {
    closeTheTestsCompany();
    dataDir_.reset();
}

// The trigger's name is fixed, so a second call on the same database fails at the create. An empty
// `when` refuses every row; with "new.A = 1", SQLite gets a when clause and MariaDB an if around
// the signal. The multi-argument arg() fills all places in one pass, so a "%1" inside `when` stays
// as written.
void CompanyTestBase::refuseWrites(const QString& event, const QString& table, const QString& when) {
    const QString sql =
        server() ? (when.isEmpty()
                        ? QStringLiteral("create trigger refuse before %1 on %2 for each row "
                                         "signal sqlstate '45000' set message_text = 'kept'")
                              .arg(event, table)
                        : QStringLiteral("create trigger refuse before %1 on %2 for each row if %3 then "
                                         "signal sqlstate '45000' set message_text = 'kept'; end if")
                              .arg(event, table, when))
                 : QStringLiteral(
                       "create trigger refuse before %1 on %2 %3 begin select raise(abort, 'kept'); end")
                       .arg(event, table, when.isEmpty() ? QString() : QStringLiteral("when ") + when);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(sql));
}

QList<qint32> codesOf(const QString& table) {
    QList<qint32> codes;
    // Without an order by, the codes come in whatever order the engine returns them.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from ") + table);
    for (int i = 0; i < rs.RecordCount(); ++i)
        codes << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
    return codes;
}
