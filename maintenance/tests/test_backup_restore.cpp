// The whole-company backup file and its restore, on both engines: byte-identical
// round trips on a generated company and on one full of hostile text, across the
// engines, and every refused or stopped restore leaving the data exactly as before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "bench/generator/BenchCompanyGenerator.h"
#include "data/MSTcust.h"
#include "data/MSTmeisai.h"
#include "data/MSThead.h"
#include "data/MSTschemaSetUp.h"
#include "data/MSTtableRegistry.h"
#include "data/MSTunit.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAwholeFile.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/BackupWriter.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/ResultAssertions.h"

namespace {

// Asks to stop once it has been asked `after` times.
class StopAfter : public QUBRAjobContext {
public:
    explicit StopAfter(int after) : after_(after) {}
    // Counts before comparing, so with 3 the first three calls answer no, and the fourth and later
    // ones yes. The count is mutable because the overridden method is const.
    bool stopRequested() const override { return ++asked_ > after_; }
    void setProgress(int, int) override {}
    int asked() const { return asked_; }

private:
    int after_;
    mutable int asked_ = 0;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An unreadable file gives a marker text, so it cannot pass for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every row of every backed-up table, as the engine gives it back, in key order.
QString contents() {
    QString out;
    for (const MSTregisteredTable* t : MSTtableRegistry::backupOrder()) {
        // Sorting by key makes two dumps comparable whatever order the engine would return rows
        // in.
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from ") + t->schema->table() + " order by U_CODE");
        out += t->schema->table() + u'\n';
        for (int r = 0; r < rs.RecordCount(); ++r) {
            // NULL gets its own mark; otherwise a restore that turned NULL into an empty text, or
            // the reverse, would go unnoticed.
            for (const QVariant& v : rs.row(r))
                out += (v.isNull() ? QStringLiteral("<null>") : v.toString()) + u'|';
            out += u'\n';
        }
    }
    return out;
}

void fillHostileCompany() {
    // Texts that clash with a format of quoted values, tabs and lines: quotes, a backslash at the
    // very end, every kind of line break, texts that look like the file's own tokens, one token
    // nested in another, and a character that needs a surrogate pair in UTF-16.
    const QStringList texts = {QStringLiteral("O'Brien, Ltd"),
                               QStringLiteral("ends with \\"),
                               QStringLiteral("tab\there\t"),
                               QStringLiteral("line1\r\nline2\rline3\nend\n\r"),
                               QStringLiteral("<QUBRA0D0A><QUBRA0D><QUBRA0A><QUBRA09><QUBRA3C>"),
                               QStringLiteral("<QUBRA<QUBRA0A>>"),
                               QStringLiteral("𠮷野家"),
                               QStringLiteral("''"),
                               QStringLiteral(" "),
                               QString()};
    MSTcust cust;
    MSTunit unit;
    MSThead head;
    for (const QString& t : texts) {
        // The memo gets an x after the same text, so what ends the name stands inside the memo:
        // the backslash comes once right before the closing quote and once before a letter.
        ASSERT_DONE(cust.insertDataP(QStringLiteral("name,memo,X_updateDate,URpriceRatio"),
                                     {t, t + u'x', QVariant(), 12.3456789}));
        ASSERT_DONE(unit.insertDataP(QStringLiteral("Name"), {t}));
        ASSERT_DONE(head.insertDataP(QStringLiteral("memo,kenmei,price1,taxRate,date1"),
                                     {t, t, -0.125, 0.5, QVariant()}));
    }
    // A key of 0 keeps its key.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLunit set U_CODE=0 where U_CODE=1")));
}

class BackupRestoreTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        // A folder for each test, deleted with the fixture, so files of one test are not seen by
        // the next.
        dir_ = std::make_unique<QTemporaryDir>();
        path_ = dir_->filePath(QStringLiteral("BKUP.DAT"));
    }
    void generate() {
        BenchCompanyGenerator gen(0.003, 7);
        ASSERT_TRUE(gen.generate());
    }
    QString file(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// Writes a backup, restores it and writes another: anything lost or altered on the way in or out
// makes the two files differ. The second pass adds the hostile rows to the generated company,
// which is still in the database.
TEST_P(BackupRestoreTest, BackupRestoreBackupIsByteIdentical) {
    for (const bool hostile : {false, true}) {
        SCOPED_TRACE(hostile ? "hostile text" : "generated company");
        if (hostile)
            fillHostileCompany();
        else
            generate();
        const QString first = file(QStringLiteral("first.DAT")), second = file(QStringLiteral("second.DAT"));
        ASSERT_DONE(BackupWriter::write(first, nullptr));
        ASSERT_DONE(BackupRestore::run(first));
        ASSERT_DONE(BackupWriter::write(second, nullptr));
        const QByteArray a = readAll(first);
        EXPECT_EQ(a, readAll(second));
        // Only its owner may read it.
        EXPECT_EQ(QFile::permissions(first) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        EXPECT_TRUE(a.startsWith("Version\t78\n"));
        // Only a block's header line starts with a table name (column lines start with U_CODE,
        // rows with a quote), so this counts the blocks. A line break written raw inside a text
        // could upset it.
        EXPECT_EQ(a.count("\nTBL"), 17);
        if (hostile) {
            // Every digit of a price, tokens that are text, and a restored key 0.
            EXPECT_TRUE(a.contains("'12.3456789'"));
            EXPECT_TRUE(a.contains("'-0.125'"));
            EXPECT_TRUE(a.contains("'0.50'"));
            // Matches one row only: the nested text holds QUBRA0A but not QUBRA0D0A. The name must
            // come back as the literal tokens and not as the line breaks they look like.
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
                QStringLiteral("select name from TBLcust where name like '%QUBRA0D0A%' order by U_CODE"));
            ASSERT_EQ(rs.RecordCount(), 1);
            EXPECT_EQ(rs.row(0)[0].toString(),
                      QStringLiteral("<QUBRA0D0A><QUBRA0D><QUBRA0A><QUBRA09><QUBRA3C>"));
            // Compared as a bound value, so the row is found only if each CR, LF and CRLF came
            // back exactly as it was.
            const QUBRArecordSet tab =
                QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from TBLunit where Name=?"),
                                       {QStringLiteral("line1\r\nline2\rline3\nend\n\r")});
            EXPECT_EQ(tab.IdxField(1).IntegerValue(), 1);
            EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLunit where U_CODE=0"))
                          .IdxField(1)
                          .IntegerValue(),
                      1);
        }
    }
}

