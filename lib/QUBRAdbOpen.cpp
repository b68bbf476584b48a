#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cmath>
#include <functional>
#include <mutex>
#include <optional>

#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRAlocalStatement.h"
#include "lib/QUBRAnewLocalFile.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverAccount.h"
#include "lib/QUBRAserverRights.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAsessionLease.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwaitSign.h"
#include "lib/QUBRAwindowWait.h"

using namespace QUBRAdbInternal;

// The program's own connection is not used when its set-up failed: the quoting relies on it.
// What is wrong with the local database file, in words the user can act on, by the
// engine's code for the failure; the generic notice where the code says nothing plainer.
static QString localFileFailure(const QString& engineCode, const QString& file) {
    const QString path = QDir::toNativeSeparators(file);
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    bool ok = false;
    const int code = engineCode.toInt(&ok) & 0xFF;  // the primary code of an extended one
    if (ok && (code == 11 || code == 26))           // corrupt, not a database
        return QStringLiteral(
                   "データベースファイル %1 "
                   "は壊れているか，このプログラムのデータベースファイルではないため，"
                   "使うことができません。\nこのファイルを別のフォルダに移してから起動し直し，データ退避のフ"
                   "ァイル"
                   "（BKUP.DAT）からデータ復旧を行ってください。\n　プログラムを終了します。")
            .arg(path);
    if (ok && (code == 8 || code == 14 || code == 3 || code == 23))  // read-only, cannot open, no permission
        return QStringLiteral(
                   "データベースファイル %1 を読み書きできません。\nファイルとフォルダ %2 "
                   "が読み取り専用になって"
                   "いないか，書き込みの権限があるかを確認してください。\n　プログラムを終了します。")
            .arg(path, folder);
    if (ok && code == 13)  // disk full
        return QStringLiteral(
                   "データベースファイル %1 のあるディスクがいっぱいです。空きを作ってから起動し直"
                   "してください。\n　プログラムを終了します。")
            .arg(path);
    return QStringLiteral("データベースエラーが発生しました。プログラムを終了します。");
}

// This workstation's zone (its offset from UTC, "+14:00"), which the server refused to read
// its clock in: what it means for the shop and what it can do, with the engine's own text.
static QString zoneRefused(const QString& offset, const QString& engineMessage) {
    return QStringLiteral(
               "このパソコンのタイムゾーン（UTC%1）は，データベースサーバーが扱えないため，会社を開けません。"
               "\n伝票の日付や時刻はお店の時刻で記録するため，サーバーにもこのパソコンのタイムゾーンで時刻を"
               "読ませていますが，このサーバーが扱えるタイムゾーンの範囲を超えています。\n"
               "このタイムゾーンを扱えるデータベースサーバー（MySQL 8.0.19 以降は UTC+14:00 まで扱えます）を"
               "用意して，サーバー接続の設定をそのサーバーに変えてから起動し直してください。"
               "\n　プログラムを終了します。\n\n%2")
        .arg(offset, engineMessage.trimmed());
}

static void refuseUnlessSetUp(QSqlDatabase& db, const ConnectionParams& p,
                              const std::function<void()>& beforeTheBox = {}) {
    QString code;
    const QUBRAresult setUp = prepareSession(db, p.server, p.extraSession, &code);
    // Lost on the way: the first statement connects again, as after any loss.
    if (setUp.ok() || lostAtSetUp(db, setUp)) return;
    db.close();
    if (beforeTheBox) beforeTheBox();
    // The server reads its clock only in zones it knows: this workstation's is not one of them.
    if (p.server && setUp.statement().startsWith(QLatin1String("SET time_zone"), Qt::CaseInsensitive)) {
        QUBRAmsgBox(zoneRefused(setUp.statement().section(u'\'', 1, 1), setUp.message()));
        QUBRAquit(QUBRAfatalExitCode);
    }
    // The engine's own text follows the plain words, for support.
    reportError(p.server ? QStringLiteral("データベースエラーが発生しました。プログラムを終了します。")
                         : localFileFailure(code, p.file),
                setUp.statement(), setUp.message(), p.server);
    QUBRAquit(QUBRAfatalExitCode);
}

