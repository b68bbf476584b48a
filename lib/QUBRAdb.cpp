#include "lib/QUBRAdb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <atomic>

#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverAccount.h"
#include "lib/QUBRAsqlText.h"

DruntimeDefSys QUBRAruntimeDefSys;
QString QUBRAnwIPaddress;
bool QUBRAdbFLGrealSQL = false;
bool QUBRAdbFLGmultiCompany = false;
bool QUBRAdbFLGprocessMultiSQ = false;
MSTqubraZIP* MSTqubraZIPX = nullptr;

namespace {

const QString kMainConnection = QStringLiteral("talvex_main");
const QString kNoDate = QStringLiteral("1900-01-01 00:00:00");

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
};

QMutex paramsMutex;
ConnectionParams params;
// Read on every statement, so kept outside the mutex.
std::atomic<bool> serverInUse{false};
std::atomic<int> openGeneration{0};  // 0: nothing open
std::atomic<double> selectRetrySeconds{10.0};

thread_local bool threadSilenced = false;
thread_local QString threadLastError;

QString serverDriver() {
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QMARIADB")) ? QStringLiteral("QMARIADB")
                                                                       : QStringLiteral("QMYSQL");
}

// Statements every new connection runs first, so each session behaves the same.
bool prepareSession(QSqlDatabase& db, bool server) {
    QSqlQuery q(db);
    if (server) {
        // utf8mb4: kanji outside the BMP must save. NO_BACKSLASH_ESCAPES: a "\" in a value is just a
        // character.
        if (!q.exec(QStringLiteral("SET NAMES 'utf8mb4'"))) return false;
        return q.exec(QStringLiteral("SET SESSION sql_mode='NO_BACKSLASH_ESCAPES,NO_ENGINE_SUBSTITUTION'"));
    }
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return true;
}

QSqlDatabase addConnection(const ConnectionParams& p, const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(p.driver, name);
    if (p.server) {
        db.setHostName(p.host);
        db.setPort(p.port);
        db.setDatabaseName(p.database);
        db.setUserName(p.user);
        db.setPassword(p.password);
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=60"));
    } else {
        db.setDatabaseName(p.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    }
    return db;
}

// A worker thread's own connection, closed when the thread ends.
struct ThreadConnection {
    QString name;
    int generation = -1;
    ~ThreadConnection() { drop(); }
    void drop() {
        if (name.isEmpty()) return;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isValid()) db.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
};
thread_local ThreadConnection threadConnection;

bool isServer() {
    return serverInUse.load(std::memory_order_relaxed);
}

// The calling thread's connection, remembered until the next open or close.
thread_local QSqlDatabase cachedConnection;
thread_local int cachedGeneration = -1;
// Statements without rows reuse one query object per thread and connection:
// setting up a new one costs as much as running a short insert.
thread_local QSqlQuery reused;
thread_local int reusedGeneration = -1;

void reportError(const QString& headline, const QString& statement, const QString& engineMessage,
                 bool server) {
    const QString line = QStringLiteral("---------------");
    QString message;
    message += headline + u'\n';
    message += line + u'\n';
    message += QStringLiteral(
        "ご迷惑をおかけして，大変申し訳ございません。品質改善にご協力いただけると幸いです。\n");
    message += QStringLiteral("以下の内容を開発元までご連絡ください。\n");
    message += line + u'\n';
    message += QStringLiteral("(") + statement + QStringLiteral(";)\n");
    message += (server ? QStringLiteral("(MYSQL:") : QStringLiteral("(REAL:")) + engineMessage +
               QStringLiteral(")\n");
    QUBRAdialog::shared().mainLoop(QStringLiteral("DB エラー"), message, QStringLiteral("はい"), QString(),
                                   QString());
}

QVariant bindable(const QVariant& v, bool server) {
    // Booleans are the texts 'true'/'false' in the local file, as its statements write them.
    if (!server && v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v;
}

QUBRArecordSet readAll(QSqlQuery& q, bool localFile) {
    QUBRArecordSet rs;
    rs.setLocalFile(localFile);
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) names << rec.fieldName(i);
    rs.setColumns(names);
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = q.value(i);
        rs.appendRow(std::move(row));
    }
    return rs;
}