// Each broken file is refused whole, before anything is dropped.
// Large blocks read in pieces by helper connections (the server's way) give the same
// file; rows another workstation adds meanwhile show in no piece, so each block still
// counts its own row lines and the file loads back.
TEST_P(BackupRestoreTest, BlocksReadInPiecesGiveTheSameFileWhileOthersWrite) {
    generate();
    const QString whole = file(QStringLiteral("whole.DAT")), pieced = file(QStringLiteral("pieced.DAT"));
    ASSERT_DONE(BackupWriter::write(whole, nullptr));
    // pieceRows is shared by the whole test program, so it is put back before the first ASSERT
    // that follows; a failed ASSERT leaves the test at once and would hand 97 on to later tests.
    const int kept = BackupWriter::pieceRows;
    BackupWriter::pieceRows = 97;
    // The result is kept and asserted only after the setting is restored. This file is written
    // before the other thread starts, so it can be compared byte for byte with the whole one.
    const QUBRAresult same = BackupWriter::write(pieced, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> added{0};
    std::thread writer([&] {
        QUBRAsilenceErrors quiet;
        // Inserts may fail while the backup holds the database; only those that went through are
        // counted.
        while (!done)
            if (MSTmeisai().insertDataP(QStringLiteral("prodName"), {QStringLiteral("meanwhile")}).ok())
                ++added;
    });
    while (added == 0) std::this_thread::yield();
    const QUBRAresult meanwhile = BackupWriter::write(path_, nullptr);
    done = true;
    // Joined before any ASSERT can return: destroying a thread that is still joinable ends the
    // whole program.
    writer.join();
    BackupWriter::pieceRows = kept;
    ASSERT_DONE(same);
    EXPECT_EQ(readAll(whole), readAll(pieced));
    ASSERT_DONE(meanwhile);
    // With rows being added there is no fixed file to compare with. The restore is the check
    // instead, as it refuses a block whose row lines differ from the count in its header.
    ASSERT_DONE(BackupRestore::run(path_));
}

TEST_P(BackupRestoreTest, ABrokenFileChangesNothing) {
    generate();
    ASSERT_DONE(BackupWriter::write(path_, nullptr));
    const QByteArray good = readAll(path_);
    const QString before = contents();
    // Offset of the customers' block header, the point from which the broken files below are cut
    // or altered.
    const qsizetype lines = good.indexOf("TBLcust\t");
    ASSERT_GT(lines, 0);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says = "";
    };
    QByteArray badName = good;
    // A well-formed block of no rows, so its table name is the only thing there is to refuse.
    badName.insert(lines, "TBLprintTEMP\t0\nU_CODE\n");
    QByteArray unknownColumn = good;
    unknownColumn.replace("\tyomikana\t", "\tyomikana2\t");
    QByteArray badValue = good;
    // Steps over the header line and the column line to the first quote of the first row, and
    // replaces that opening quote with an x.
    badValue.replace(good.indexOf("'", good.indexOf("\n", good.indexOf("\n", lines) + 1)), 1, "x");
    QByteArray surplus = good;
    // Repeats the column line as if it were the first row, leaving the header's count one short.
    // If the header ends at byte 20 and the column line at 50, mid takes 30 bytes from 21, up to
    // and including the line break, and they go in at 51.
    surplus.insert(good.indexOf("\n", good.indexOf("\n", lines) + 1) + 1,
                   good.mid(good.indexOf("\n", lines) + 1,
                            good.indexOf("\n", good.indexOf("\n", lines) + 1) - good.indexOf("\n", lines)));
    // A Japanese name of the customers' block with one byte of a character flipped,
    // and the whole file as an editor saves it in Shift_JIS.
    QByteArray flipped = good;
    // 0xE3 leads a three-byte UTF-8 character, kana among them, and cannot occur inside another
    // one, so the match is the start of a character. The search begins after the column line, in
    // the rows.
    const qsizetype kanji = good.indexOf("\xE3", good.indexOf('\n', good.indexOf('\n', lines) + 1));
    ASSERT_GT(kanji, lines);
    // Clears the top bit of the third byte: E3 81 82 becomes E3 81 02, which lacks its last
    // continuation byte and is no longer valid UTF-8.
    flipped[kanji + 2] = char(flipped[kanji + 2] ^ 0x80);
    const qint64 flippedLine = good.left(kanji).count('\n') + 1;
    QStringEncoder sjis("Shift_JIS");
    const QByteArray shiftJis = sjis.encode(QString::fromUtf8(good));
    // Every character must have a Shift_JIS form, so that the encoding is the only thing wrong
    // with that file.
    ASSERT_FALSE(sjis.hasError());
    // Kept in a variable of its own because the case stores only the pointer, which must stay
    // valid through the loop.
    const QByteArray message = QStringLiteral("%1 行目に UTF-8 ではない文字").arg(flippedLine).toUtf8();
    // The first line, Version, a tab, 78 and a line break, is 11 bytes long, hence mid(11) for the
    // rest. Versions 50 and 79 lie just outside the accepted 51 to 78. The file cut at a block
    // boundary is well formed as far as it goes, so its message has to name the tables that are
    // absent.
    const Case cases[] = {
        {"not UTF-8: one flipped byte in a name", flipped, message.constData()},
        {"not UTF-8: Shift_JIS whole", shiftJis, "UTF-8 ではない文字"},
        {"not UTF-8: a stray byte on the version line", QByteArray("Version\t78\xFF\n") + good.mid(11)},
        {"cut at a block boundary", good.left(lines), "TBLcust，TBLprod，"},
        {"version line only", QByteArray("Version\t78\n"), "がありません"},
        {"cut in the middle", good.left(good.size() / 2)},
        {"cut after a block's header", good.left(lines + 12)},
        {"bad table name", badName},
        {"unknown column", unknownColumn},
        {"malformed value", badValue},
        {"a row too many", surplus},
        {"version 50", QByteArray("Version\t50\n") + good.mid(good.indexOf('\n') + 1)},
        {"version 79", QByteArray("Version\t79\n") + good.mid(good.indexOf('\n') + 1)},
        {"no version", QByteArray("Version\t\n") + good.mid(good.indexOf('\n') + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path_, c.bytes);
        const QUBRAresult r = BackupRestore::run(path_);
        EXPECT_FAILED(r);
        EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.says))) << r.message().toStdString();
        // Checked after each case, so the data that every later case starts from are still those
        // in before.
        EXPECT_EQ(contents(), before);
    }
}

