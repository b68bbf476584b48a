// The per-machine defaults: read from the company settings file whatever its line
// ends, put in range, and written back.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/DruntimeDefUniqueFile.h"
#include "lib/QUBRAclock.h"

namespace {

// Runs the load and save of the per-machine defaults against real files in a temporary folder that
// each test gets anew. The clock is fixed first because load takes the year and month from it when
// the file's own are unusable, so the expected 2024 and 5 hold on any day.
class MachineDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { QUBRAsetClock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))); }
    void TearDown() override { QUBRAsetClock(QDateTime()); }

    // Truncating lets the cases of one test share a path without leftovers of a longer content.
    // The QFile closes when it goes out of scope, so the bytes are on disk before load reads them.
    QString file(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("_def01.dat"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }
    // Same order as the lines in the file.
    static QList<int> values(const DruntimeDefUnique& d) {
        return {d.shitenU_CODE, d.staffU_CODE, d.useYear, d.useMonth, d.useDay};
    }
    QTemporaryDir dir;
};

TEST_F(MachineDefaultsTest, ReadsLinesEndingInCrLfOrCrLf) {
    // "\r\n" has to count as one break; an empty line between values would shift them all.
    for (const QByteArray& end : {QByteArray("\r"), QByteArray("\n"), QByteArray("\r\n")}) {
        const QByteArray content = "3" + end + "5" + end + "2020" + end + "7" + end + "15" + end;
        EXPECT_EQ(values(DruntimeDefUniqueFile::load(file(content))), (QList<int>{3, 5, 2020, 7, 15}))
            << content.toStdString();
    }
}

// The limits show in pairs: year 1994 is replaced but 1995 stays, day 31 becomes 1 but 28 stays.
// The day falls back to 1, not to the clock's 6.
TEST_F(MachineDefaultsTest, ValuesOutOfRangeAreReplaced) {
    const struct {
        QByteArray content;
        QList<int> loaded;  // branch, staff, year, month, day
    } cases[] = {
        {"0\n0\n1994\n0\n31\n", {1, 1, 2024, 5, 1}},
        {"1\n1\n1995\n13\n28\n", {1, 1, 1995, 5, 28}},
        {"abc\n-2\n\n12\n0\n", {1, 1, 2024, 12, 1}},
        {"4\n6", {4, 6, 2024, 5, 1}},
        {"", {1, 1, 2024, 5, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(values(DruntimeDefUniqueFile::load(file(c.content))), c.loaded) << c.content.toStdString();
    EXPECT_EQ(values(DruntimeDefUniqueFile::load(dir.filePath(QStringLiteral("missing.dat")))),
              (QList<int>{1, 1, 2024, 5, 1}));
}

TEST_F(MachineDefaultsTest, WritesFiveLinesThatReadBackTheSame) {
    DruntimeDefUnique d;
    d.shitenU_CODE = 2;
    d.staffU_CODE = 9;
    d.useYear = 2023;
    d.useMonth = 11;
    d.useDay = 3;
    const QString path = dir.filePath(QStringLiteral("_def02.dat"));
    ASSERT_TRUE(DruntimeDefUniqueFile::save(path, d));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opened without the Text flag, so a "\r\n" written by save would show here.
    EXPECT_EQ(f.readAll(), QByteArray("2\n9\n2023\n11\n3\n"));
    EXPECT_EQ(values(DruntimeDefUniqueFile::load(path)), values(d));
    EXPECT_FALSE(DruntimeDefUniqueFile::save(dir.filePath(QStringLiteral("no/such/folder/_def03.dat")), d));
}

}  // namespace
