#pragma once

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "lib/QUBRAkeptSelect.h"
#include "lib/QUBRAlocalStatement.h"
#include "lib/QUBRAresult.h"
#include "lib/QUBRAstatementWatch.h"

class QThread;

// The database connection's own (QUBRAdb.cpp, its open and close in QUBRAdbOpen.cpp, its
// reconnect in QUBRAreconnect.cpp), shared with the parts of the library beside it: the
// transaction guard, the server session and the lock-wait bound. Nothing outside lib/ uses it.
namespace QUBRAdbInternal {

// What every connection of the open company is opened with.
struct ConnectionParams {
    bool open = false;
    bool server = false;
    QString driver;
    QString file;
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    int generation = 0;
    QThread* ownerThread = nullptr;
    QStringList extraSession;
};

// Closes `db` before the queries held on it go: a prepared statement let go of while its
// connection stands is closed on the server, which one cut off cannot reach (the client
// library then says so on the log); closed with its connection, it asks the server nothing.
// The local file's own statements go first: the engine cannot close a file they hold.
inline void closeBeforeItsQueries(QSqlDatabase& db) {
    QUBRAlocalStatement::finalizeOn(db);
    if (db.isValid()) db.close();
}

// A worker thread's own connection, closed when the thread ends.
struct ThreadConnection {
    QString name;
    int generation = -1;
    QUBRAkeptSelect::Kept kept;
    ~ThreadConnection() { drop(); }
    // Closed, what is kept on it let go of after, and gone.
    void drop() {
        if (!name.isEmpty()) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            closeBeforeItsQueries(db);
        }
        kept.forget();
        if (name.isEmpty()) return;
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
};

// The open company's connection state, kept by QUBRAdb.cpp.
extern const QString kMainConnection;
extern QMutex paramsMutex;
extern ConnectionParams params;             // guarded by paramsMutex
extern QStringList extraSessionStatements;  // tests only; guarded by paramsMutex
extern std::atomic<bool> serverInUse;
extern std::atomic<int> openGeneration;  // 0: nothing open
extern std::atomic<double> reconnectSeconds;
extern thread_local QString threadLastError;
extern thread_local QString threadLastCode;
extern thread_local bool threadLastUnsent;
extern thread_local quint64 threadReopens;
// How many lock-wait bounds (QUBRAnoLockWait) are in force on this thread's connection.
extern thread_local int threadLockWaitBounds;
extern thread_local ThreadConnection threadConnection;
extern thread_local QSqlDatabase cachedConnection;
extern thread_local int cachedGeneration;
extern thread_local QSqlQuery reused;
extern thread_local int reusedGeneration;

QString serverDriver();
QUBRAresult prepareSession(QSqlDatabase& db, bool server, const QStringList& extra,
                           QString* engineCode = nullptr);
bool lostAtSetUp(QSqlDatabase& db, const QUBRAresult& setUp);
QString serverConnectOptions(double greetingSeconds = QUBRAstatementWatch::greetingSeconds());
QSqlDatabase addConnection(const ConnectionParams& p, const QString& name);
void noteOutage(const QString& why);
void noteConnectionBack();
void reportError(const QString& headline, const QString& statement, const QString& engineMessage,
                 bool server);
// Opens `db`, on the window's thread from a thread of its own while `meanwhile` runs a few
// times a second (QUBRAreconnect.cpp).
// `greetingSeconds`: how long the connect may wait for the server's greeting, as its options say.
bool openWhile(QSqlDatabase& db, const std::function<void()>& meanwhile,
               double greetingSeconds = QUBRAstatementWatch::greetingSeconds());
// The connection back (true), or, on a worker, not (false); on the window's thread the
// user's 終了 ends the program.
bool regainOrEnd();

// The company open is on the server.
bool server();
// The calling thread opened the company (the window's thread).
bool onOwnerThread();
// Runs `statement` on `q`'s connection as the library runs every statement: watched on the
// server, and false, with the engine's message and code noted on this thread, when it failed
// or its answer did not come whole.
bool exec(QSqlQuery& q, const QString& statement);
// This thread's last failure: the engine's message and code ("2013" …).
QString& lastError();
QString& lastCode();
// This thread's last failure on the server was a lock waited for past the session's bound.
bool lockWaitGivenUp();
// Why this thread's connection was refused (its session set-up failed); empty when usable.
const QString& sessionError();
// The engine's code of a failure says the server's connection is lost.
bool lostCode(const QString& code);
// The last failure on this thread lost the server's connection (noted as an outage).
bool connectionLost();
// Opens this thread's connection again with its session set-up, within the reconnect wait.
bool reopenThisThread();
// The connection back, asking the user on the window's thread while it stays away.
bool regainConnection();
// The window's thread asks the user about the outage now (the 接続エラー box waits): what runs
// meanwhile in the box's wait is that outage still.
bool askingAboutOutage();
// The user chose to end the program while the server stays away.
[[noreturn]] void connectionGoneForGood();
// The window's thread is ending its work for a close taken meanwhile (QUBRAwindowWait::
// closeAfterWaits): a connection lost now is not asked about, and ends nothing: the close goes on.
bool endingForAClose();
// A lost connection, told as one (`unknown`: the server may still have done it).
void tellConnectionLost(bool back, bool unknown);
// A statement that was not run, reported as a fault with the engine's message.
void reportNotRun(const QString& statement, const QString& engineMessage, bool server);

}  // namespace QUBRAdbInternal