// The wait of a server company's open on the window's thread, told over the window in front
// (at the first start and at a company switch, the main window just shown: drawn with the line
// from its first frame): the connect's wait for the greeting counted down to its bound, then
// each set-up statement's.
class OpenWait {
public:
    OpenWait() {
        const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        on_ = app && QThread::currentThread() == app->thread() && QUBRAfrontWindow();
        connecting();
    }
    // A connect begins: its greeting is waited for as long as the connection allows.
    void connecting() {
        greetingMs_ = qint64(qMax(1.0, std::ceil(QUBRAstatementWatch::greetingSeconds())) * 1000);
        clock_.start();
        connected_ = false;
        step();
    }
    void connected() { connected_ = true; }
    qint64 waitedMs() const { return clock_.elapsed(); }
    qint64 greetingMs() const { return greetingMs_; }
    void step() {
        if (on_) count_.say(connected_ ? QUBRAstatementWatch::boundLeftMs() : greetingMs_ - clock_.elapsed());
    }
    std::function<void()> stepper() {
        return [this] { step(); };
    }
    // The line goes before a box is shown.
    void end() {
        count_.clear();
        on_ = false;
    }

private:
    bool on_ = false;
    bool connected_ = false;
    qint64 greetingMs_ = 0;
    QElapsedTimer clock_;
    QUBRAserverWaitCount count_;
};

bool QUBRAdbIsOpen() {
    QMutexLocker lock(&paramsMutex);
    return params.open;
}

