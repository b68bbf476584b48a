/*
 * A thread of its own locks tables on one connection and, from a second, notes which statements
 * wait and which reads fail, until letGo() is called or the time is up. The constructor returns
 * once the locking has been tried, and the two lists are shared under mutex_.
 */
#include "testsupport/TablesHeld.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include "testsupport/MariaDbServer.h"

namespace {

// Qt allows a connection only in the thread that made it, so both are made inside hold().
QSqlDatabase connection(const QString& name, const QString& database) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(MariaDbServer::instance().port());
    db.setDatabaseName(database);
    db.setUserName(QString::fromUtf8(qgetenv("TALVEX_DB_USER")));
    db.setPassword(QString::fromUtf8(qgetenv("TALVEX_DB_PASSWORD")));
    return db;
}

const QString kHolder = QStringLiteral("tables_held_holder");
const QString kWatcher = QStringLiteral("tables_held_watcher");

}  // namespace

TablesHeld::TablesHeld(const QString& database, const QString& locks, int seconds, const QStringList& reads) {
    thread_ = QThread::create([=, this] {
        hold(database, locks, seconds, reads);
        // Removed only after hold() has returned, when its database and query objects are gone.
        QSqlDatabase::removeDatabase(kWatcher);
        QSqlDatabase::removeDatabase(kHolder);
    });
    thread_->start();
    while (!taken_) QThread::msleep(10);
}

// Without an earlier letGo(), this waits out the time given.
TablesHeld::~TablesHeld() {
    thread_->wait();
    delete thread_;
}

void TablesHeld::letGo() {
    asked_ = true;
    thread_->wait();
}

QStringList TablesHeld::waitsSeen() const {
    QMutexLocker locked(&mutex_);
    return waits_;
}

QStringList TablesHeld::readsRefused() const {
    QMutexLocker locked(&mutex_);
    return refused_;
}

void TablesHeld::hold(const QString& database, const QString& locks, int seconds, const QStringList& reads) {
    QSqlDatabase holder = connection(kHolder, database);
    QSqlQuery q(holder);
    held_ = holder.open() && q.exec(QStringLiteral("SET autocommit=0")) &&
            q.exec(QStringLiteral("LOCK TABLES ") + locks);
    // Set even when the locking failed, or the constructor would wait forever; held_ tells which
    // it was.
    taken_ = true;
    QSqlDatabase watcher = connection(kWatcher, database);
    QSqlQuery w(watcher);
    // A read of a locked table then fails after about a second instead of stalling the loop.
    const bool watching = watcher.open() && w.exec(QStringLiteral("SET SESSION lock_wait_timeout=1"));
    const QDeadlineTimer until(qint64(seconds) * 1000);
    while (held_ && !asked_ && !until.hasExpired()) {
        // Sampled each round, so a wait seen many times is listed once.
        if (watching && w.exec(QStringLiteral("select INFO from information_schema.PROCESSLIST where STATE "
                                              "like 'Waiting for%' and ID<>connection_id()"))) {
            QMutexLocker locked(&mutex_);
            while (w.next())
                if (const QString info = w.value(0).toString(); !info.isEmpty() && !waits_.contains(info))
                    waits_ << info;
        }
        for (const QString& table : reads)
            if (watching && !w.exec(QStringLiteral("select count(*) from ") + table)) {
                QMutexLocker locked(&mutex_);
                if (!refused_.contains(table)) refused_ << table;
            }
        QThread::msleep(20);
    }
    q.exec(QStringLiteral("UNLOCK TABLES"));
    letGo_ = true;
    holder.close();
    watcher.close();
}