// A restore cut off on the server (the program killed, the connection lost) leaves
// its staging and replaced tables; the next start or restore removes those and
// nothing else, unless another workstation's restore is running and holds them.
TEST_P(BackupRestoreTest, TheLeftoversOfAKilledRestoreAreRemoved) {
    if (!server()) GTEST_SKIP() << "the local file's restore is one transaction";
    generate();
    ASSERT_DONE(BackupWriter::write(path_, nullptr));
    const QString before = contents();
    // Both prefixes on names of backed-up tables: these are to go.
    const QStringList leftovers = {QStringLiteral("RST_TBLcust"), QStringLiteral("RST_TBLmeisai"),
                                   QStringLiteral("OLD_TBLunit")};
    // Near misses that have to stay: the right prefix on a name that is no backed-up table, and a
    // backed-up table's name without the underscore.
    const QStringList others = {QStringLiteral("RST_notours"), QStringLiteral("OLDTBLcust")};
    const auto make = [](const QStringList& names) {
        for (const QString& t : names)
            ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create table ") + t + " (U_CODE integer)"));
    };
    const auto tables = [] {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral(
            "select table_name from information_schema.tables where table_schema=database() and "
            "table_name not like 'TBL%'"));
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) out << rs.row(i)[0].toString();
        // Sorted and joined, so one comparison shows both a table too few and one too many. T
        // sorts before the underscore, which puts OLDTBLcust ahead of OLD_TBLunit.
        out.sort();
        return out.join(u',');
    };
    make(leftovers);
    make(others);

    // Another workstation is restoring: its tables are left alone, and a restore here waits for it.
    {
        // A named lock belongs to one server session, so a second connection can play the other
        // workstation. The name has to match the one the restore uses, which ends in the
        // database's name.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(QUBRAdbConnection(), QStringLiteral("restoring"));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("select GET_LOCK('talvex_restore_qubra_talvex_01',0)")) &&
                    q.next());
        // With a timeout of 0 the server answers at once: 1 means the lock was obtained, 0 that
        // another session has it.
        ASSERT_EQ(q.value(0).toInt(), 1);
        BackupRestore::removeLeftovers();
        EXPECT_EQ(tables(), QStringLiteral("OLDTBLcust,OLD_TBLunit,RST_TBLcust,RST_TBLmeisai,RST_notours"));
        // While the lock is held elsewhere the restore ends in a failure that names the other PC.
        const QUBRAresult r = BackupRestore::run(path_);
        EXPECT_FAILED(r);
        EXPECT_TRUE(r.message().contains(QStringLiteral("ほかのパソコンでデータ復旧")))
            << r.message().toStdString();
        // The other restore ends.
        ASSERT_TRUE(q.exec(QStringLiteral("select RELEASE_LOCK('talvex_restore_qubra_talvex_01')")));
        other.close();
    }
    // Comes after the block because Qt wants every QSqlDatabase and QSqlQuery of a connection gone
    // before it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("restoring"));

    BackupRestore::removeLeftovers();
    EXPECT_EQ(tables(), QStringLiteral("OLDTBLcust,RST_notours"));
    EXPECT_EQ(contents(), before);

    // Before a restore as well.
    make(leftovers);
    ASSERT_DONE(BackupRestore::run(path_));
    // The restore cleared the old leftovers and left no staging or replaced table of its own.
    EXPECT_EQ(tables(), QStringLiteral("OLDTBLcust,RST_notours"));
}