// Whether an anonymous account of the server (an empty user name, which stands for any
// name) lets in a connection from this workstation: a freshly installed server's do, and
// they come before the program's account and refuse it whatever its password. Asked with
// a name no account has (an empty one would be taken for the login name).
static bool anonymousAccountLetsIn(const ConnectionParams& p, OpenWait& wait) {
    const QString name = QStringLiteral("talvex_anonymous_probe");
    bool anonymous = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(p.driver, name);
        probe.setHostName(p.host);
        probe.setPort(p.port);
        probe.setConnectOptions(
            QStringLiteral(
                "MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                .arg(qMax(1, int(std::ceil(QUBRAstatementWatch::greetingSeconds()))))
                .arg(int(QUBRAstatementWatch::answerSeconds())));
        probe.setUserName(QStringLiteral("talvex-no-such-account"));
        wait.connecting();
        if (openWhile(probe, wait.stepper())) {
            QSqlQuery q(probe);
            anonymous = q.exec(QStringLiteral("select current_user()")) && q.next() &&
                        q.value(0).toString().startsWith(u'@');
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return anonymous;
}

// The engine's codes of a connection that reached no server (Connector/C gives 2002 also for
// a TCP port nobody listens on).
static const QStringList& unreachableCodes() {
    static const QStringList codes = {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2005"),
                                      QStringLiteral("2013")};
    return codes;
}

// Given up on after the whole wait for a greeting: the server silent.
static bool noGreeting(const QSqlError& error, const OpenWait& wait) {
    return unreachableCodes().contains(error.nativeErrorCode()) &&
           wait.waitedMs() >= wait.greetingMs() - 1000;
}

// What the user is told when the server refuses the program's connection, told apart by the
// engine's code (Connector/C gives 2002 also for a TCP port nobody listens on), with the
// engine's own text after it. A refused account says where its name and password were
// read from: the user may be looking at the wrong one of the two places; a server not
// reached says which port was tried and where that number came from.
static QString serverOpenFailure(const QSqlError& error, const ConnectionParams& p,
                                 const QUBRAserverAccount& account, OpenWait& wait) {
    const QString code = error.nativeErrorCode();
    QString message;
    if (noGreeting(error, wait)) {
        message =
            QStringLiteral(
                "データベースサーバー %1 のポート %2 に接続できませんでした。サーバーの応答を %3 "
                "秒待ちましたが，"
                "応答がありませんでした。\nサーバーが動いているか，サーバーの混み具合やネットワークを確認して"
                "ください。\n%4\n　プログラムを終了します。")
                .arg(p.host)
                .arg(p.port)
                .arg(wait.greetingMs() / 1000)
                .arg(account.portWhereRead());
    } else if (code == QLatin1String("1045") && anonymousAccountLetsIn(p, wait)) {
        message = QStringLiteral(
                      "データベースサーバーに接続できませんでした。原因は次のどちらかです。\n"
                      "・ユーザー名またはパスワードが正しくない\n"
                      "・サーバーに匿名ユーザー（ユーザー名が空のアカウント）が残っていて，このパソコンからの"
                      "接続は正しいユーザー名とパスワードでも拒否される\n%1\n"
                      "匿名ユーザーは，サーバー上で次の 2 行を実行して削除してください"
                      "（mariadb-secure-installation でも削除できます）。\n"
                      "DROP USER IF EXISTS ''@'localhost';\n"
                      "EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ''''@', QUOTE(@@hostname));\n"
                      "　プログラムを終了します。")
                      .arg(account.whereRead());
    } else if (code == QLatin1String("1045")) {
        message =
            QStringLiteral(
                "データベースサーバーに接続できませんでした。ユーザー名またはパスワードが正しくありません。"
                "\n%1\n（サーバー接続の設定を確認してください）\n　プログラムを終了します。")
                .arg(account.whereRead());
    } else if (unreachableCodes().contains(code)) {
        message =
            QStringLiteral(
                "データベースサーバー %1 のポート %2 に接続できませんでした。"
                "サーバーが動いているか，ホスト名とポート番号が正しいか，ネットワークを確認してください。\n"
                "%3\n　プログラムを終了します。")
                .arg(p.host)
                .arg(p.port)
                .arg(account.portWhereRead());
    } else if (code == QLatin1String("1049")) {
        message =
            QStringLiteral(
                "ネットワーク上にデータベース %1（データベース番号 %2）が作成されていません。\n"
                "データベースサーバー %3 上で作成するか，会社一覧のデータ場所のデータベース番号を確認して"
                "ください。\n　プログラムを終了します。")
                .arg(p.database)
                .arg(QUBRAruntimeDefSys.dbNo)
                .arg(p.host);
    } else {
        // Anything else (an account without rights to this database, too many connections …)
        // is said by the engine's text.
        message = QStringLiteral("データベースサーバーに接続できませんでした。\n　プログラムを終了します。");
    }
    const QString engine = error.databaseText().trimmed().isEmpty() ? error.text() : error.databaseText();
    return message + QStringLiteral("\n\n") + engine.trimmed();
}

static QString localFileNotMade(const QString& path, const QFileInfo& folder, const QString& why) {
    return QStringLiteral(
               "データベースファイルが作成できません。\n%1\nフォルダ %2 があるか，書き込みの"
               "権限があるかを確認してください。\n　プログラムを終了します。\n（%3）")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder.absoluteFilePath()), why);
}

// An empty database file may be a company's data cut short on the way (a copy, a full
// disk): the engine would take it for a new database, so only the user's word makes
// it one. Nothing is touched before the answer.
static bool initialiseEmptyFileAsked(const QString& path) {
    QUBRAseam::beep();
    const int answer = QUBRAdialog::shared().mainLoop(
        QStringLiteral("確認"),
        QStringLiteral(
            "データベースファイル %1 は空です（0 バイト）。\n新しい会社のデータベースとして初期化しますか？")
            .arg(QDir::toNativeSeparators(path)),
        QStringLiteral("中止"), QStringLiteral("初期化する"), QString());
    return answer == 2;
}

