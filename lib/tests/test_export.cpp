#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QStringList>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAwholeFile.h"
#include "testsupport/DialogScript.h"
#include "testsupport/FileFaults.h"
#include "testsupport/ResultAssertions.h"

namespace {

TEST(ExportWriter, WritesShiftJisWithYenAsBackslashAndASubstitute) {
    const struct {
        const char* text;
        QByteArray bytes;
        int substituted;
    } cases[] = {
        {"ABC", "ABC", 0},        {"①", "\x87\x40", 0},
        {"～", "\x81\x60", 0},    {"－", "\x81\x7C", 0},
        {"¥1,000", "\\1,000", 0}, {"𠮷野家", QByteArray("\x81\xAC") + QByteArray("\x96\xEC\x89\xC6"), 1},
    };
    for (const auto& c : cases) {
        int n = 0;
        EXPECT_EQ(QUBRAexportWriter::encode(QString::fromUtf8(c.text), &n), c.bytes) << c.text;
        EXPECT_EQ(n, c.substituted) << c.text;
    }

    const QString path = QUBRAexportWriter::desktopPath(QStringLiteral("TEST.CSV"));
    QUBRAexportWriter w(path);
    ASSERT_DONE(w.open());
    // The lines after one with a substitute are encoded as before it.
    const QStringList lines = {QStringLiteral("名前\t金額"), QStringLiteral("𠮷田\t¥500"),
                               QStringLiteral("山田①\t¥1,000"), QStringLiteral("𠮷")};
    QByteArray expected;
    for (const QString& l : lines) {
        w.writeLine(l);
        expected += QUBRAexportWriter::encode(l) + "\r\n";
    }
    // The user is told once, with the count, as the file is written.
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    ASSERT_DONE(w.commit());
    EXPECT_EQ(w.substituted(), 2);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("「TEST.CSV」に書けない文字が 2 文字あったため，「〓」に置き換えました。"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(all.contains("\\500\r\n\x8E\x52\x93\x63\x87\x40\t\\1,000\r\n"));
    QFile::remove(path);
}

using Fault = QUBRAwholeFile::Fault;

// Every way a whole file can fail keeps the file that stood there, leaves nothing beside
// it, and says why; the same bytes without a fault are the file.
TEST(WholeFile, AFailureKeepsThePreviousFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OUT.CSV"));
    QByteArray bytes;
    for (int i = 0; bytes.size() < 200000; ++i) bytes += QByteArray::number(i) + "\r\n";
    const struct {
        Fault fault;
        qint64 after;
        const char* reason;
    } cases[] = {
        {Fault::DiskFull, 0, "ディスクの空き容量が不足しています。"},
        {Fault::DiskFull, 40960, "ディスクの空き容量が不足しています。"},
        {Fault::DiskFull, 65536, "ディスクの空き容量が不足しています。"},
        {Fault::WriteFailed, 1000, "ファイルの書き込み中にエラーが起きました。"},
        {Fault::NotWritable, 0, "保存先に書き込めません（書き込みが許可されていません）。"},
    };
    for (const auto& c : cases) {
        PreviousFile previous(path);
        {
            QUBRAwholeFile::Failing failing(c.fault, c.after);
            QUBRAwholeFile file(path);
            if (file.create()) {
                EXPECT_EQ(file.write(bytes), -1);
            }
            EXPECT_FALSE(file.commit());
            EXPECT_EQ(file.fault(), c.fault);
            EXPECT_EQ(file.reason(), QString::fromUtf8(c.reason)) << c.after;
        }
        previous.expectKept();
    }
    {
        PreviousFile previous(path);
        QUBRAwholeFile file(path);
        ASSERT_TRUE(file.create());
        EXPECT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.commit());
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), bytes);
    }

    // No file can be made where a folder of that name stands, or in a folder that is not there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("OUT.CSV")));
    EXPECT_EQ(QUBRAwholeFile::writeFile(path, bytes), Fault::Folder);
    EXPECT_EQ(QUBRAwholeFile::reason(Fault::Folder), QStringLiteral("同じ名前のフォルダがあります。"));
    EXPECT_TRUE(QDir(path).isEmpty());
    EXPECT_EQ(QUBRAwholeFile::writeFile(dir.filePath(QStringLiteral("none/OUT.CSV")), bytes),
              Fault::NoFolder);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none"))));
}

// An export that fails anywhere, even after some of its lines have gone to the disk,
// names the path and the reason and leaves the previous file as it was; one without a
// fault is every line, however long.
TEST(ExportWriter, AFailedExportKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LIST.CSV"));
    QStringList lines;
    QByteArray expected;
    for (int i = 0; expected.size() < 3'000'000; ++i) {
        lines << QStringLiteral("%1\t山田商事①\t¥%2").arg(i).arg(i * 10);
        expected += QUBRAexportWriter::encode(lines.last()) + "\r\n";
    }
    const auto fill = [&](QUBRAexportWriter& w) {
        for (const QString& l : lines) w.writeLine(l);
        return QUBRAresult();
    };
    for (const qint64 after : {qint64(0), qint64(40960), qint64(1'500'000), qint64(2'999'999)}) {
        PreviousFile previous(path);
        QUBRAwholeFile::Failing full(Fault::DiskFull, after);
        const QUBRAresult r =
            QUBRAexportWriter::writeWhole(path, QUBRAexportWriter::Encoding::ShiftJis, fill);
        EXPECT_FAILED(r);
        EXPECT_EQ(r.statement(), path);
        EXPECT_EQ(r.message(), QStringLiteral("ディスクの空き容量が不足しています。")) << after;
        previous.expectKept();
    }
    PreviousFile previous(path);
    ASSERT_DONE(QUBRAexportWriter::writeWhole(path, QUBRAexportWriter::Encoding::ShiftJis, fill));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
}

// On a real small file system that fills up, mounted when the tests may mount one: a
// file that does not fit, even one small enough to sit whole in a write buffer, is
// refused as a full disk and the previous file is kept; one that fits is written whole.
TEST(ExportWriter, AFullFileSystemKeepsThePreviousFile) {
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    const QByteArray where = QFile::encodeName(dir.path());
    if (::geteuid() != 0 || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=32k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    const auto unmount = qScopeGuard([&] { ::umount(where.constData()); });
    const QString path = dir.filePath(QStringLiteral("ZAIKO.DAT"));
    PreviousFile previous(path, QByteArray(20000, 'p'));
    const qint64 room = QStorageInfo(dir.path()).bytesAvailable();
    ASSERT_GT(room, 4096);
    const auto lines = [](qint64 bytes) {
        return [bytes](QUBRAexportWriter& w) {
            for (qint64 n = 0; n < bytes; n += 100) w.writeLine(QString(99, u'x'));
            return QUBRAresult();
        };
    };
    for (const qint64 bytes : {room + 1, qint64(100000)}) {
        const QUBRAresult r =
            QUBRAexportWriter::writeWhole(path, QUBRAexportWriter::Encoding::Utf8, lines(bytes));
        EXPECT_FAILED(r);
        EXPECT_EQ(r.message(), QStringLiteral("ディスクの空き容量が不足しています。")) << bytes;
        previous.expectKept();
    }
    const qint64 fits = room - 4096;
    ASSERT_DONE(QUBRAexportWriter::writeWhole(path, QUBRAexportWriter::Encoding::Utf8, lines(fits)));
    EXPECT_EQ(QFileInfo(path).size(), (fits + 99) / 100 * 100);
#else
    GTEST_SKIP() << "mounts a Linux tmpfs";
#endif
}

}  // namespace