TEST_P(BackupRestoreTest, AStopHalfWayThroughTheLoadChangesNothing) {
    generate();
    ASSERT_DONE(BackupWriter::write(path_, nullptr));
    // Makes the data differ from the file, so a load that went through even in part would show in
    // the comparison.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmeisai where U_CODE>100")));
    const QString before = contents();
    // A limit that is never reached: this one only counts how often the check asks.
    StopAfter counting(1 << 30);
    BackupRestore::Plan plan;
    ASSERT_DONE(BackupRestore::check(path_, plan, &counting));
    ASSERT_GT(counting.asked(), 1);
    // If the check asked 40 times, the load is told to stop at its 21st question. This works only
    // while the load asks more than half as often as the check; otherwise it would run to its end
    // and the test would fail.
    StopAfter stop(counting.asked() / 2);
    EXPECT_FAILED(BackupRestore::load(path_, plan, &stop));
    EXPECT_EQ(contents(), before);
    // Nothing of the stopped load is left on the server either.
    const QString tables = server()
                               ? QStringLiteral(
                                     "select count(*) from information_schema.tables where "
                                     "table_schema=database() and table_name like 'RST%'")
                               : QStringLiteral("select count(*) from sqlite_master where name like 'RST%'");
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(tables).IdxField(1).IntegerValue(), 0);
}

