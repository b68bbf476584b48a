/*
 * Drives start-up's handling of the settings tree in the user's documents folder: making it,
 * stopping when something of the wrong kind is in its place, and reading, writing and refusing the
 * company list; a last test looks at the network address. The SettingsFolder tests begin and end
 * without a QUBRA entry there. They call QUBRA_SYS_checkFirstDefineFile, which on success leaves
 * the list's path in the global QUBRAruntimeDefSys.filePathBaseDefine; the list tests then
 * overwrite the file at that path and read it back. A DialogScript answers the message boxes and
 * tells which were shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlib.h"
#include "testsupport/DialogScript.h"

namespace {

QString documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Replaces what the file held; its folder must exist already. The destructor of f closes the file,
// so the bytes are there for the next reader. A failed ASSERT leaves this helper only, and the
// calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two removals, because QUBRA may be a folder or, after the first blocker case below, a plain
// file: removeRecursively does nothing to a file, and QFile::remove takes no folder.
void removeSettings() {
    QDir(documents() + QStringLiteral("/QUBRA")).removeRecursively();
    QFile::remove(documents() + QStringLiteral("/QUBRA"));
}

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override { removeSettings(); }
    void TearDown() override { removeSettings(); }
};

TEST_F(SettingsFolder, FirstStartCreatesFoldersAndEmptyList) {
    DialogScript dialogs;
    ASSERT_TRUE(QUBRA_SYS_checkFirstDefineFile());
    const QString def = documents() + QStringLiteral("/QUBRA/TALVEX/_def.dat");
    EXPECT_EQ(QUBRAruntimeDefSys.filePathBaseDefine, def);
    EXPECT_TRUE(QFile::exists(def));
    QVector<QUBRAcompanyEntry> entries;
    EXPECT_TRUE(QUBRAreadCompanyList(def, entries));
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_TRUE(QUBRA_SYS_checkFirstDefineFile());  // an existing list is left alone
}

TEST_F(SettingsFolder, SomethingOfTheWrongKindInTheWayStopsStartUp) {
    struct Case {
        const char* blocker;
        bool asFolder;
        const char* message;
    };
    const Case cases[] = {
        {"/QUBRA", false, "フォルダに QUBRA という名前のファイルが存在します。"},
        {"/QUBRA/TALVEX", false, "QUBRA フォルダ内に TALVEX という名前のファイルが存在します。"},
        {"/QUBRA/TALVEX/_def.dat", true, "_def.dat という名前のフォルダが存在します。"},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the test, not for each case, so the blocker of the case before is
        // cleared here.
        removeSettings();
        const QString path = documents() + QString::fromUtf8(c.blocker);
        // Makes the parents only, so that the blocker is the one thing of the wrong kind: for
        // _def.dat, QUBRA and TALVEX are proper folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (c.asFolder)
            QDir().mkpath(path);
        else
            writeFile(path, "x");
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_FALSE(QUBRA_SYS_checkFirstDefineFile()) << c.blocker;
        EXPECT_TRUE(dialogs.wasShown(QString::fromUtf8(c.message))) << c.blocker;
        // The path is a global that an earlier test may have filled, so a refused start has to
        // leave it empty.
        EXPECT_TRUE(QUBRAruntimeDefSys.filePathBaseDefine.isEmpty());
        EXPECT_EQ(QFileInfo(path).isDir(), c.asFolder);  // left untouched
    }
}

TEST_F(SettingsFolder, CompanyListLinesAreReadByTheirRules) {
    DialogScript dialogs;
    ASSERT_TRUE(QUBRA_SYS_checkFirstDefineFile());
    const QString def = QUBRAruntimeDefSys.filePathBaseDefine;
    // CRLF, CR and LF line ends in one file.
    writeFile(def,
              "1\t本社\t/data/a/\t0\t0\r\n"
              "3\t大阪\tdb.example\t1\t0\r"
              "4\t名古屋\tdb.example\t1\n"
              "5x\t札幌\t/data/b/\ttrue\t9\n"
              "6\t福岡\tdb.example\t1\tx\n"
              "7\t仙台\tdb.example\t1\t07\n"
              "8\t那覇\tdb.example\t1\t100\n"
              "9\t函館\tdb.example\t1\t3a\n");
    QVector<QUBRAcompanyEntry> e;
    ASSERT_TRUE(QUBRAreadCompanyList(def, e));
    // Eight only if a lone CR ends a line too: split at LF alone, companies 3 and 4 would run
    // together and give seven.
    ASSERT_EQ(e.size(), 8);
    EXPECT_EQ(e[0].name, QStringLiteral("本社"));
    EXPECT_FALSE(e[0].useStyle);
    EXPECT_EQ(e[0].dbNo(), 0);
    EXPECT_TRUE(e[1].useStyle);
    // The company number is taken from its leading digits, 5x as 5, whereas a database number with
    // a letter after it, such as 3a, counts as 0.
    EXPECT_EQ(e[3].number, 5);
    EXPECT_FALSE(e[3].useStyle);  // only exactly "1" is the server
    // The database number is read as it stands: a server line without a usable one gets
    // none (never its company number), and its text stays for the refusal to show.
    const std::pair<QString, int> dbNos[] = {
        {QStringLiteral("0"), 0},     {QStringLiteral("0"), 0}, {QString(), 0},
        {QStringLiteral("9"), 9},     {QStringLiteral("x"), 0}, {QStringLiteral("07"), 7},
        {QStringLiteral("100"), 100}, {QStringLiteral("3a"), 0}};
    for (int i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].dbNoText, dbNos[i].first);
        EXPECT_EQ(e[i].dbNo(), dbNos[i].second);
    }

    // Written back, every database number stays as it was written.
    ASSERT_TRUE(QUBRAwriteCompanyList(def, e));
    QFile written(def);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The other fields come out in one form: LF line ends, 5x as 5, the flag true as 0, and an
    // empty fifth field for company 4, which had none.
    EXPECT_EQ(written.readAll(), QByteArray("1\t本社\t/data/a/\t0\t0\n"
                                            "3\t大阪\tdb.example\t1\t0\n"
                                            "4\t名古屋\tdb.example\t1\t\n"
                                            "5\t札幌\t/data/b/\t0\t9\n"
                                            "6\t福岡\tdb.example\t1\tx\n"
                                            "7\t仙台\tdb.example\t1\t07\n"
                                            "8\t那覇\tdb.example\t1\t100\n"
                                            "9\t函館\tdb.example\t1\t3a\n"));
    QVector<QUBRAcompanyEntry> again;
    ASSERT_TRUE(QUBRAreadCompanyList(def, again));
    EXPECT_EQ(again.size(), 8);
    EXPECT_TRUE(QUBRAcompanySettingsPath(3).endsWith(QStringLiteral("/QUBRA/TALVEX/_def03.dat")));

    DialogScript missing;
    missing.acknowledgeNotices();
    // The vector still holds the eight entries read above, so finding it empty afterwards shows
    // that a failed read clears its output.
    EXPECT_FALSE(QUBRAreadCompanyList(def + QStringLiteral(".gone"), again));
    EXPECT_TRUE(missing.wasShown(QStringLiteral("環境設定ファイル _def.dat を開くことができませんでした。")));
    EXPECT_TRUE(again.isEmpty());
}

// A damaged or foreign list is refused whole, naming the line, and ends the start: no
// garbage is listed, and nothing opens a database where a garbage location points.
TEST_F(SettingsFolder, ADamagedCompanyListIsRefused) {
    {
        DialogScript dialogs;
        ASSERT_TRUE(QUBRA_SYS_checkFirstDefineFile());
    }
    const QString def = QUBRAruntimeDefSys.filePathBaseDefine;
    const QByteArray good = "1\t本社\t/data/a/\t0\t0\n";
    // Lines count from 1. With a good line ahead of the damage, an empty result shows that the
    // good one is not kept either. The random bytes need their length, 13, given: the NUL among
    // them would otherwise end the array two bytes short.
    const struct {
        const char* name;
        QByteArray bytes;
        int line;
    } cases[] = {
        {"random bytes", QByteArray("\x8F\xFE\x01\x02garbage\x00\xC3", 13), 1},
        {"Shift_JIS", good + QByteArray("2\t\x96\x7B\x8E\xD0\t/data/b/\t0\t0\n"), 2},
        {"text without fields", good + "hello world\n", 2},
        {"no company number", good + "x\t支店\t/data/b/\t0\t0\n", 2},
        {"a local company without an absolute folder", good + "2\t支店\tdata\t0\t0\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(def, c.bytes);
        QVector<QUBRAcompanyEntry> entries;
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        EXPECT_FALSE(QUBRAreadCompanyList(def, entries));
        EXPECT_TRUE(entries.isEmpty());
        EXPECT_TRUE(
            dialogs.wasShown(QStringLiteral("_def.dat の %1 行目は会社の登録として読めません").arg(c.line)));
        // Start-up reads a list that already exists, so a file of the right kind in the right
        // place is not enough.
        EXPECT_FALSE(QUBRA_SYS_checkFirstDefineFile());
        // The file is left as it was, for the user to mend.
        QFile f(def);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

TEST(Network, AddressIsIPv4AndNeverEmpty) {
    QUBRA_SYS_NWopen();
    EXPECT_FALSE(QUBRAnwIPaddress.isEmpty());
    EXPECT_EQ(QUBRAnwIPaddress.count(u'.'), 3);
}

}  // namespace
