// The head office's category files of the HDMR edition: the counting of active model
// numbers, the name parts, the sort of the directory lines, and the two files as written
// on both engines.
#include <QFile>

#include "data/HDMRhontenData.h"
#include "data/MSTcatProd.h"
#include "data/MSTprod.h"
#include "data/tests/DataTest.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAwholeFile.h"
#include "testsupport/FileFaults.h"

namespace {

using M = HDMRhontenData::Model;

TEST(HDMRhonten, CountsRunsOfModelNumbersWithoutRetiredProducts) {
    const struct {
        // A retired row takes its whole run out: A1, active and then retired, counts nothing,
        // while B2 twice and C3 once make 2. Width, spaces and case are ignored, so the three
        // spellings of AB1 are one run. Only neighbours are compared: AB1, C, ab1 gives 3, so
        // callers must pass the rows in model number order.
        QVector<M> rows;
        int count;
    } cases[] = {
        {{}, 0},
        {{{"A1"}, {"A1", true}, {"B2"}, {"B2"}, {"C3"}}, 2},
        {{{"Ａ Ｂ１"}, {"AB 1"}, {"ab1"}}, 1},
        {{{"AB1"}, {"C"}, {"ab1"}}, 3},
        {{{"X", true}, {"Y", true}}, 0},
        {{{"QUBRA DUMMY"}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HDMRhontenData::HDMRputDataHONTENsub(c.rows), c.count);
}

TEST(HDMRhonten, LinesPartsAndSortNumbers) {
    // The name splits at the full-width colon: the front goes to the second field, the rest to the
    // eighth, and the count to the seventh. Without a colon the eighth field stays empty but keeps
    // its TAB.
    EXPECT_EQ(HDMRhontenData::bunruiLine(7, QStringLiteral("ブランド：BRAND"), 2),
              QStringLiteral("7\tブランド\t\t5\t10\t\t2\tBRAND\t*\t"));
    EXPECT_EQ(HDMRhontenData::bunruiLine(8, QStringLiteral("名前だけ"), 0),
              QStringLiteral("8\t名前だけ\t\t5\t10\t\t0\t\t*\t"));
    // The directory is the second part between half-width colons, turned from full-width ＤＩＲ into
    // DIR.
    EXPECT_EQ(HDMRhontenData::mobiLine(7, QStringLiteral("ブランド：BRAND"), 301,
                                       QStringLiteral("a:ＤＩＲ:c:d:12")),
              QStringLiteral("7\t301\tBRAND\tDIR\t*\t"));
    // A half-width colon does not split off the brand, and x has no second part. Both fields are
    // empty, yet the line keeps its number of TABs.
    EXPECT_EQ(HDMRhontenData::mobiLine(7, QStringLiteral("ブランド:BRAND"), 301, QStringLiteral("x")),
              QStringLiteral("7\t301\t\t\t*\t"));
    // The sort number is the fifth part, with decimals cut off (7.9 gives 7). A part that is
    // missing, empty, not a number, zero or negative gives 999, which sorts behind 998.
    const struct {
        const char* name;
        int sort;
    } sorts[] = {{"a:b:c:d:12", 12}, {"a:b:c:d:7.9", 7}, {"a:b:c:d", 999},    {"a:b:c:d:", 999},
                 {"a:b:c:d:x", 999}, {"a:b:c:d:0", 999}, {"a:b:c:d:-3", 999}, {"a:b:c:d:998", 998}};
    for (const auto& s : sorts)
        EXPECT_EQ(HDMRhontenData::sortNumber(QString::fromUtf8(s.name)), s.sort) << s.name;
    // Equal numbers need not keep their order. Exchanging a with b and then a with d gives b, d,
    // c, a, whereas a stable sort would give b, d, a, c. Lines and numbers must move together.
    QStringList lines = {"a", "b", "c", "d"};
    QVector<int> numbers = {3, 1, 3, 1};
    HDMRhontenData::exchangeSort(lines, numbers);
    EXPECT_EQ(lines, (QStringList{"b", "d", "c", "a"}));
}

class HDMRhontenFiles : public DataTest {};

// Both files from the tables: Shift_JIS, a TAB after every field, CR LF after every line.
TEST_P(HDMRhontenFiles, WritesBothFilesWhole) {
    MSTcatProd cats;
    MSTprod prod;
    ASSERT_DONE(cats.checkTable(false));
    prod.checkTable();
    // Returns the key of the new row, which products refer to and MOBI.DAT prints. It must be
    // fetched right after the insert, before another insert replaces it.
    const auto cat = [&](int no, const QString& name) {
        EXPECT_DONE(cats.insertDataP(QStringLiteral("no,name"), {no, name}));
        return QUBRAlastInsertId();
    };
    // Category 33 gets a line in BUNRUI.DAT but none in MOBI.DAT, although its product has a
    // directory. Category 150 appears in neither.
    const qint64 brand = cat(7, QStringLiteral("ブランド：BRAND"));
    const qint64 other = cat(33, QStringLiteral("除外：X"));
    const qint64 dir1 = cat(300, QStringLiteral("a:一:c:d:5"));
    const qint64 dir2 = cat(301, QStringLiteral("a:二:c:d:2"));
    cat(150, QStringLiteral("使わない"));
    const auto product = [&](qint64 b, qint64 d, const QString& kataban, const QVariant& retired) {
        EXPECT_DONE(prod.insertDataP(QStringLiteral("name,PcatU_CODE,PcatU_CODE3,kataban,FLGretire"),
                                     {kataban, b, d, kataban, retired}));
    };
    // Brand 7 ends with a count of 1: A1 drops out through its retired row, D4 is retired, and B2
    // counts because an unset FLGretire means not retired.
    product(brand, dir1, QStringLiteral("A1"), false);
    product(brand, dir1, QStringLiteral("A1"), true);
    product(brand, dir2, QStringLiteral("B2"), QVariant());
    product(other, dir1, QStringLiteral("C3"), false);
    product(brand, dir1, QStringLiteral("D4"), true);

    ASSERT_DONE(HDMRhontenData::HDMRputDataHONTEN());
    // Opened without text mode, so the CR LF pairs are compared as they are on disk. A fatal gtest
    // assertion is not possible in a function that returns a value, hence EXPECT_TRUE.
    const auto bytes = [](const QString& name) {
        QFile f(QUBRAexportWriter::desktopPath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    EXPECT_EQ(bytes(QStringLiteral("BUNRUI.DAT")),
              QUBRAexportWriter::encode(QStringLiteral("7\tブランド\t\t5\t10\t\t1\tBRAND\t*\t\r\n"
                                                       "33\t除外\t\t5\t10\t\t1\tX\t*\t\r\n")));
    // dir2 comes first because its sort number 2 is below the 5 of dir1, though it was inserted
    // later. A1 and D4 share dir1 and still give one line.
    EXPECT_EQ(bytes(QStringLiteral("MOBI.DAT")),
              QUBRAexportWriter::encode(
                  QStringLiteral("7\t%1\tBRAND\t二\t*\t\r\n7\t%2\tBRAND\t一\t*\t\r\n").arg(dir2).arg(dir1)));
    // Removed so that the next engine's run cannot pass on files left by this one.
    for (const char* f : {"BUNRUI.DAT", "MOBI.DAT"})
        QFile::remove(QUBRAexportWriter::desktopPath(QString::fromLatin1(f)));
}

// A run that cannot read its data, or finds the disk full, leaves the files of the last
// run as they were and nothing beside them.
TEST_P(HDMRhontenFiles, AFailedRunLeavesTheLastFiles) {
    MSTcatProd cats;
    MSTprod prod;
    ASSERT_DONE(cats.checkTable(false));
    prod.checkTable();
    ASSERT_DONE(cats.insertDataP(QStringLiteral("no,name"), {7, QStringLiteral("ブランド：BRAND")}));
    const QByteArray old("old\r\n");
    const PreviousFile files({QUBRAexportWriter::desktopPath(QStringLiteral("BUNRUI.DAT")),
                              QUBRAexportWriter::desktopPath(QStringLiteral("MOBI.DAT"))},
                             old);
    {
        // The fault lasts as long as this object. The block ends it before the next failure is set
        // up, so that one comes from the missing table alone.
        QUBRAwholeFile::Failing full(QUBRAwholeFile::Fault::DiskFull, 4);
        const QUBRAresult r = HDMRhontenData::HDMRputDataHONTEN();
        EXPECT_FAILED(r);
        EXPECT_EQ(r.message(), QUBRAwholeFile::reason(QUBRAwholeFile::Fault::DiskFull));
        files.expectKept();
    }
    // Only the product table goes away; the categories can still be read, so the run fails partway
    // through its data.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("alter table TBLprod rename to TBLprodAway")));
    {
        QUBRAsilenceErrors quiet;
        QUBRAsetSelectRetrySeconds(0.3);  // the missing table will not come back
        EXPECT_FAILED(HDMRhontenData::HDMRputDataHONTEN());
        // Set back by hand, since the value would otherwise carry over to later tests. The check
        // before it is an EXPECT, which lets this line run even when it fails.
        QUBRAsetSelectRetrySeconds(10);
    }
    files.expectKept();
}

TALVEX_BOTH_ENGINES(HDMRhontenFiles);

}  // namespace