// Prepares a statement for the engine. Returns false when it must not run;
// `refused` tells a refusal (failure) from a skipped lock (success).
bool prepareStatement(const QString& sql, bool forSelect, QString& runText, QString& reportText,
                      bool& refused) {
    refused = false;
    const bool server = isServer();
    const QUBRAsqlText::Scan scan = QUBRAsqlText::scan(sql);
    if (scan.truncateWord) {
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("truncate は互換性の問題で使用禁止"));
        refused = true;
        return false;
    }
    const bool rewrite = server      ? scan.create
                         : forSelect ? scan.boolean
                                     : (scan.nonAscii || scan.lock || scan.autoIncrement || scan.datetime ||
                                        (scan.boolean && scan.writes));
    if (!rewrite) {
        runText = scan.end == sql.size() ? sql : sql.left(scan.end);
        reportText = runText;
        return true;
    }
    QUBRAsqlText st(sql);
    st.stripTerminator();
    if (server) {
        st.rewriteForServer();
    } else if (forSelect) {
        st.rewriteSelectForLocalFile();
    } else if (st.rewriteForLocalFile()) {
        return false;  // table locks are the server's; the local file runs in one transaction instead
    }
    runText = st.toString();
    reportText = runText;
    return true;
}

}  // namespace

// ---- Error silencing ----

bool QUBRAdbFLGnoErrorOccured() {
    return threadSilenced;
}
void QUBRAsetNoErrorOccured(bool silenced) {
    threadSilenced = silenced;
}

QUBRAsilenceErrors::QUBRAsilenceErrors() : saved_(threadSilenced) {
    threadSilenced = true;
}
QUBRAsilenceErrors::~QUBRAsilenceErrors() {
    threadSilenced = saved_;
}

// ---- Connection ----

QString QUBRAserverDatabaseName(int dbNo, bool multiCompany) {
    QString name = QStringLiteral("qubra_talvex");
    if (multiCompany) name += u'_' + QStringLiteral("%1").arg(dbNo, 2, 10, QLatin1Char('0')).right(2);
    return name;
}

