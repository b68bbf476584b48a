// The server account file: written owner-only from its creation, refused unread
// when group or others may open it, and the environment over it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverAccount.h"
#include "testsupport/DialogScript.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/QuitAssertions.h"

namespace {

// The process's file-creation mask for one scope.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The names created in a folder and the names whose mode, owner or links changed there,
// as the kernel reports them while the watch lasts.
class FolderWatch {
public:
    explicit FolderWatch(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_ATTRIB), 0);
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    QStringList created, changed;

    void read() {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = e->len ? QFile::decodeName(e->name) : QString();
                if (e->mask & IN_CREATE) created << name;
                if (e->mask & IN_ATTRIB) changed << name;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
};

QUBRAserverAccount account(const QString& user, const QString& password, int port) {
    QUBRAserverAccount a;
    a.user = user;
    a.password = password;
    a.port = port;
    return a;
}

const QString kRefused = QStringLiteral(
    "サーバー接続の設定ファイル %1 は所有者以外にもアクセス権があるため，使用できません。\n"
    "chmod 600 %1 で所有者だけが読み書きできるようにしてください。");

class ServerAccount : public ::testing::Test {
protected:
    void SetUp() override {
        // The account of the tests' own server, named in the environment once that has started,
        // is not the one read here; the tests after these find it there again.
        noServerAccount_.reset(new EnvScope({{"TALVEX_DB_USER", std::nullopt},
                                             {"TALVEX_DB_PASSWORD", std::nullopt},
                                             {"TALVEX_DB_PORT", std::nullopt}}));
        path_ = QUBRAserverAccount::settingsFilePath();
        QFile::remove(path_);
    }
    void TearDown() override {
        QFile::remove(path_);
        noServerAccount_.reset();
        if (MariaDbServer::started()) MariaDbServer::instance().nameAccountInEnvironment();
    }
    std::unique_ptr<EnvScope> noServerAccount_;
    QString path_;
};

// Even with a mask that withholds nothing, the file is owner read/write from the moment
// it exists: nothing in its folder ever has its mode changed, so every file the save
// creates there keeps the mode it was created with, and the one left is 0600. A rewrite
// puts a new owner-only file in the place of one that others could read.
TEST_F(ServerAccount, FileIsOwnerOnlyFromItsCreation) {
    UmaskScope open(0);
    const QString folder = QFileInfo(path_).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const auto save = [&](const QUBRAserverAccount& a) {
        FolderWatch watch(folder);
        ASSERT_TRUE(a.save());
        watch.read();
        EXPECT_FALSE(watch.created.isEmpty());
        EXPECT_EQ(watch.changed, QStringList());
        EXPECT_EQ(modeOf(path_), mode_t(0600));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  before + QStringList{QStringLiteral("server.conf")});
    };
    save(account(QStringLiteral("shop"), QStringLiteral("s3cret"), 3307));
    const QUBRAserverAccount read = QUBRAserverAccount::load();
    EXPECT_EQ(read.user, QStringLiteral("shop"));
    EXPECT_EQ(read.password, QStringLiteral("s3cret"));
    EXPECT_EQ(read.port, 3307);

    setMode(path_, 0644);
    const ino_t old = inodeOf(path_);
    save(account(QStringLiteral("shop"), QStringLiteral("n3w"), 3308));
    EXPECT_NE(inodeOf(path_), old);
    EXPECT_EQ(QUBRAserverAccount::load().password, QStringLiteral("n3w"));
}

// A file that group or others may read or write is refused before it is read: the user
// is told which file and what to do, none of its values is used, and its mode is left
// as the user set it. Owner-only files are read.
TEST_F(ServerAccount, FileOpenToGroupOrOthersIsRefusedUnread) {
    ASSERT_TRUE(account(QStringLiteral("shop"), QStringLiteral("s3cret"), 3307).save());
    const struct {
        mode_t mode;
        bool read;
    } cases[] = {{0600, true},  {0400, true},  {0644, false}, {0640, false}, {0604, false},
                 {0620, false}, {0602, false}, {0660, false}, {0666, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.mode);
        setMode(path_, c.mode);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const QUBRAserverAccount a = QUBRAserverAccount::load();
        if (c.read) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(a.user, QStringLiteral("shop"));
            EXPECT_EQ(a.password, QStringLiteral("s3cret"));
            EXPECT_EQ(a.port, 3307);
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].text, kRefused.arg(path_));
            EXPECT_EQ(a.user, QStringLiteral("qubra"));
            EXPECT_EQ(a.password, QString());
            EXPECT_EQ(a.port, 3306);
        }
        EXPECT_EQ(modeOf(path_), c.mode);
    }
}

// The environment's values stand over the file's, and over a refused file's defaults.
TEST_F(ServerAccount, EnvironmentOverTheFile) {
    ASSERT_TRUE(account(QStringLiteral("shop"), QStringLiteral("s3cret"), 3307).save());
    {
        EnvScope env({{"TALVEX_DB_PORT", QByteArray("4406")}});
        const QUBRAserverAccount a = QUBRAserverAccount::load();
        EXPECT_EQ(a.password, QStringLiteral("s3cret"));
        EXPECT_EQ(a.port, 4406);
    }
    setMode(path_, 0644);
    {
        EnvScope env({{"TALVEX_DB_USER", QByteArray("envuser")},
                      {"TALVEX_DB_PASSWORD", QByteArray("envpass")},
                      {"TALVEX_DB_PORT", QByteArray("4407")}});
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const QUBRAserverAccount a = QUBRAserverAccount::load();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("chmod 600")));
        EXPECT_EQ(a.user, QStringLiteral("envuser"));
        EXPECT_EQ(a.password, QStringLiteral("envpass"));
        EXPECT_EQ(a.port, 4407);
    }
    QFile::remove(path_);
    const QUBRAserverAccount none = QUBRAserverAccount::load();
    EXPECT_EQ(none.user, QStringLiteral("qubra"));
    EXPECT_EQ(none.password, QString());
    EXPECT_EQ(none.port, 3306);
}

