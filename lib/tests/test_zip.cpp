/*
 * Checks how a postal code dictionary file is read, loaded into TBLqubraZIP and looked up again.
 * The fixture writes raw bytes to a temporary file, parses them into records and replaces the
 * table with these, so a test can compare one returned message and then query the database.
 * Lookups go through MSTqubraZIPX, while row counts come from a direct select. The code-part
 * padding is tested apart, without a database.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAzipDictionary.h"
#include "testsupport/CompanyTest.h"

namespace {

class ZipTest : public CompanyTest {
protected:
    // Each call truncates and rewrites the same file, so only the latest dictionary exists. The
    // local QFile closes on return, which flushes the bytes before the reader opens the path.
    QString writeDictionary(const QByteArray& bytes) {
        const QString path = dir_.path() + QStringLiteral("/zip.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // Returns an empty string on success, otherwise the reader's error or the message of the table
    // replacement. A read failure returns before replaceTable is called.
    QString load(const QByteArray& bytes) {
        QVector<QUBRAzipDictionary::Record> records;
        QString error;
        if (!QUBRAzipDictionary::read(writeDictionary(bytes), records, error)) return error;
        return QUBRAzipDictionary::replaceTable(records, nullptr).message();
    }
    int rows() { return QUBRA_SYS_DBsqlSelect(QStringLiteral("select * from TBLqubraZIP")).RecordCount(); }

    QTemporaryDir dir_;
};

// The first part is filled with zeros on the right and keeps its first three digits, the second is
// filled on the left and keeps its last four: "6" gives "600" and "0006", "12345" gives "123" and
// "2345".
TEST(ZipDictionary, CodePartsAreFilledAndCut) {
    const struct {
        const char* in;
        const char* zip1;
        const char* zip2;
    } cases[] = {{"6", "600", "0006"},
                 {"060", "060", "0060"},
                 {"0601", "060", "0601"},
                 {"12345", "123", "2345"},
                 {"", "000", "0000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QUBRAzipDictionary::normaliseZip1(QString::fromUtf8(c.in)), QString::fromUtf8(c.zip1))
            << c.in;
        EXPECT_EQ(QUBRAzipDictionary::normaliseZip2(QString::fromUtf8(c.in)), QString::fromUtf8(c.zip2))
            << c.in;
    }
}

TEST_P(ZipTest, DictionaryLoadsAndLooksUp) {
    // Mixed line ends; the line after the announced count is ignored.
    const QString text = QStringLiteral(
        "3\r\n100\t0001\t東京都千代田区千代田\r\n"
        "530\t1\t大阪府大阪市北区梅田\n"
        "060\t42\t北海道札幌市中央区 O'Brien ビル\\\r"
        "999\t9999\t読まれない\n");
    ASSERT_EQ(load(text.toUtf8()), QString());
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("100"), QStringLiteral("0001")),
              QStringLiteral("東京都千代田区千代田"));
    // The file holds "1" as the second part; the row is found under the filled form "0001".
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("530"), QStringLiteral("0001")),
              QStringLiteral("大阪府大阪市北区梅田"));
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("060"), QStringLiteral("0042")),
              QStringLiteral("北海道札幌市中央区 O'Brien ビル\\"));
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("999"), QStringLiteral("9999")), QString());
    // A typed code is a value, never SQL.
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("100') or ('1'='1"), QStringLiteral("x")), QString());

    // Shift_JIS files load too.
    QStringEncoder sjis("Shift_JIS");
    ASSERT_EQ(load(sjis.encode(QStringLiteral("1\n150\t0002\t東京都渋谷区渋谷\n"))), QString());
    EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("150"), QStringLiteral("0002")),
              QStringLiteral("東京都渋谷区渋谷"));
    EXPECT_EQ(rows(), 1);  // the whole table was replaced
}

TEST_P(ZipTest, BadFileChangesNothing) {
    ASSERT_EQ(load("1\n100\t0001\t東京都千代田区千代田\n"), QString());
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"5\n100\t0001\tA\n100\t0002\tB\n", "途中で終わっています"},
        {"abc\n100\t0001\tA\n", "件数がありません"},
        {"2\n100\t0001\tA\n1000001 no tabs\n", "3 行目の形式が正しくありません"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(load(c.file).contains(QString::fromUtf8(c.message))) << c.file;
        EXPECT_EQ(rows(), 1) << c.file;
        EXPECT_EQ(MSTqubraZIPX->searchData(QStringLiteral("100"), QStringLiteral("0001")),
                  QStringLiteral("東京都千代田区千代田"));
    }
}

TEST_P(ZipTest, TableIsCreatedAtOpenAndKeepsItsRows) {
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(load("1\n100\t0001\tA\n"), QString());
    reopen();
    EXPECT_EQ(rows(), 1);
}

TALVEX_BOTH_ENGINES(ZipTest);

}  // namespace