TEST_P(BackupRestoreTest, AnOlderFileWithFewerColumnsLoads) {
    // Version 51 .. 78 load, with every block (each table existed at 51); a column the
    // file does not name is left empty, a block of no rows empties its table.
    MSTunit unit;
    // A row that has to be gone afterwards, since the file's block for this table is empty.
    ASSERT_DONE(unit.insertDataP(QStringLiteral("Name"), {QStringLiteral("gone")}));
    QByteArray bytes =
        "\xEF\xBB\xBFVersion\t51\r\n\r\nTBLcatMoney\t2\r\nU_CODE\tName\r\n'7'\t'a'\t\r\n  \r\n'9'\t'b'\t\r";
    // Every other table still needs its block, if only a count of 0 and the key column; a file
    // lacking one is refused.
    for (const MSTregisteredTable* t : MSTtableRegistry::backupOrder())
        if (t->schema->table() != QStringLiteral("TBLcatMoney"))
            bytes += t->schema->table().toLatin1() + "\t0\nU_CODE\n";
    writeFile(path_, bytes);
    ASSERT_DONE(BackupRestore::run(path_));
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,Name,DATEcreate from TBLcatMoney order by U_CODE"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.row(1)[0].toInt(), 9);
    EXPECT_EQ(rs.row(1)[1].toString(), QStringLiteral("b"));
    // The file does not name DATEcreate, so it must be NULL and not a default.
    EXPECT_TRUE(rs.row(0)[2].isNull());
    EXPECT_EQ(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLunit")).IdxField(1).IntegerValue(), 0);
}

TEST_P(BackupRestoreTest, AStoppedOrFailedBackupKeepsThePreviousFile) {
    ASSERT_DONE(BackupWriter::write(path_, nullptr));
    const QByteArray previous = readAll(path_);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLunit")));
    // Answers no three times, so the backup is under way when the fourth question stops it.
    StopAfter stop(3);
    EXPECT_FAILED(BackupWriter::write(path_, &stop));
    EXPECT_EQ(readAll(path_), previous);
    // The old file must be the only one listed: a partly written file left beside it would appear
    // here.
    EXPECT_EQ(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("BKUP.DAT")});
    // A disk that fills up at the start or after some blocks: its reason, and the previous file.
    for (const qint64 after : {0, 2000}) {
        QUBRAwholeFile::Failing full(QUBRAwholeFile::Fault::DiskFull, after);
        const QUBRAresult r = BackupWriter::write(path_, nullptr);
        EXPECT_FAILED(r);
        EXPECT_EQ(
            r.message(),
            QStringLiteral("バックアップファイルを書き込めませんでした。ディスクの空き容量が不足しています。"
                           "以前のバックアップファイルはそのまま残っています。"));
        EXPECT_EQ(readAll(path_), previous);
        EXPECT_EQ(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("BKUP.DAT")});
    }
    // A folder of the file's name: nothing can be written.
    ASSERT_TRUE(QDir(dir_->path()).mkdir(QStringLiteral("sub")));
    // A folder now occupies the very name the backup needs, which has its own message, apart from
    // that of a full disk.
    ASSERT_TRUE(QDir(file(QStringLiteral("sub"))).mkdir(QStringLiteral("BKUP.DAT")));
    const QUBRAresult r = BackupWriter::write(file(QStringLiteral("sub/BKUP.DAT")), nullptr);
    EXPECT_FAILED(r);
    EXPECT_EQ(r.message(),
              QStringLiteral("バックアップファイルを作成できませんでした。同じ名前のフォルダがあります。"));
}

