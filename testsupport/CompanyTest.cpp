#include "testsupport/CompanyTest.h"

#include "lib/QUBRAdb.h"
#include "testsupport/MariaDbServer.h"

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "MariaDB";
}

void CompanyTest::SetUp() {
    QUBRA_SYS_DBclose();
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.systemID = 1;
    QUBRAruntimeDefSys.companyName = QStringLiteral("テスト株式会社");
    QUBRAdbFLGmultiCompany = true;
    if (server()) {
        MariaDbServer& db = MariaDbServer::instance();
        ASSERT_TRUE(db.running()) << db.error().toStdString();
        ASSERT_TRUE(db.recreateDatabase(QStringLiteral("qubra_talvex_01"))) << db.error().toStdString();
        QUBRAruntimeDefSys.FLGuseStyle = true;
        QUBRAruntimeDefSys.filePathData = QStringLiteral("127.0.0.1");
        QUBRAruntimeDefSys.dbNo = 1;
    } else {
        dataDir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dataDir_->isValid());
        QUBRAruntimeDefSys.FLGuseStyle = false;
        QUBRAruntimeDefSys.filePathData = dataDir_->path() + u'/';
    }
    reopen();
}

void CompanyTest::reopen() {
    DialogScript notices;
    notices.acknowledgeNotices();
    QUBRA_SYS_DBopen();
    ASSERT_TRUE(QUBRAdbIsOpen());
}

void CompanyTest::TearDown() {
    QUBRA_SYS_DBclose();
    dataDir_.reset();
}
