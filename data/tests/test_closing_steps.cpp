// The start beside another workstation that holds rows or tables in an unfinished unit (a
// pass or a save, or a machine that died in one): the start waits on none of them where it
// has nothing to do there, and what it cannot do is told, the start going on.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/MSTschemaSetUp.h"
#include "data/tests/DataTest.h"
#include "testsupport/MariaDbServer.h"

namespace {

// Another workstation on the same company with a unit it has not ended (the customers a pass
// has claimed, the tables a save has locked); let go of when it goes.
class HoldingWorkstation {
public:
    HoldingWorkstation(bool server, const QString& localFile) {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(server ? QStringLiteral("QMARIADB") : QStringLiteral("QSQLITE"), kName);
        if (server) {
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(MariaDbServer::instance().port());
            db.setDatabaseName(QStringLiteral("qubra_talvex_01"));
            db.setUserName(QString::fromUtf8(qgetenv("TALVEX_DB_USER")));
            db.setPassword(QString::fromUtf8(qgetenv("TALVEX_DB_PASSWORD")));
        } else {
            db.setDatabaseName(localFile);
        }
        server_ = server;
    }
    ~HoldingWorkstation() {
        {
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            if (db.isOpen()) QSqlQuery(db).exec(QStringLiteral("rollback"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
    HoldingWorkstation(const HoldingWorkstation&) = delete;
    HoldingWorkstation& operator=(const HoldingWorkstation&) = delete;

    // Runs `statements` in a unit it does not end: empty, or what went wrong.
    QString run(const QStringList& statements) {
        QSqlDatabase db = QSqlDatabase::database(kName, false);
        if (!db.isOpen() && !db.open()) return db.lastError().text();
        QSqlQuery q(db);
        for (const QString& sql : statements)
            if (!q.exec(sql)) return sql + u' ' + q.lastError().text();
        return {};
    }
    // Claims `codes` and keeps them: empty, or what went wrong.
    QString hold(const QString& codes) {
        QSqlDatabase db = QSqlDatabase::database(kName, false);
        if (!db.open()) return db.lastError().text();
        QSqlQuery q(db);
        const QString stamp = server_ ? QStringLiteral("now()") : QStringLiteral("datetime('now')");
        for (const QString& sql :
             {server_ ? QStringLiteral("begin") : QStringLiteral("begin immediate"),
              QStringLiteral("update TBLcust set X_updateDateStart=%1 where U_CODE in (%2)")
                  .arg(stamp, codes)})
            if (!q.exec(sql)) return sql + u' ' + q.lastError().text();
        return {};
    }
    // Its unit is still open, its claims as it wrote them: empty, or what the server said.
    QString stillHolding(int claimed) {
        QSqlQuery q(QSqlDatabase::database(kName, false));
        if (!q.exec(QStringLiteral(
                "select count(*) from TBLcust where X_updateDateStart>'1900-01-01 00:00:00'")) ||
            !q.next())
            return q.lastError().text();
        return q.value(0).toInt() == claimed ? QString()
                                             : QStringLiteral("claims: %1").arg(q.value(0).toInt());
    }
    void letGo() { QSqlQuery(QSqlDatabase::database(kName, false)).exec(QStringLiteral("rollback")); }

private:
    static inline const QString kName = QStringLiteral("holding_workstation");
    bool server_ = false;
};

class ClosingStepsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        const MSTschemaSetUp::Result made = MSTschemaSetUp::startUp();
        ASSERT_TRUE(made.ok) << made.message().toStdString();
    }
    // Customers 1 to 4; those in `emptyStamps` without a claim stamp, as a restore leaves them.
    void customers(const QList<int>& emptyStamps) {
        for (int code = 1; code <= 4; ++code)
            exec(QStringLiteral("insert into TBLcust (U_CODE,name,X_updateDateStart) values (%1,'c%1',%2)")
                     .arg(code)
                     .arg(emptyStamps.contains(code) ? QStringLiteral("null")
                                                     : QStringLiteral("'1900-01-01 00:00:00'")));
    }
    static int emptyStamps() {
        return int(QUBRA_SYS_DBsqlSelect(
                       QStringLiteral("select count(*) from TBLcust where X_updateDateStart is null"))
                       .IdxField(1)
                       .IntegerValue());
    }
    // The server's count of statements that have waited for a row another session held.
    static qint64 rowLockWaits() {
        return MariaDbServer::instance()
            .adminValue(QStringLiteral("select VARIABLE_VALUE from information_schema.GLOBAL_STATUS where "
                                       "VARIABLE_NAME='INNODB_ROW_LOCK_WAITS'"))
            .toLongLong();
    }
    QString localFile() const {
        return server() ? QString() : dataDir_->path() + QStringLiteral("/TALVEX.rsd");
    }
};

TEST_P(ClosingStepsTest, AStartWaitsOnNoCustomerAnotherWorkstationHoldsWhereItHasNothingToDo) {
    const struct {
        const char* what;
        QList<int> empty;  // customers without a claim stamp
        const char* held;  // the customers the other workstation holds
        bool told;         // the repair could not be done, and the user is told
    } cases[] = {
        {"every stamp set", {}, "1,2,3,4", false},
        // The update reads every row under its lock.
        {"an empty stamp on a customer no one holds", {4}, "1,2,3", true},
        {"an empty stamp on a held customer", {2, 4}, "1,2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("delete from TBLcust"));
        customers(c.empty);
        const int claimed = int(QString::fromLatin1(c.held).split(u',').size());
        MSTschemaSetUp::Result started;
        {
            HoldingWorkstation other(server(), localFile());
            ASSERT_EQ(other.hold(QString::fromLatin1(c.held)), QString());
            const qint64 waitsBefore = server() ? rowLockWaits() : 0;
            // The local file's start takes the file's one write lock first, so there the
            // closing repair alone is tried beside the held unit.
            if (server())
                started = MSTschemaSetUp::startUp();
            else
                started.notice = MSTschemaSetUp::closingSteps();
            ASSERT_TRUE(started.ok) << started.message().toStdString();
            if (server() && !c.told) {
                EXPECT_EQ(rowLockWaits(), waitsBefore) << "waited on a held row";
            }
            EXPECT_EQ(other.stillHolding(claimed), QString()) << "the other workstation's unit is untouched";
            other.letGo();
        }
        EXPECT_EQ(!started.notice.isEmpty(), c.told) << started.notice.toStdString();
        EXPECT_EQ(emptyStamps(), c.told ? int(c.empty.size()) : 0);
        EXPECT_TRUE(dialogs_->shown().isEmpty()) << "nothing told on the way";
        // Once it has let go, the next start does what was left.
        const MSTschemaSetUp::Result next = MSTschemaSetUp::startUp();
        ASSERT_TRUE(next.ok) << next.message().toStdString();
        EXPECT_EQ(next.notice, QString());
        EXPECT_EQ(emptyStamps(), 0);
    }
}

// A machine that died in a save leaves the tables it locked locked for as long as the server
// keeps its session. The start reads the default rows without a lock, and a table it cannot
// read at once it leaves, and says so. The start is never ended by it, and the next start
// checks that table and fills the rows it really lacks.
TEST_P(ClosingStepsTest, AStartGoesOnPastTheTablesAnotherWorkstationLeftLocked) {
    if (!server()) GTEST_SKIP() << "the local file has no table locks of its own";
    // Bounded here, so that a start that waits fails instead of waiting a day.
    MariaDbServer& db = MariaDbServer::instance();
    ASSERT_TRUE(db.adminExec(QStringLiteral("SET GLOBAL lock_wait_timeout=30")));
    const auto restore =
        qScopeGuard([&db] { db.adminExec(QStringLiteral("SET GLOBAL lock_wait_timeout=86400")); });
    const struct {
        const char* what;
        const char* locks;
        const char* emptied;  // a table whose default rows are all gone, or none
        const char* told;     // the table the start says it could not check, or none
    } cases[] = {
        // The staff are readable under a save's read lock: nothing to tell.
        {"a slip save", "TBLhead WRITE, TBLmeisai WRITE, TBLstaff READ", nullptr, nullptr},
        {"a unit save", "TBLunit WRITE, TBLqubraZIP WRITE", "TBLunit", "TBLunit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.emptied) exec(QStringLiteral("delete from ") + QLatin1String(c.emptied));
        reopen();
        MSTschemaSetUp::Result started;
        {
            HoldingWorkstation other(server(), localFile());
            ASSERT_EQ(other.run({QStringLiteral("SET autocommit=0"),
                                 QStringLiteral("LOCK TABLES ") + QLatin1String(c.locks)}),
                      QString());
            started = MSTschemaSetUp::startUp();
            ASSERT_TRUE(started.ok) << started.message().toStdString();
            EXPECT_EQ(other.run({QStringLiteral("select count(*) from ") +
                                 QString::fromLatin1(c.locks).section(u' ', 0, 0)}),
                      QString())
                << "its lock is kept";
        }
        if (c.told) {
            EXPECT_TRUE(started.notice.contains(QLatin1String(c.told))) << started.notice.toStdString();
        } else {
            EXPECT_EQ(started.notice, QString());
        }
        EXPECT_TRUE(dialogs_->shown().isEmpty()) << "nothing told on the way";
        const MSTschemaSetUp::Result next = MSTschemaSetUp::startUp();
        ASSERT_TRUE(next.ok) << next.message().toStdString();
        EXPECT_EQ(next.notice, QString());
        if (c.emptied) {
            EXPECT_GT(
                QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + QLatin1String(c.emptied))
                    .IdxField(1)
                    .IntegerValue(),
                0)
                << "its default rows once it is free";
        }
    }
}

TALVEX_BOTH_ENGINES(ClosingStepsTest);

}  // namespace