// A refused account's notice says where its name and password were read from, and a
// server not reached where its port was: the file, the environment over it, or neither
// (the built-in name and port, no password), a refused file named as such.
TEST_F(ServerAccount, TheNoticeSaysWhereTheAccountWasRead) {
    const QString file = QDir::toNativeSeparators(path_);
    const QString inFile = QStringLiteral("は設定ファイル ") + file + QStringLiteral(" から読み込みました。");
    const struct {
        const char* what;
        bool saved;
        mode_t mode;
        std::optional<QByteArray> user, password, port;
        QString lines;
        QString portLine;
    } cases[] = {
        {"file", true, 0600, std::nullopt, std::nullopt, std::nullopt,
         QStringLiteral("ユーザー名 shop ") + inFile + QStringLiteral("\nパスワード") + inFile,
         QStringLiteral("ポート番号 3307 ") + inFile},
        {"user and port from the environment", true, 0600, QByteArray("envuser"), std::nullopt,
         QByteArray("3310"),
         QStringLiteral("ユーザー名 envuser は環境変数 TALVEX_DB_USER から読み込みました。\nパスワード") +
             inFile,
         QStringLiteral("ポート番号 3310 は環境変数 TALVEX_DB_PORT から読み込みました。")},
        {"nowhere", false, 0600, std::nullopt, std::nullopt, std::nullopt,
         QStringLiteral(
             "ユーザー名は既定の qubra です（設定ファイル %1 にも環境変数 TALVEX_DB_USER にも指定が"
             "ありません）。\nパスワードは指定されていません（設定ファイル %1 にも環境変数 "
             "TALVEX_DB_PASSWORD にも指定がありません）。")
             .arg(file),
         QStringLiteral("ポート番号は既定の 3306 です（設定ファイル %1 にも環境変数 TALVEX_DB_PORT にも指定が"
                        "ありません）。")
             .arg(file)},
        {"refused file", true, 0644, std::nullopt, QByteArray("envpass"), std::nullopt,
         QStringLiteral(
             "ユーザー名は既定の qubra です（設定ファイル %1 は使用できず，環境変数 TALVEX_DB_USER "
             "にも指定がありません）。\nパスワードは環境変数 TALVEX_DB_PASSWORD から読み込みました。")
             .arg(file),
         QStringLiteral("ポート番号は既定の 3306 です（設定ファイル %1 は使用できず，環境変数 TALVEX_DB_PORT "
                        "にも指定がありません）。")
             .arg(file)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path_);
        if (c.saved) {
            ASSERT_TRUE(account(QStringLiteral("shop"), QStringLiteral("s3cret"), 3307).save());
            setMode(path_, c.mode);
        }
        EnvScope env(
            {{"TALVEX_DB_USER", c.user}, {"TALVEX_DB_PASSWORD", c.password}, {"TALVEX_DB_PORT", c.port}});
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const QUBRAserverAccount account = QUBRAserverAccount::load();
        EXPECT_EQ(account.whereRead(), c.lines);
        EXPECT_EQ(account.portWhereRead(), c.portLine);
    }
}

// At connection open a refused file's password is not used: the file that opens the
// company while owner-only no longer does once others may read it.
TEST_F(ServerAccount, ConnectionDoesNotUseARefusedFilesPassword) {
    MariaDbServer& server = MariaDbServer::instance();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    ASSERT_TRUE(server.recreateDatabase(QStringLiteral("qubra_talvex_01"))) << server.error().toStdString();
    server.nameAccountInEnvironment();
    ASSERT_TRUE(account(qEnvironmentVariable("TALVEX_DB_USER"), qEnvironmentVariable("TALVEX_DB_PASSWORD"),
                        server.port())
                    .save());
    // User and password come from the file alone; the port stays right either way.
    EnvScope env({{"TALVEX_DB_USER", std::nullopt},
                  {"TALVEX_DB_PASSWORD", std::nullopt},
                  {"TALVEX_DB_PORT", QByteArray::number(server.port())}});
    QUBRA_SYS_DBclose();
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.FLGuseStyle = true;
    QUBRAruntimeDefSys.filePathData = QStringLiteral("127.0.0.1");
    QUBRAruntimeDefSys.dbNo = 1;
    QUBRAdbFLGmultiCompany = true;
    {
        DialogScript dialogs;
        QUBRA_SYS_DBopen();
        EXPECT_TRUE(QUBRAdbIsOpen());
        QUBRA_SYS_DBclose();
    }
    setMode(path_, 0644);
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_QUITS_FATALLY(QUBRA_SYS_DBopen());
        EXPECT_TRUE(dialogs.wasShown(kRefused.arg(path_)));
        // Without the file's password the server refuses the account, and the notice says
        // the file was not used.
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("ユーザー名またはパスワードが正しくありません")));
        EXPECT_TRUE(
            dialogs.wasShown(QStringLiteral("パスワードは指定されていません（設定ファイル %1 は使用できず")
                                 .arg(QDir::toNativeSeparators(path_))));
        EXPECT_FALSE(QUBRAdbIsOpen());
    }
    QUBRA_SYS_DBclose();
}

}  // namespace