QSqlDatabase QUBRAdbConnection() {
    const int generation = openGeneration.load(std::memory_order_acquire);
    if (generation != 0 && generation == cachedGeneration) return cachedConnection;
    ConnectionParams p;
    {
        QMutexLocker lock(&paramsMutex);
        p = params;
    }
    if (!p.open) return QSqlDatabase();
    if (QThread::currentThread() == p.ownerThread) {
        cachedConnection = QSqlDatabase::database(kMainConnection, false);
        cachedGeneration = p.generation;
        return cachedConnection;
    }

    if (threadConnection.generation != p.generation || threadConnection.name.isEmpty()) {
        reused = QSqlQuery();
        reusedGeneration = -1;
        cachedConnection = QSqlDatabase();
        threadConnection.drop();
        threadConnection.name =
            QStringLiteral("talvex_thread_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
        threadConnection.generation = p.generation;
        QSqlDatabase db = addConnection(p, threadConnection.name);
        if (db.open())
            prepareSession(db, p.server);
        else
            threadLastError = db.lastError().text();
    }
    cachedConnection = QSqlDatabase::database(threadConnection.name, false);
    cachedGeneration = p.generation;
    return cachedConnection;
}

bool QUBRAdbIsOpen() {
    QMutexLocker lock(&paramsMutex);
    return params.open;
}

void QUBRA_SYS_DBopen() {
    QUBRAdbFLGprocessMultiSQ = true;
    QUBRA_SYS_DBclose();

    ConnectionParams p;
    p.server = QUBRAruntimeDefSys.FLGuseStyle;
    p.ownerThread = QThread::currentThread();
    {
        QMutexLocker lock(&paramsMutex);
        p.generation = params.generation + 1;
    }

    if (!p.server) {
        p.driver = QStringLiteral("QSQLITE");
        p.file = QUBRAruntimeDefSys.filePathData + QStringLiteral("TALVEX.rsd");
        const bool exists = QFileInfo::exists(p.file);
        if (!exists) QUBRAmsgBox(QStringLiteral("データベースファイルが存在しないため新規に作成します"));
        QSqlDatabase db = addConnection(p, kMainConnection);
        if (!db.open()) {
            QUBRAmsgBox(QStringLiteral("データベースファイルが作成できません。\n　プログラムを終了します。"));
            QUBRAquit(0);
        }
        prepareSession(db, false);
        QUBRAdbFLGrealSQL = true;
    } else {
        const QUBRAserverAccount account = QUBRAserverAccount::load();
        if (QUBRAdbFLGmultiCompany && (QUBRAruntimeDefSys.dbNo < 1 || QUBRAruntimeDefSys.dbNo > 99)) {
            // Only the last two digits reach the name: 123 would open company 23's data.
            QUBRAmsgBox(
                QStringLiteral(
                    "データベース番号 %1 は使用できません（1 から 99 まで）。\n　プログラムを終了します。")
                    .arg(QUBRAruntimeDefSys.dbNo));
            QUBRAquit(0);
        }
        p.driver = serverDriver();
        p.host = QUBRAruntimeDefSys.filePathData;
        p.port = account.port;
        p.database = QUBRAserverDatabaseName(QUBRAruntimeDefSys.dbNo, QUBRAdbFLGmultiCompany);
        p.user = account.user;
        p.password = account.password;
        QSqlDatabase db = addConnection(p, kMainConnection);
        if (!db.open()) {
            QUBRAmsgBox(QStringLiteral(
                "ネットワーク上にデータベースが作成されていません。(データベース自体の作成はデータベース"
                "サーバー上で行なってください)\n　プログラムを終了します。"));
            QUBRAquit(0);
        }
        if (!prepareSession(db, true)) {
            QSqlQuery q(db);
            reportError(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"),
                        QStringLiteral("SET NAMES 'utf8mb4'"), db.lastError().text(), true);
        }
        QUBRAdbFLGrealSQL = false;
    }
    p.open = true;
    {
        QMutexLocker lock(&paramsMutex);
        params = p;
    }
    serverInUse = p.server;
    openGeneration.store(p.generation, std::memory_order_release);

    delete MSTqubraZIPX;
    MSTqubraZIPX = new MSTqubraZIP;
    MSTqubraZIPX->checkTable();
}

void QUBRA_SYS_DBclose() {
    {
        QMutexLocker lock(&paramsMutex);
        if (!params.open) return;
        params.open = false;
    }
    openGeneration.store(0, std::memory_order_release);
    reused = QSqlQuery();
    reusedGeneration = -1;
    cachedConnection = QSqlDatabase();
    cachedGeneration = -1;
    threadConnection.drop();
    {
        QSqlDatabase db = QSqlDatabase::database(kMainConnection, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(kMainConnection);
}

void QUBRA_SYS_DBsqlCommit() {}

// ---- Statements ----

QString QUBRAsq(const QString& value) {
    QString out = value;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

QString QUBRAsq(qint64 value) {
    return u'\'' + QString::number(value) + u'\'';
}

QString QUBRA_SYS_DB_sqlRemake(const QString& sql) {
    if (!QUBRAdbFLGprocessMultiSQ) return sql;
    return sql + u';';
}

// Runs a statement, with its values bound when there are any; on failure notes the engine's message.
static bool runQuery(QSqlQuery& q, const QString& runText, const QVariantList* values, bool server) {
    bool ok;
    if (values) {
        ok = q.prepare(runText);
        if (ok) {
            for (const QVariant& v : *values) q.addBindValue(bindable(v, server));
            ok = q.exec();
        }
    } else {
        ok = q.exec(runText);
    }
    if (ok) return true;
    threadLastError = q.lastError().text();
    if (threadLastError.trimmed().isEmpty()) threadLastError = QStringLiteral("database not open");
    return false;
}

static bool executeImpl(const QString& sql, const QVariantList* values) {
    QString runText, reportText;
    bool refused = false;
    if (!prepareStatement(sql, false, runText, reportText, refused)) return refused;

    const bool server = isServer();
    QSqlDatabase db = QUBRAdbConnection();
    if (reusedGeneration != cachedGeneration) {
        reused = QSqlQuery(db);
        reusedGeneration = cachedGeneration;
    }
    if (runQuery(reused, runText, values, server)) {
        reused.finish();
        return false;
    }
    reused.finish();
    if (!QUBRAdbFLGnoErrorOccured()) {
        QUBRAseam::beep();
        reportError(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), reportText,
                    threadLastError, server);
    }
    return true;
}

bool QUBRA_SYS_DBsqlExecute(const QString& sql) {
    return executeImpl(sql, nullptr);
}

bool QUBRA_SYS_DBsqlExecuteP(const QString& sql, const QVariantList& values) {
    return executeImpl(sql, &values);
}

static QUBRArecordSet selectImpl(const QString& sql, const QVariantList* values) {
    QString runText, reportText;
    bool refused = false;
    if (!prepareStatement(sql, true, runText, reportText, refused)) {
        QUBRArecordSet empty;
        empty.setOk(false);
        return empty;
    }
    const bool server = isServer();
    QElapsedTimer timer;
    timer.start();
    const qint64 deadline = qint64(selectRetrySeconds.load() * 1000);
    for (;;) {
        QSqlQuery q(QUBRAdbConnection());
        q.setForwardOnly(true);
        if (runQuery(q, runText, values, server)) return readAll(q, !server);
        if (timer.elapsed() >= deadline) break;
        // A locked table or a dropped link may clear; wait a moment rather than hammer the engine.
        QThread::msleep(50);
    }
    if (!QUBRAdbFLGnoErrorOccured()) {
        reportError(QStringLiteral("データベースエラーが発生しました。プログラムを終了します。"), reportText,
                    threadLastError, server);
        QUBRA_SYS_DBclose();
        QUBRAquit(0);
    }
    QUBRArecordSet empty;
    empty.setOk(false);
    return empty;
}

QUBRArecordSet QUBRA_SYS_DBsqlSelect(const QString& sql) {
    return selectImpl(sql, nullptr);
}

QUBRArecordSet QUBRA_SYS_DBsqlSelectP(const QString& sql, const QVariantList& values) {
    return selectImpl(sql, &values);
}

qint64 QUBRAlastInsertId() {
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    const bool server = isServer();
    if (q.exec(server ? QStringLiteral("select LAST_INSERT_ID()")
                      : QStringLiteral("select last_insert_rowid()")) &&
        q.next())
        return q.value(0).toLongLong();
    return 0;
}

QString QUBRAlastErrorText() {
    return threadLastError;
}

void QUBRAsetSelectRetrySeconds(double seconds) {
    selectRetrySeconds = seconds;
}

QString QUBRAdecordCR(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("<QUBRARET>"), QStringLiteral("\r"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("<QUBRASQ>"), QStringLiteral("'"), Qt::CaseInsensitive);
    return out;
}

QString QUBRAcnvBooleanToStr(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
bool QUBRAcnvStrToBoolean(const QString& text) {
    return text == QLatin1String("1");
}
QString QUBRAcnvBooleanToNameStr(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// ---- Prepared statements ----

struct QUBRApreparedStatement::Impl {
    QSqlQuery query;
    QString reportText;
    bool server = false;
    bool valid = false;
};

QUBRApreparedStatement::QUBRApreparedStatement(const QString& sql) : d_(new Impl) {
    QString runText;
    bool refused = false;
    d_->server = isServer();
    d_->query = QSqlQuery(QUBRAdbConnection());
    if (prepareStatement(sql, false, runText, d_->reportText, refused))
        d_->valid = d_->query.prepare(runText);
    if (!d_->valid) threadLastError = d_->query.lastError().text();
}

QUBRApreparedStatement::~QUBRApreparedStatement() {
    delete d_;
}

bool QUBRApreparedStatement::valid() const {
    return d_->valid;
}

bool QUBRApreparedStatement::exec(const QVariantList& values) {
    if (d_->valid) {
        for (int i = 0; i < values.size(); ++i) d_->query.bindValue(i, bindable(values[i], d_->server));
        if (d_->query.exec()) return false;
        threadLastError = d_->query.lastError().text();
    }
    if (!QUBRAdbFLGnoErrorOccured()) {
        QUBRAseam::beep();
        reportError(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"),
                    d_->reportText, threadLastError, d_->server);
    }
    return true;
}

qint64 QUBRApreparedStatement::lastInsertId() const {
    return d_->valid ? d_->query.lastInsertId().toLongLong() : 0;
}

// ---- Transactions ----

QUBRAtransaction::QUBRAtransaction(const QStringList& writeLockedTables) {
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    if (isServer()) {
        if (!q.exec(QStringLiteral("SET autocommit=0"))) return;
        if (!writeLockedTables.isEmpty()) {
            QStringList parts;
            for (const QString& t : writeLockedTables) parts << t + QStringLiteral(" WRITE");
            if (!q.exec(QStringLiteral("LOCK TABLES ") + parts.join(u','))) {
                threadLastError = q.lastError().text();
                q.exec(QStringLiteral("SET autocommit=1"));
                return;
            }
            locked_ = true;
        }
    } else if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        threadLastError = q.lastError().text();
        return;
    }
    started_ = true;
}

QUBRAtransaction::~QUBRAtransaction() {
    if (started_ && !finished_) rollback();
}

bool QUBRAtransaction::commit() {
    if (!started_ || finished_) return false;
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    const bool ok = q.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        threadLastError = q.lastError().text();
        rollback();
        return false;
    }
    finished_ = true;
    if (isServer()) {
        if (locked_) q.exec(QStringLiteral("UNLOCK TABLES"));
        q.exec(QStringLiteral("SET autocommit=1"));
    }
    return true;
}

void QUBRAtransaction::rollback() {
    if (!started_ || finished_) return;
    finished_ = true;
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    q.exec(QStringLiteral("ROLLBACK"));
    if (isServer()) {
        if (locked_) q.exec(QStringLiteral("UNLOCK TABLES"));
        q.exec(QStringLiteral("SET autocommit=1"));
    }
}
