// The marketplace upload files: their rows without a database, then the eight files of a
// company byte for byte, and a run that cannot make one of them, on both engines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editions/HDMRputDataRAKUTEN.h"
#include "editions/tests/MarketplaceTest.h"
#include "lib/QUBRAexportWriter.h"
#include "testsupport/DialogScript.h"

namespace {

using Put = HDMRputDataRAKUTEN;
const QString Y = QStringLiteral("\u00A5");
const Put::Hosts kHosts{QStringLiteral("https://web.example"), QStringLiteral("https://img.example")};

int fields(const QString& row) {
    return int(row.count(u',')) + 1;
}

TEST(MarketplaceFileRows, CatchCopies) {
    struct Case {
        qint64 display, selling;
        const char* copy;
    };
    for (const Case& c : {Case{3150, 2520, "20 % OFF!"}, Case{1000, 1200, "-20 % OFF!"},
                          Case{1000, 999, "0 % OFF!"}, Case{1000, 1000, ""}, Case{0, 500, ""}})
        EXPECT_EQ(Put::catchCopy(c.display, c.selling), QString::fromUtf8(c.copy))
            << c.display << "/" << c.selling;
}

// An item row and its category rows: 38 fields, prices tax-included, the title from the
// brand, quotes doubled inside quoted fields, the pictures capped at three.
TEST(MarketplaceFileRows, ItemAndCategoryRows) {
    Put::Product p;
    p.RKTNkataban = QStringLiteral("k-1-1");
    p.name = QStringLiteral("O'Brien 'x \\ 𠮷 \"q\"：赤：ｂａｇ　０１：5");
    p.memo = QStringLiteral("a\rb");
    p.Uprice1 = QUBRAcurrency::fromWhole(3000);
    p.Uprice2 = QUBRAcurrency::fromWhole(2400);
    p.PcatU_CODE = 1;
    p.PcatU_CODE3 = 2;
    p.RKTNitemCat = QStringLiteral("A") + Y + QStringLiteral("B\rC\r");
    const Put::Categories cats{{1, QStringLiteral("ＡＢＣ：エービーシー")},
                               {2, QStringLiteral("１００５４１：ＸＹＺ")}};
    const QString row = Put::itemRow(p, cats, QUBRAcurrency::fromUnits(10500), kHosts);
    const QString title = QStringLiteral("\"【エービーシー(ABC)】O'Brien 'x \\ 𠮷 \"\"q\"\"\"");
    EXPECT_EQ(
        row,
        QStringLiteral("\"n\",\"k-1-1\",\"k-1-1\",\"100541\",\"20 % OFF!\",\"20 % OFF!\",") + title +
            QStringLiteral(",\"2520\",\"3150\",1,,,,,,,,,0,,,,\"a<BR>b\",\"a<BR>b\",,"
                           "\"https://web.example/gold/hidamarido/np_img/bag011.jpg "
                           "https://img.example/hidamarido/cabinet/bag012.jpg "
                           "https://img.example/hidamarido/cabinet/bag013.jpg\",,,,2,,,サイズ(色),,0,,,"));
    p.name = QStringLiteral("シャツ:赤:b:1");
    EXPECT_EQ(fields(Put::itemRow(p, cats, QUBRAcurrency::fromUnits(10000), kHosts)), 38);
    EXPECT_EQ(Put::categoryRows(p, cats),
              (QStringList{
                  QStringLiteral("\"n\",\"k-1-1\",\"【エービーシー(ABC)】シャツ\",\"A") + Y +
                      QStringLiteral("B\",\"1\",\"\",\"\""),
                  QStringLiteral("\"n\",\"k-1-1\",\"【エービーシー(ABC)】シャツ\",\"C\",\"2\",\"\",\"\"")}));
    // Shift_JIS: "¥" as 0x5C, what the code page lacks as "〓".
    EXPECT_EQ(QUBRAexportWriter::encode(QStringLiteral("\\") + Y + QStringLiteral("𠮷")),
              QByteArray("\\\\") + QUBRAexportWriter::encode(QStringLiteral("〓")));

    Put::Product gone;
    gone.RKTNkatabanBefore = QStringLiteral("ABC-001");
    gone.PcatU_CODE3 = 2;
    const QString w = Put::withdrawalRow(gone, cats, kHosts);
    EXPECT_EQ(w,
              QStringLiteral(
                  "\"d\",\"ABC-001\",\"ABC-001\",\"100541\",\"\",\"\",\"\",\"0\",\"0\",1,,,,,,,,,0,,,,\"\","
                  "\"\",,\"https://web.example/gold/hidamarido/np_img/1.jpg\",,,,2,,,サイズ(色),,0,,,"));
    EXPECT_EQ(fields(w), 38);
    gone.PcatU_CODE3 = 9;
    EXPECT_TRUE(
        Put::withdrawalRow(gone, cats, kHosts).startsWith(QStringLiteral("\"d\",\"ABC-001\",\"ABC-001\",,")));
}

// A category still used, in any letter case and wherever it sorts, is not deleted; each
// emptied one once, in order; a path apart from its other-case twin in that order is a row
// of its own.
TEST(MarketplaceFileRows, EmptiedCategories) {
    const struct {
        QStringList previous, current, deleted;
    } cases[] = {
        {{"B", "a", "x", "", "x", "x"}, {"A", "b", "", ""}, {"x"}},
        {{"b", "C", "a", "c"}, {}, {"C", "a", "b", "c"}},
        {{"x", "X", "", "y"}, {}, {"X", "y"}},
        {{"b", "C", "a", "c"}, {"c"}, {"a", "b"}},
        {{}, {"a"}, {}},
        {{"", ""}, {}, {}},
        {{"Ω", "ω"}, {"ω"}, {"Ω"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous.join(u',').toStdString());
        EXPECT_EQ(Put::deletedCategories(c.previous, c.current), c.deleted);
    }
    EXPECT_EQ(Put::deletionRow("a" + Y + "b"), "\"d\",,,\"a" + Y + "b\",,\"\",\"\"");
}

TEST(MarketplaceFileRows, SelectRowsAndPictures) {
    Put::Product p;
    p.RKTNkataban = QStringLiteral("k-1");
    p.name = QStringLiteral("シャツ：赤/L:x:y");
    EXPECT_EQ(Put::selectRow(p, 5), QStringLiteral("n,\"k-1\",i,,,\"赤/L\",,,,,5"));
    p.name = QStringLiteral("シャツ");
    EXPECT_EQ(Put::selectRow(p, 1), QStringLiteral("n,\"k-1\",i,,,\"\",,,,,1"));
    struct Case {
        const char* name;
        const char* base;
        int count;
    };
    for (const Case& c : {Case{"Bag:Red:bag01:3", "bag01", 3}, Case{"Bag:Red:bag01:7", "bag01", 3},
                          Case{"Bag:Red:ｂａｇ　０１：2", "bag01", 2}, Case{"Bag:Red", "", 0},
                          Case{"Bag:Red:b:x", "b", 0}, Case{"Bag:Red:b:-2", "b", -2}}) {
        EXPECT_EQ(Put::pictureBase(QString::fromUtf8(c.name)), QString::fromUtf8(c.base)) << c.name;
        EXPECT_EQ(Put::pictureCount(QString::fromUtf8(c.name)), c.count) << c.name;
    }
}

class MarketplaceFiles : public MarketplaceTest {
protected:
    QByteArray file(const char* name) const {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

// A confirmed upload of two items, one leaving and one staying, and a new item: the eight
// files as the marketplace takes them, and the time of the export recorded.
TEST_P(MarketplaceFiles, TheEightFilesOfACompany) {
    const QString cr = QStringLiteral("\r");
    const QString kept =
        QStringLiteral("定価商品") + Y + QStringLiteral("エービーシー") + Y + QStringLiteral("赤");
    const QString gone = QStringLiteral("旧") + Y + QStringLiteral("分類");
    const qint32 a =
        product(QStringLiteral("K-1"), QStringLiteral("O'Brien 'x \\ 𠮷 \"q\":赤:bag:2"), 3000, 2400, 3);
    const qint32 b = product(QStringLiteral("K-1"), QStringLiteral("O'Brien:青:bag:2"), 3000, 2400, 0);
    const qint32 old = product(QStringLiteral("Z-9"), QStringLiteral("古い:黒:zz:1"), 100, 100, 0);
    exec("update TBLprod set RKTNkataban='k-1-1',RKTNitemCat='',RKTNkatabanBefore='',RKTNitemCatBefore=''",
         {});
    exec("update TBLprod set RKTNitemCat=?,RKTNitemCatBefore=?,RKTNkatabanBefore='k-1-1' where U_CODE=?",
         {kept + cr, kept + cr + gone + cr, a});
    exec("update TBLprod set RKTNkataban='',RKTNkatabanBefore='z-9-1',RKTNitemCatBefore=? where U_CODE=?",
         {gone + cr, old});
    DialogScript notices;
    notices.acknowledgeNotices();
    ASSERT_DONE(Put::run(dir.path()));
    // The bytes the marketplace takes: Shift_JIS with "\\" for the yen sign and "〓" for a
    // character outside it, doubled quotes, CR LF, the default picture hosts.
    for (const char* name : {"item-1.csv", "item-2.csv", "item-cat.csv", "select.csv", "PICT-DEL-GOLD.csv",
                             "PICT-DEL-CAB.csv", "PICT-ADD-GOLD.csv", "PICT-ADD-CAB.csv"}) {
        QFile golden(QStringLiteral(TALVEX_TESTS_DIR "/golden/marketplace/") + QString::fromLatin1(name));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file(name), golden.readAll()) << name;
    }
    EXPECT_EQ(text(QStringLiteral("select RKTNdateLastSend from TBLdefParam")), now());
    EXPECT_EQ(app_->MSTdefParam->dat[0].RKTNdateLastSend, QDateTime(QDate(2026, 11, 10), QTime(9, 0)));
    // The name exactly in UTF-8 where the image lists carry it.
    exec("update TBLprod set RKTNitemCatBefore='' where U_CODE=?", {a});
    exec("update TBLprod set name=? where U_CODE=?", {QStringLiteral("x:y:𠮷写真:2"), a});
    ASSERT_DONE(Put::run(dir.path()));
    EXPECT_EQ(file("PICT-ADD-GOLD.csv"), QStringLiteral("𠮷写真1.jpg\r\n").toUtf8());
    EXPECT_EQ(file("PICT-ADD-CAB.csv"), QStringLiteral("𠮷写真2.jpg\r\n").toUtf8());
    (void)b;
}

// A fifth file that cannot be made: the run stops with that failure, the last files stay
// whole and no time is recorded.
TEST_P(MarketplaceFiles, AFileThatCannotBeMadeKeepsTheLastFiles) {
    product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤"), 1, 1, 1);
    exec("update TBLprod set RKTNkataban='k-1-1',RKTNitemCat='x\r'", {});
    QFile last(QDir(dir.path()).filePath(QStringLiteral("item-1.csv")));
    ASSERT_TRUE(last.open(QIODevice::WriteOnly));
    last.write("last run\r\n");
    last.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PICT-DEL-GOLD.csv")));
    EXPECT_FAILED(Put::run(dir.path()));
    EXPECT_EQ(file("item-1.csv"), QByteArray("last run\r\n"));
    EXPECT_EQ(file("item-2.csv"), QByteArray("<missing>"));
    EXPECT_EQ(text(QStringLiteral("select RKTNdateLastSend from TBLdefParam")), QStringLiteral("<null>"));
}

TALVEX_BOTH_ENGINES(MarketplaceFiles);

}  // namespace