// Opens the company; with `awayReturns`, a server that greets no connection within the
// greeting's time is told and false returned, the company not open, instead of the end.
static bool openCompany(bool awayReturns) {
    QUBRAdbFLGprocessMultiSQ = true;
    QUBRA_SYS_DBclose();

    ConnectionParams p;
    p.server = QUBRAruntimeDefSys.FLGuseStyle;
    // The set-up statements of the connection now opened run as this engine's.
    serverInUse = p.server;
    p.ownerThread = QThread::currentThread();
    {
        QMutexLocker lock(&paramsMutex);
        p.generation = params.generation + 1;
        p.extraSession = extraSessionStatements;
    }

    if (!p.server) {
        p.driver = QStringLiteral("QSQLITE");
        // The location is a folder whatever its ending: the file goes inside it.
        p.file = QDir(QUBRAruntimeDefSys.filePathData).filePath(QStringLiteral("TALVEX.rsd"));
        const QFileInfo file(p.file);
        const QFileInfo folder(file.absolutePath());
        // A new file is made whole first, and told once it is there, never before a
        // failure to make it.
        bool creating = false;
        if (!file.exists()) {
            if (const QUBRAresult made = QUBRAnewLocalFile::make(p.file, &creating); made.failed()) {
                QUBRAmsgBox(localFileNotMade(p.file, folder, made.message()));
                QUBRAquit(QUBRAfatalExitCode);
            }
        } else if (!file.isWritable() || !folder.isWritable()) {
            // The engine would open it read-only and fail at the first write, or (the
            // folder) at the first read of a journal it cannot create.
            QUBRAmsgBox(localFileFailure(QStringLiteral("8"), p.file));
            QUBRAquit(QUBRAfatalExitCode);
        } else if (file.isFile() && file.size() == 0 && !initialiseEmptyFileAsked(p.file)) {
            QUBRAquit(QUBRAfatalExitCode);
        }
        QUBRAnewLocalFile::removeLeftovers(p.file);
        QSqlDatabase db = addConnection(p, kMainConnection);
        if (!db.open()) {
            QUBRAmsgBox(localFileNotMade(p.file, folder, db.lastError().text()));
            QUBRAquit(QUBRAfatalExitCode);
        }
        if (creating) QUBRAmsgBox(QStringLiteral("データベースファイルが存在しないため新規に作成します"));
        refuseUnlessSetUp(db, p);
        QUBRAdbFLGrealSQL = true;
    } else {
        const QUBRAserverAccount account = QUBRAserverAccount::load();
        if (QUBRAdbFLGmultiCompany && (QUBRAruntimeDefSys.dbNo < 1 || QUBRAruntimeDefSys.dbNo > 99)) {
            // Only the last two digits reach the name: 123 would open company 23's data. The
            // number is shown as the company list writes it.
            QUBRAmsgBox(
                QStringLiteral(
                    "データベース番号 %1 は使用できません（1 から 99 まで）。\n　プログラムを終了します。")
                    .arg(QUBRAruntimeDefSys.dbNoText.value_or(QString::number(QUBRAruntimeDefSys.dbNo))));
            QUBRAquit(QUBRAfatalExitCode);
        }
        p.driver = serverDriver();
        p.host = QUBRAruntimeDefSys.filePathData;
        p.port = account.port;
        p.database = QUBRAserverDatabaseName(QUBRAruntimeDefSys.dbNo, QUBRAdbFLGmultiCompany);
        p.user = account.user;
        p.password = account.password;
        QSqlDatabase db = addConnection(p, kMainConnection);
        // Nothing done meanwhile acts on the company before it is open, nor on the one it
        // replaces (a click refused, the window system answered).
        const QUBRAwindowWait answering;
        OpenWait wait;
        if (!openWhile(db, wait.stepper())) {
            QString message = serverOpenFailure(db.lastError(), p, account, wait);
            wait.end();
            // The server silent (an outage on the line, a machine not answering): what ends is
            // this open, not the program.
            const bool away = awayReturns && noGreeting(db.lastError(), wait);
            if (away)
                message.replace(
                    QStringLiteral("\n　プログラムを終了します。"),
                    QStringLiteral("\n　サーバーが応答するようになってから，会社を選び直してください。"));
            QUBRAmsgBox(message);
            if (away) {
                // Nothing is open: the connection that found no greeting goes, so the next
                // open adds its own instead of replacing one left behind.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(kMainConnection);
                return false;
            }
            QUBRAquit(QUBRAfatalExitCode);
        }
        QUBRAstatementWatch::serverAnswered();
        wait.connected();
        {
            const QUBRAstatementWatch::Meanwhile counting(wait.stepper());
            refuseUnlessSetUp(db, p, [&wait] { wait.end(); });
        }
        QUBRAdbFLGrealSQL = false;
    }
    p.open = true;
    {
        QMutexLocker lock(&paramsMutex);
        params = p;
    }
    openGeneration.store(p.generation, std::memory_order_release);
    // A set-up lost on the way has left the connection closed: the outage goes on until the
    // first statement has it back, and is logged once.
    if (QSqlDatabase::database(kMainConnection, false).isOpen()) noteConnectionBack();
    if (p.server) {
        QUBRAserverSession::setServer(
            QUBRAserverSession::Server{p.driver, p.host, p.port, p.user, p.password});
        static std::once_flag lookUpSet;
        std::call_once(lookUpSet, [] { QUBRAstatementWatch::setLookUp(QUBRAserverSession::lookUp); });
        // An account without a right the statements need is told now, by name, once: not as
        // the engine's refusal of the first save (or of the tables' creation) that needs it.
        if (const QStringList missing = QUBRAserverRights::missing(); !missing.isEmpty()) {
            const QString account = QUBRAserverRights::currentAccount();
            const QString notice =
                QUBRAserverRights::notice(missing, p.database, account.isEmpty() ? p.user : account);
            QUBRA_SYS_DBclose();
            QUBRAmsgBox(notice);
            QUBRAquit(QUBRAfatalExitCode);
        }
    }

    delete MSTqubraZIPX;
    MSTqubraZIPX = new MSTqubraZIP;
    MSTqubraZIPX->checkTable();
    return true;
}

