// The web store's PROD.DAT and OPT2.DAT: their lines without a database, and the two files
// of a company byte for byte on both engines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "editions/HDMRwebStoreFiles.h"
#include "editions/tests/MarketplaceTest.h"
#include "testsupport/DialogScript.h"

namespace {

using Web = HDMRwebStoreFiles;

QUBRAcurrency yen(double x) {
    return QUBRAcurrency::fromDouble(x);
}

TEST(WebStoreLines, DiscountsAndFields) {
    struct Case {
        double list, selling;
        const char* text;
    };
    for (const Case& c : {Case{10000, 7980, "21% OFF!"}, Case{10000, 12000, "-20% OFF!"},
                          Case{3, 2, "34% OFF!"}, Case{0, 500, ""}})
        EXPECT_EQ(Web::discount(yen(c.list), yen(c.selling)), QString::fromUtf8(c.text)) << c.list;
    EXPECT_EQ(Web::field(QStringLiteral("a\tb\rc\nd\r\ne")), QStringLiteral("a b<BR>c<BR>d<BR>e"));
}

// Items are runs of one spaceless model number; each item's variants in stock come first,
// then its line with their count; prices tax-included exactly.
TEST(WebStoreLines, ItemsAndVariants) {
    const auto product = [](qint32 code, const char* kataban, const char* name, double list, double selling,
                            qint64 stock) {
        Web::Product p;
        p.U_CODE = code;
        p.PcatU_CODE = 5;
        p.PcatU_CODE2 = 46;
        p.PcatU_CODE3 = 210;
        p.kataban = QString::fromUtf8(kataban);
        p.name = QString::fromUtf8(name);
        p.memo = QStringLiteral("説明\r二行目");
        p.Uprice1 = QUBRAcurrency::fromDouble(list);
        p.Uprice2 = QUBRAcurrency::fromDouble(selling);
        p.stock = stock;
        return p;
    };
    Web::Product hat = product(4, "ab1", "帽子", 980, 980, 0);
    hat.PcatU_CODE = 6;  // a category that is gone
    const Web::Lines l = Web::lines(
        {product(1, "AB 1", "シャツ：赤 M:ｂａｇ　１:5", 10000, 7980, 2),
         product(2, "AB1", "シャツ:青:x:1", 100, 100, 0), product(3, "AB1", "シャツ:白:x:1", 100, 100, 4),
         hat},
        [](qint32 code) {
            return code == 5 ? Web::Category{true, 7, QStringLiteral("ＡＢ Ｃ：エー")} : Web::Category{};
        },
        QUBRAcurrency::fromUnits(11000));
    EXPECT_EQ(l.opt2,
              (QVector<QString>{
                  "1\t赤M\t11000\t8778\t0\t0\t\t1\t21% OFF!\t11,000→<FONT COLOR=\"#FF0000\">\t79\t0\t*\t",
                  "1\t白\t110\t110\t1\t0\t\t3\t\t\t1\t1\t*\t"}));
    EXPECT_EQ(l.prod,
              (QVector<QString>{
                  "1\t7\t210\tAB1\tシャツ\t説明<BR>二行目\t\t\t1\t\t5\tbag10.jpg\tbag11.jpg\tbag12.jpg\t"
                  "bag13.jpg\tbag14.jpg\t2\t0\tABC\tエー\t0\t0\t*\t",
                  "4\t\t210\tab1\t帽子\t説明<BR>二行目\t\t\t1\t\t0\t0.jpg\t\t\t\t\t0\t0\t\t\t0\t0\t*\t"}));
}

class WebStoreFiles : public MarketplaceTest {};

// The files of a company: retired products left out, this month's stock over all branches,
// a name outside the code page written with the substitute.
TEST_P(WebStoreFiles, TheTwoFilesOfACompany) {
    const qint32 a =
        product(QStringLiteral("K-1"), QStringLiteral("O'Brien 'x \\ 𠮷 \"q\":赤:p:1"), 3000, 3000, 2);
    product(QStringLiteral("K-1"), QStringLiteral("x:青"), 3000, 3000, 0, -1, true);
    exec("update TBLprod set memo=? where U_CODE=?", {QStringLiteral("a\tb"), a});
    QTemporaryDir dir;
    QFile old(QDir(dir.path()).filePath(QStringLiteral("PROD.DAT")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old line\r\nmore\r\n");
    old.close();
    DialogScript notices;
    notices.acknowledgeNotices();
    ASSERT_DONE(Web::HDMRputDataHONTEN(dir.path()));
    const auto read = [&](const char* name) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString code = QString::number(a);
    // The expected text has no yen sign and nothing outside the code page: a plain encoder,
    // not the writer under test, gives its bytes.
    const auto encode = [](const QString& text) {
        QStringEncoder shiftJis("Shift_JIS");
        return QByteArray(shiftJis.encode(text));
    };
    EXPECT_EQ(
        read("OPT2.DAT"),
        encode(code + "\t赤\t3300\t3300\t1\t0\t\t" + code + "\t\t\t30\t30\t*\t") + "\r\n");
    EXPECT_EQ(
        read("PROD.DAT"),
        encode(code + "\t1\t" + QString::number(directory) +
                                  "\tK-1\tO'Brien 'x \\ 〓 \"q\"\ta "
                                  "b\t\t\t\t\t1\tp0.jpg\tp1.jpg\t\t\t\t1\t0\tABC\tエービーシー\t0\t0\t*\t") +
            "\r\n");
}

TALVEX_BOTH_ENGINES(WebStoreFiles);

}  // namespace
