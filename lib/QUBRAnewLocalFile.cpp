#include "lib/QUBRAnewLocalFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

const QString kMaking = QStringLiteral(".making");

QString makingName(const QString& path) {
    static int made = 0;
    return path +
           QStringLiteral(".%1-%2-%3")
               .arg(QCoreApplication::applicationPid())
               .arg(QDateTime::currentMSecsSinceEpoch())
               .arg(++made) +
           kMaking;
}

// An empty database the engine opens: its first page written and synced, no table.
QUBRAresult buildEmpty(const QString& making) {
    const QString statement = QStringLiteral("create table talvex_making(a);drop table talvex_making");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(making).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
    const QString message = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return rc == SQLITE_OK ? QUBRAresult() : QUBRAresult::failure(statement, message);
}

// `making` given the name `path` where no file has it. False with errno where it could
// not be given; EEXIST where one has it.
bool putInPlace(const QByteArray& making, const QByteArray& path) {
    if (::renameat2(AT_FDCWD, making.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the exclusive rename: a link, which never replaces either.
    if (::link(making.constData(), path.constData()) != 0) return false;
    ::unlink(making.constData());
    return true;
}

}  // namespace

QUBRAresult QUBRAnewLocalFile::make(const QString& path, bool* madeHere) {
    if (madeHere) *madeHere = false;
    const QString making = makingName(path);
    const auto removeMaking = [&] {
        for (const QString& suffix : {QString(), QStringLiteral("-journal")}) QFile::remove(making + suffix);
    };
    if (const QUBRAresult built = buildEmpty(making); built.failed()) {
        removeMaking();
        return built;
    }
    const bool placed = putInPlace(QFile::encodeName(making), QFile::encodeName(path));
    const int error = errno;
    removeMaking();
    if (placed) {
        if (madeHere) *madeHere = true;
        return {};
    }
    // Another program made it meanwhile (and may have cleared this one's making file).
    if (QFileInfo(path).isFile()) return {};
    return QUBRAresult::failure(QStringLiteral("rename"), QString::fromLocal8Bit(std::strerror(error)));
}

void QUBRAnewLocalFile::removeLeftovers(const QString& path) {
    const QFileInfo file(path);
    QDir folder = file.absoluteDir();
    const QString pattern = file.fileName() + QStringLiteral(".*") + kMaking;
    for (const QString& name :
         folder.entryList({pattern, pattern + QStringLiteral("-journal")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}
