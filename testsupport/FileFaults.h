#pragma once

// Helpers for writes that are meant to fail: the files that stood before, the one notice
// the user gets, and the two on a disk that fills up.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

#include "lib/QUBRAseam.h"
#include "lib/QUBRAwholeFile.h"
#include "lib/Wgage.h"
#include "testsupport/DialogScript.h"

// The files that stood in one folder before a write that is meant to fail: written when
// made, and expectKept() checks that each is byte for byte as it was and that nothing else
// (a temporary or cut file) has been left beside them.
class PreviousFile {
public:
    explicit PreviousFile(const QString& path, const QByteArray& bytes = QByteArray("previous\r\n", 10))
        : PreviousFile(QStringList{path}, bytes) {}
    PreviousFile(const QStringList& paths, const QByteArray& bytes) : paths_(paths), bytes_(bytes) {
        for (const QString& path : paths) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            EXPECT_EQ(f.write(bytes), bytes.size());
        }
        before_ = entries();
    }
    ~PreviousFile() {
        for (const QString& path : paths_) QFile::remove(path);
    }
    PreviousFile(const PreviousFile&) = delete;
    PreviousFile& operator=(const PreviousFile&) = delete;

    void expectKept() const {
        for (const QString& path : paths_) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_EQ(f.readAll(), bytes_) << path.toStdString();
        }
        EXPECT_EQ(entries(), before_);
    }

private:
    QStringList entries() const {
        return QFileInfo(paths_.front())
            .absoluteDir()
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QStringList paths_;
    QByteArray bytes_;
    QStringList before_;
};

// Runs `act` and checks that it told the user exactly once, with one beep and the one
// notice `text`, while no progress window stood open.
inline void expectToldOnce(const QString& text, const std::function<void()>& act) {
    DialogScript dialogs;
    bool progressOpen = false;
    dialogs.acknowledgeNotices().whenShown(
        [&](const QUBRAdialogRequest&) { progressOpen |= Wgage::isOpen(); });
    const int beeps = QUBRAseam::beepCount();
    act();
    ASSERT_EQ(dialogs.shown().size(), 1) << text.toStdString();
    EXPECT_EQ(dialogs.shown().front().text.toStdString(), text.toStdString());
    EXPECT_FALSE(progressOpen);
    EXPECT_FALSE(Wgage::isOpen());
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
}

// Runs `act` on a disk that fills up after each of `afters` bytes: each time the user is
// told `text` once, and the file that stood at `path` stays as it was, alone.
inline void expectFullDiskTold(const QString& path, const QString& text, std::initializer_list<qint64> afters,
                               const std::function<void()>& act) {
    PreviousFile previous(path);
    for (const qint64 after : afters) {
        QUBRAwholeFile::Failing full(QUBRAwholeFile::Fault::DiskFull, after);
        expectToldOnce(text, act);
        previous.expectKept();
    }
}
