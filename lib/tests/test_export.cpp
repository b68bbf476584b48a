#include <gtest/gtest.h>

#include <QFile>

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
    w.writeLine(QStringLiteral("名前\t金額"));
    w.writeLine(QStringLiteral("𠮷田\t¥500"));
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(w.substituted(), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_TRUE(all.endsWith("\\500\r\n"));
    EXPECT_EQ(all.count("\r\n"), 2);
    QFile::remove(path);
}

}  // namespace