// A TEST_P suite has no engine to run on until it is instantiated with its parameters.
TALVEX_BOTH_ENGINES(BackupRestoreTest);

// From the local file to the server and back: the same file each time, and the
// local data as it was.
TEST(BackupAcrossEngines, LocalFileToServerAndBack) {
    DialogScript notices;
    notices.acknowledgeNotices();
    QTemporaryDir dir;
    // Closes what is open before the settings change, then starts from default settings so that
    // none of the server's carry over. FLGuseStyle selects the engine here: false with a folder in
    // filePathData, true with a host.
    const auto openLocal = [&](const QString& folder) {
        QUBRA_SYS_DBclose();
        QUBRAruntimeDefSys = DruntimeDefSys();
        QUBRAruntimeDefSys.systemID = 1;
        QUBRAdbFLGmultiCompany = true;
        QUBRAruntimeDefSys.FLGuseStyle = false;
        QDir().mkpath(folder);
        QUBRAruntimeDefSys.filePathData = folder + u'/';
        QUBRA_SYS_DBopen();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
    };
    const QString a = dir.filePath(QStringLiteral("a.DAT")), b = dir.filePath(QStringLiteral("b.DAT")),
                  c = dir.filePath(QStringLiteral("c.DAT"));
    openLocal(dir.filePath(QStringLiteral("one")));
    BenchCompanyGenerator gen(0.003, 11);
    ASSERT_TRUE(gen.generate());
    fillHostileCompany();
    ASSERT_DONE(BackupWriter::write(a, nullptr));

    MariaDbServer& db = MariaDbServer::instance();
    ASSERT_TRUE(db.running()) << db.error().toStdString();
    // The database starts empty, so whatever b holds beyond freshly created tables can only have
    // come from a.
    ASSERT_TRUE(db.recreateDatabase(QStringLiteral("qubra_talvex_01")));
    QUBRA_SYS_DBclose();
    QUBRAruntimeDefSys.FLGuseStyle = true;
    QUBRAruntimeDefSys.filePathData = QStringLiteral("127.0.0.1");
    QUBRAruntimeDefSys.dbNo = 1;
    QUBRA_SYS_DBopen();
    ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
    ASSERT_DONE(BackupRestore::run(a));
    ASSERT_DONE(BackupWriter::write(b, nullptr));
    EXPECT_EQ(readAll(a), readAll(b));

    // A new folder and so a new database: the data of the first one cannot make up for something
    // the restore dropped.
    openLocal(dir.filePath(QStringLiteral("two")));
    ASSERT_DONE(BackupRestore::run(b));
    ASSERT_DONE(BackupWriter::write(c, nullptr));
    EXPECT_EQ(readAll(a), readAll(c));
    // Closed before dir goes out of scope and deletes its folder, which holds the open database
    // file.
    QUBRA_SYS_DBclose();
}

}  // namespace