void QUBRA_SYS_DBopen() {
    (void)openCompany(false);
}

bool QUBRA_SYS_DBopenUnlessServerSilent() {
    return openCompany(true);
}

void QUBRAdbEndThreadConnection() {
    if (threadConnection.name.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(threadConnection.name, false);
        closeBeforeItsQueries(db);
    }
    reused = QSqlQuery();
    reusedGeneration = -1;
    cachedConnection = QSqlDatabase();
    cachedGeneration = -1;
    // (Only a session of the company open now: an id of another server's is not this one's.)
    const bool openNow = threadConnection.generation == openGeneration.load(std::memory_order_acquire);
    threadConnection.drop();
    threadConnection.generation = -1;
    // A close sent while the line is down never reaches the server, which would keep the
    // session for hours: the lease ends it should it still be there.
    if (openNow) QUBRAsessionLease::closed(QUBRAserverSession::ofThisThread().id);
}

void QUBRA_SYS_DBclose() {
    {
        QMutexLocker lock(&paramsMutex);
        if (!params.open) return;
        params.open = false;
    }
    openGeneration.store(0, std::memory_order_release);
    QUBRAserverSession::setServer(std::nullopt);
    {
        QSqlDatabase db = QSqlDatabase::database(kMainConnection, false);
        closeBeforeItsQueries(db);
    }
    reused = QSqlQuery();
    reusedGeneration = -1;
    cachedConnection = QSqlDatabase();
    cachedGeneration = -1;
    threadConnection.drop();
    QSqlDatabase::removeDatabase(kMainConnection);
}
