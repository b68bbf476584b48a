#include "lib/QUBRAserverAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "lib/QUBRAseam.h"

namespace {

// Group or others may read or write it: the password in it is no secret any more.
bool openToOthers(mode_t mode) {
    return (mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0;
}

void readSettings(QFile& file, QUBRAserverAccount& account) {
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("user")) {
            account.user = value;
            account.userFrom = QUBRAserverAccount::From::File;
        } else if (key == QLatin1String("password")) {
            account.password = value;
            account.passwordFrom = QUBRAserverAccount::From::File;
        } else if (key == QLatin1String("port")) {
            account.port = value.toInt();
            account.portFrom = QUBRAserverAccount::From::File;
        }
    }
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

QString QUBRAserverAccount::settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/talvex/server.conf");
}

QUBRAserverAccount QUBRAserverAccount::load() {
    QUBRAserverAccount account;
    const QString path = settingsFilePath();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // The mode is taken from the opened file itself, so the file judged is the file read.
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
        } else if (openToOthers(st.st_mode)) {
            // Refused unread: fixing the mode now would not take back what others may have read.
            ::close(fd);
            account.fileRefused = true;
            const QString shown = QDir::toNativeSeparators(path);
            QUBRAmsgBox(QStringLiteral("サーバー接続の設定ファイル %1 は所有者以外にもアクセス権があるため，"
                                       "使用できません。\nchmod 600 %1 で所有者だけが読み書きできるように"
                                       "してください。")
                            .arg(shown));
        } else {
            QFile file;
            if (file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle))
                readSettings(file, account);
            else
                ::close(fd);
        }
    }
    if (qEnvironmentVariableIsSet("TALVEX_DB_USER")) {
        account.user = qEnvironmentVariable("TALVEX_DB_USER");
        account.userFrom = From::Environment;
    }
    if (qEnvironmentVariableIsSet("TALVEX_DB_PASSWORD")) {
        account.password = qEnvironmentVariable("TALVEX_DB_PASSWORD");
        account.passwordFrom = From::Environment;
    }
    if (qEnvironmentVariableIsSet("TALVEX_DB_PORT")) {
        account.port = qEnvironmentVariableIntValue("TALVEX_DB_PORT");
        account.portFrom = From::Environment;
    }
    if (account.port <= 0) {
        account.port = 3306;
        account.portFrom = From::Default;
    }
    return account;
}

namespace {

// One line of where a value was read from: `item` read from the file or the environment
// `variable`, or `none` with where it was looked for.
QString fromLine(QUBRAserverAccount::From from, bool fileRefused, const QString& item,
                 const QString& variable, const QString& none) {
    const QString file = QDir::toNativeSeparators(QUBRAserverAccount::settingsFilePath());
    if (from == QUBRAserverAccount::From::File)
        return item + QStringLiteral("は設定ファイル %1 から読み込みました。").arg(file);
    if (from == QUBRAserverAccount::From::Environment)
        return item + QStringLiteral("は環境変数 %1 から読み込みました。").arg(variable);
    const QString looked =
        fileRefused ? QStringLiteral("設定ファイル %1 は使用できず，環境変数 %2 にも指定がありません")
                    : QStringLiteral("設定ファイル %1 にも環境変数 %2 にも指定がありません");
    return none + u'（' + looked.arg(file, variable) + QStringLiteral("）。");
}

}  // namespace

QString QUBRAserverAccount::whereRead() const {
    return fromLine(userFrom, fileRefused, QStringLiteral("ユーザー名 %1 ").arg(user),
                    QStringLiteral("TALVEX_DB_USER"),
                    QStringLiteral("ユーザー名は既定の %1 です").arg(user)) +
           u'\n' +
           fromLine(passwordFrom, fileRefused, QStringLiteral("パスワード"),
                    QStringLiteral("TALVEX_DB_PASSWORD"), QStringLiteral("パスワードは指定されていません"));
}

QString QUBRAserverAccount::portWhereRead() const {
    return fromLine(portFrom, fileRefused, QStringLiteral("ポート番号 %1 ").arg(port),
                    QStringLiteral("TALVEX_DB_PORT"), QStringLiteral("ポート番号は既定の %1 です").arg(port));
}

bool QUBRAserverAccount::save() const {
    const QString path = settingsFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // The text goes into a new file in the same folder that mkostemp creates owner-only
    // (O_CREAT|O_EXCL, mode 0600), and then takes the old file's place in one rename: no
    // moment shows the password in a file others may open, nor a half-written file.
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const QByteArray text = (QStringLiteral("user=") + user + QStringLiteral("\npassword=") + password +
                             QStringLiteral("\nport=") + QString::number(port) + u'\n')
                                .toUtf8();
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) ::unlink(temporary.constData());
    return ok;
}
