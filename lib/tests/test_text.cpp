#include <gtest/gtest.h>

#include <climits>

#include <QSet>

#include <limits>

#include "lib/QUBRAtext.h"

namespace {

struct Case {
    QString in;
    QString out;
};

// Each table maps character i of "from" to character i of "to"; a length slip would shift every pair after
// it.
TEST(TextTables, FromAndToMatchCharacterForCharacter) {
    const QList<int> pairs = {79, 79, 80, 9};
    ASSERT_EQ(QUBRAconversionTables().size(), pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QUBRAconversionTable& t = QUBRAconversionTables()[i];
        const QList<uint> from = t.from.toUcs4();
        EXPECT_EQ(from.size(), pairs[i]) << t.name;
        EXPECT_EQ(t.to.toUcs4().size(), from.size()) << t.name;
        // The conversions walk UTF-16 units: every table character must lie in the BMP.
        EXPECT_EQ(t.from.size(), from.size()) << t.name;
        EXPECT_EQ(t.to.size(), from.size()) << t.name;
        EXPECT_EQ(QSet<uint>(from.begin(), from.end()).size(), from.size())
            << t.name << " repeats a character";
    }
}

TEST(TextFolding, TablesConvertOnlyTheirOwnCharacters) {
    const struct {
        QString (*fn)(const QString&);
        QString in;
        QString out;
    } cases[] = {
        {QUBRAzenToHan, QStringLiteral("ＡＢＣ１２３ｘ"), QStringLiteral("ABC123x")},
        {QUBRAzenToHan, QStringLiteral("1\u2212\u2019\u3000"), QStringLiteral("1-' ")},
        // Full-width hyphen-minus, full stop and apostrophe are outside the table.
        {QUBRAzenToHan, QStringLiteral("\uFF0D\uFF0E\uFF07"), QStringLiteral("\uFF0D\uFF0E\uFF07")},
        {QUBRAhiraTokata, QStringLiteral("がっこう"), QStringLiteral("ガッコウ")},
        {QUBRAhiraTokata, QStringLiteral("ぢゔゝ"), QStringLiteral("ぢゔゝ")},
        {QUBRAzkataTohkata, QStringLiteral("ガパー"), QStringLiteral("ｶﾊｰ")},
        {QUBRAzkataTohkata, QStringLiteral("ヴヂ"), QStringLiteral("ヴヂ")},
        {QUBRAhkataToUpper, QStringLiteral("ｯｬッ"), QStringLiteral("ﾂﾔッ")},
        {QUBRAtrimAll, QStringLiteral(" \u3000 "), QString()},
        {QUBRAtrimAll, QStringLiteral(" a\tb\u3000"), QStringLiteral("a\tb")},
        // Characters outside the BMP pass through whole.
        {QUBRAzenToHan, QStringLiteral("𠮷Ａ"), QStringLiteral("𠮷A")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.in.toStdString();
}

TEST(TextSearchKey, FoldsEveryDifferenceASearchMustIgnore) {
    const Case cases[] = {
        {QStringLiteral("がっこう"), QStringLiteral("ｶﾂｺｳ")},
        {QStringLiteral("ガッコー"), QStringLiteral("ｶﾂｺ")},
        {QStringLiteral("ｶﾞｯｺｰ"), QStringLiteral("ｶﾂｺ")},
        {QStringLiteral("ＡＢＣ－１２３"), QStringLiteral("ABC123")},
        {QStringLiteral("Abc-123"), QStringLiteral("ABC123")},
        {QStringLiteral("ＴＥＬ：０３−１２３４"), QStringLiteral("TEL:031234")},
        {QStringLiteral("株式会社\u3000テスト"), QStringLiteral("株式会社ﾃｽﾄ")},
        {QStringLiteral("あ・い"), QStringLiteral("ｱ・ｲ")},
        {QStringLiteral("ヴァイオリン"), QStringLiteral("ヴｱｲｵﾘﾝ")},
        {QStringLiteral("ぢゃ ヂャ"), QStringLiteral("ぢﾔヂﾔ")},
        {QStringLiteral("O'Neil, 1,000。、’"), QStringLiteral("ONEIL1000")},
        {QStringLiteral("名前/ﾅﾏｴ/なまえ"), QStringLiteral("名前/ﾅﾏｴ/ﾅﾏｴ")},
        // Simple case mapping: one character stays one (ß has no single upper-case form).
        {QStringLiteral("éｂß"), QStringLiteral("ÉBß")},
        {QString(), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(QUBRAmakeSearchStr(c.in), c.out) << c.in.toStdString();
}

TEST(TextCharNest, CountsOpeningAgainstClosingMarks) {
    const QString lt = QStringLiteral("<");
    const QString gt = QStringLiteral(">");
    EXPECT_TRUE(QUBRAcheckCharNest(QStringLiteral("<b>x</b>"), lt, gt));
    EXPECT_FALSE(QUBRAcheckCharNest(QStringLiteral("a<b"), lt, gt));
    EXPECT_TRUE(QUBRAcheckCharNest(QStringLiteral("><"), lt, gt));
    EXPECT_TRUE(QUBRAcheckCharNest(QString(), lt, gt));
    // The same mark for both counts as opening; a mark of two characters never matches.
    EXPECT_FALSE(QUBRAcheckCharNest(QStringLiteral("\"a\""), QStringLiteral("\""), QStringLiteral("\"")));
    EXPECT_TRUE(QUBRAcheckCharNest(QStringLiteral("<<"), QStringLiteral("<<"), gt));
}

TEST(TextNumbers, ReadsTheNumberAtTheStartOfAText) {
    const struct {
        QString in;
        double value;
        QString plain;  // QUBRAnumStringToString
    } cases[] = {
        {QStringLiteral("1,234"), 1234, QStringLiteral("1234")},
        {QStringLiteral("1,234.50"), 1234.5, QStringLiteral("1234.5")},
        {QStringLiteral("-0.25"), -0.25, QStringLiteral("-0.25")},
        {QStringLiteral("12.34567"), 12.34567, QStringLiteral("12.3457")},
        {QStringLiteral("12.34565"), 12.34565, QStringLiteral("12.3457")},  // a tie goes away from zero
        {QStringLiteral("-12.34565"), -12.34565, QStringLiteral("-12.3457")},
        {QStringLiteral("0.00004"), 0.00004, QStringLiteral("0")},
        {QStringLiteral("-0.00004"), -0.00004, QStringLiteral("0")},
        {QStringLiteral("abc"), 0, QStringLiteral("0")},
        {QString(), 0, QStringLiteral("0")},
        {QStringLiteral("-7"), -7, QStringLiteral("-7")},
        {QStringLiteral("12abc"), 12, QStringLiteral("12")},
        {QStringLiteral("  +3.5kg"), 3.5, QStringLiteral("3.5")},
        {QStringLiteral(".5"), 0.5, QStringLiteral("0.5")},
        {QStringLiteral("1e3"), 1, QStringLiteral("1")},
        {QStringLiteral("-"), 0, QStringLiteral("0")},
        {QStringLiteral("12,345,678,901.2"), 12345678901.2, QStringLiteral("12345678901.2")},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(QUBRAval(c.in), c.value) << c.in.toStdString();
        EXPECT_EQ(QUBRAnumStringToString(c.in), c.plain) << c.in.toStdString();
    }
}

// A number read as an int is held to its bound, however long the text: a field's figure
// of n digits reads within ±(10^n - 1), anything else within the int range, never past it.
TEST(QUBRAvalInt, HoldsAnyTextWithinItsBound) {
    const QString forty(40, u'9');
    const QString fourHundred = QStringLiteral("1") + QString(400, u'0');
    const struct {
        QString text;
        int bound;
        int value;
    } cases[] = {
        {QString(), 9999, 0},
        {QStringLiteral("abc"), 9999, 0},
        {QStringLiteral("2026"), 9999, 2026},
        {QStringLiteral("202602301"), 9999, 9999},
        {QStringLiteral("-202602301"), 9999, -9999},
        {QStringLiteral("12.9"), 99, 12},
        {QStringLiteral("-12.9"), 99, -12},
        {QStringLiteral("2,147,483,647"), INT_MAX, INT_MAX},
        {QStringLiteral("2147483648"), INT_MAX, INT_MAX},
        {QStringLiteral("-2147483648"), INT_MAX, -INT_MAX},
        {forty, INT_MAX, INT_MAX},
        {QLatin1Char('-') + forty, INT_MAX, -INT_MAX},
        {fourHundred, 99, 99},
        {QLatin1Char('-') + fourHundred, INT_MAX, -INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QUBRAvalInt(c.text, c.bound), c.value) << c.text.left(20).toStdString();
}

// A sign, digits and grouping commas, full-width folded, with blanks around; blank is an
// entry without a value; fractions, words and stray signs are refused; a number past 64 bits
// reads as the bound of its sign, past every column's range.
TEST(QUBRAparseWhole, ReadsWholeNumbersOnly) {
    const struct {
        QString text;
        bool valid;
        std::optional<qint64> value;
    } cases[] = {
        {QStringLiteral("12"), true, 12},
        {QStringLiteral(" -5 "), true, -5},
        {QStringLiteral("+7"), true, 7},
        {QStringLiteral("1,234"), true, 1234},
        {QStringLiteral("0"), true, 0},
        {QStringLiteral("１２３"), true, 123},
        {QStringLiteral("－５，０００"), true, -5000},
        {QStringLiteral("1,234,567,890"), true, 1234567890},
        {QStringLiteral("9223372036854775807"), true, std::numeric_limits<qint64>::max()},
        {QStringLiteral("-9223372036854775807"), true, -std::numeric_limits<qint64>::max()},
        {QStringLiteral("9223372036854775808"), true, std::numeric_limits<qint64>::max()},
        {QStringLiteral("-99,999,999,999,999,999,999"), true, std::numeric_limits<qint64>::min()},
        {QStringLiteral("99999999999999999999x"), false, std::nullopt},
        {QStringLiteral("　 "), true, std::nullopt},
        {QStringLiteral(""), true, std::nullopt},
        {QStringLiteral("abc"), false, std::nullopt},
        {QStringLiteral("1.5"), false, std::nullopt},
        {QStringLiteral("-"), false, std::nullopt},
        {QStringLiteral("1-2"), false, std::nullopt},
        {QStringLiteral("1'; drop table TBLmotoK"), false, std::nullopt},
    };
    for (const auto& c : cases) {
        const QUBRAwholeEntry e = QUBRAparseWhole(c.text);
        EXPECT_EQ(e.valid, c.valid) << c.text.toStdString();
        if (c.valid) {
            EXPECT_EQ(e.value, c.value) << c.text.toStdString();
        }
    }
}

}  // namespace
