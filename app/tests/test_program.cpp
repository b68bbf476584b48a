// The real program, started as the README's run command starts it, with a home
// folder of its own: it reaches the company selection on a fresh machine, and it
// starts straight into the company when the list holds one.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(QFile::exists(QStringLiteral(TALVEX_PROGRAM)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program_.setProcessEnvironment(env);
        program_.setProgram(QStringLiteral(TALVEX_PROGRAM));
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    QString settings() const { return home_.path() + QStringLiteral("/Documents/QUBRA/TALVEX/"); }

    // Waits until the condition holds while the program keeps running; false if it
    // ended or the time ran out.
    bool runsUntil(const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            if (program_.state() == QProcess::NotRunning) return false;
            if (condition()) return true;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir home_;
    QProcess program_;
};

TEST_F(ProgramTest, FreshMachineReachesTheCompanySelection) {
    program_.start();
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(runsUntil([&] { return QFile::exists(settings() + QStringLiteral("_def.dat")); }))
        << program_.readAllStandardError().toStdString();
    // It waits for the user (the notice to register a company, then the selection).
    QThread::msleep(1000);
    EXPECT_EQ(program_.state(), QProcess::Running) << program_.readAllStandardError().toStdString();
    EXPECT_EQ(QFile(settings() + QStringLiteral("_def.dat")).size(), 0);
}

TEST_F(ProgramTest, OneCompanyStartsStraightIntoItsDatabase) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir().mkpath(settings()));
    QFile list(settings() + QStringLiteral("_def.dat"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("1\t試験会社\t" + data.path().toUtf8() + "/\t0\t0\n");
    list.close();
    // An existing database file (without the program's tables): no notice that a new one is made.
    const QString file = data.path() + QStringLiteral("/TALVEX.rsd");
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("program-test"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version=1")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("program-test"));
    ASSERT_GT(QFileInfo(file).size(), 0);

    program_.start();
    ASSERT_TRUE(program_.waitForStarted(10000));
    auto started = [&] {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("program-test"));
        db.setDatabaseName(file);
        bool ok = false;
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("select U_CODE from TBLdefParam")) && q.next();
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("program-test"));
        return ok;
    };
    EXPECT_TRUE(runsUntil(started)) << program_.readAllStandardError().toStdString();

    // The editions the program was built with make their own tables at start-up.
    auto hasEditionTable = [&] {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("program-test"));
        db.setDatabaseName(file);
        const bool has = db.open() && db.tables().contains(QStringLiteral("TBLsryCondition"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("program-test"));
        return has;
    };
    if (TALVEX_PROGRAM_SRY)
        EXPECT_TRUE(runsUntil(hasEditionTable));
    else
        EXPECT_FALSE(hasEditionTable());
}

}  // namespace
