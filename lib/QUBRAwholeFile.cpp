#include "lib/QUBRAwholeFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

std::atomic<QUBRAwholeFile::Fault> QUBRAwholeFile::failing_{QUBRAwholeFile::Fault::None};
std::atomic<qint64> QUBRAwholeFile::failingAfter_{0};

namespace {

// What the system said, as the user needs it: a full disk (or quota) is the one worth
// naming apart; the rest is `otherwise`.
QUBRAwholeFile::Fault faultOf(int error, QFileDevice::FileError qtError, QUBRAwholeFile::Fault otherwise) {
    // Qt reports a write that found no space as a resource error.
    if (qtError == QFileDevice::ResourceError || error == ENOSPC) return QUBRAwholeFile::Fault::DiskFull;
#ifdef EDQUOT
    if (error == EDQUOT) return QUBRAwholeFile::Fault::DiskFull;
#endif
    if (error == EACCES || error == EPERM || error == EROFS) return QUBRAwholeFile::Fault::NotWritable;
    return otherwise;
}

}  // namespace

QUBRAwholeFile::QUBRAwholeFile(const QString& path) : path_(path), file_(path) {}

QUBRAwholeFile::~QUBRAwholeFile() {
    cancel();
}

QString QUBRAwholeFile::reason(Fault fault) {
    switch (fault) {
        case Fault::None:
            return {};
        case Fault::Folder:
            return QStringLiteral("同じ名前のフォルダがあります。");
        case Fault::NoFolder:
            return QStringLiteral("保存先のフォルダがありません。");
        case Fault::NotWritable:
            return QStringLiteral("保存先に書き込めません（書き込みが許可されていません）。");
        case Fault::DiskFull:
            return QStringLiteral("ディスクの空き容量が不足しています。");
        case Fault::WriteFailed:
            return QStringLiteral("ファイルの書き込み中にエラーが起きました。");
        case Fault::NotConfirmed:
            return QStringLiteral("書き込んだファイルを確認できませんでした。");
    }
    return {};
}

bool QUBRAwholeFile::failed(Fault fault) {
    if (fault_ == Fault::None) fault_ = fault;
    setErrorString(reason(fault_));
    return false;
}

bool QUBRAwholeFile::create(QFileDevice::Permissions permissions) {
    fault_ = Fault::None;
    written_ = 0;
    const QFileInfo info(path_);
    if (info.isDir()) return failed(Fault::Folder);
    if (!QFileInfo(info.absolutePath()).isDir()) return failed(Fault::NoFolder);
    if (failing_.load() == Fault::NotWritable) return failed(Fault::NotWritable);
    // Unbuffered, so that each write's own result tells whether its bytes reached the file:
    // a buffer flushed on close can fail there unseen by the commit.
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(faultOf(errno, file_.error(), Fault::NotWritable));
    if (permissions.toInt() != 0 && !file_.setPermissions(permissions)) {
        cancel();
        return failed(Fault::NotWritable);
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered) || failed(Fault::WriteFailed);
}

qint64 QUBRAwholeFile::readData(char*, qint64) {
    return -1;
}

qint64 QUBRAwholeFile::writeData(const char* data, qint64 size) {
    if (fault_ != Fault::None) return -1;
    const Fault seam = failing_.load();
    qint64 room = size;
    if (seam == Fault::DiskFull || seam == Fault::WriteFailed)
        room = std::clamp(failingAfter_.load() - written_, qint64(0), size);
    // A write that found too little space writes what fits and says so only on the next call.
    for (qint64 done = 0; done < room;) {
        errno = 0;
        const qint64 n = file_.write(data + done, room - done);
        if (n <= 0) {
            failed(faultOf(errno, file_.error(), Fault::WriteFailed));
            return -1;
        }
        done += n;
        written_ += n;
    }
    if (room < size) {
        failed(seam);
        return -1;
    }
    return size;
}

bool QUBRAwholeFile::commit() {
    if (!isOpen()) return failed(Fault::WriteFailed);
    QIODevice::close();
    if (fault_ == Fault::None &&
        (file_.error() != QFileDevice::NoError || file_.pos() != written_ || file_.size() != written_))
        failed(Fault::WriteFailed);
#ifdef Q_OS_UNIX
    // Some file systems tell of a full disk only when the data goes out.
    if (fault_ == Fault::None && ::fsync(file_.handle()) != 0)
        failed(faultOf(errno, file_.error(), Fault::WriteFailed));
#endif
    if (fault_ != Fault::None) {
        cancel();
        return false;
    }
    if (!file_.commit()) return failed(faultOf(0, file_.error(), Fault::WriteFailed));
    if (QFileInfo(path_).size() != written_) return failed(Fault::NotConfirmed);
    return true;
}

void QUBRAwholeFile::cancel() {
    if (QIODevice::isOpen()) QIODevice::close();
    if (!file_.isOpen()) return;
    file_.cancelWriting();
    // A cancelled commit removes the temporary file and says false.
    static_cast<void>(file_.commit());
}

QUBRAwholeFile::Fault QUBRAwholeFile::writeFile(const QString& path, const QByteArray& bytes) {
    QUBRAwholeFile file(path);
    if (file.create() && file.write(bytes) == bytes.size() && file.commit()) return Fault::None;
    return file.fault();
}

QUBRAwholeFile::Failing::Failing(Fault fault, qint64 afterBytes) {
    failingAfter_.store(afterBytes);
    failing_.store(fault);
}

QUBRAwholeFile::Failing::~Failing() {
    failing_.store(Fault::None);
}
