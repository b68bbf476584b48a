#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "lib/QUBRAexportWriter.h"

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
    ASSERT_TRUE(w.open());
    // The lines after one with a substitute are encoded as before it.
    const QStringList lines = {QStringLiteral("名前\t金額"), QStringLiteral("𠮷田\t¥500"),
                               QStringLiteral("山田①\t¥1,000"), QStringLiteral("𠮷")};
    QByteArray expected;
    for (const QString& l : lines) {
        w.writeLine(l);
        expected += QUBRAexportWriter::encode(l) + "\r\n";
    }
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(w.substituted(), 2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(all.contains("\\500\r\n\x8E\x52\x93\x63\x87\x40\t\\1,000\r\n"));
    QFile::remove(path);
}

}  // namespace
