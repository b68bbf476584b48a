#include <gtest/gtest.h>

#include <limits>

#include "lib/QUBRAformat.h"

namespace {

QUBRAcurrency cur(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

// Every pattern the program formats with, over the edges: zero, a value that rounds
// to zero, a negative one, the halves at the last decimal shown (0.005, 2.675, 1.005,
// which binary doubles round apart) and twelve whole digits.
TEST(Format, EveryPatternOverTheEdges) {
    const struct {
        const char* pattern;
        const char* value;
        const char* text;
    } cases[] = {
        // Whole, grouped; no zero section: zero by the first section.
        {"###,###,##0;-###,###,##0", "1234567", "1,234,567"},
        {"###,###,##0;-###,###,##0", "-5000", "-5,000"},
        {"###,###,##0;-###,###,##0", "0", "0"},
        {"###,###,##0;-###,###,##0", "-0.4", "0"},
        {"###,###,##0;-###,###,##0", "1234.5", "1,235"},
        {"###,###,##0;-###,###,##0", "-1234.5", "-1,235"},
        {"###,###,##0;-###,###,##0", "1000000000", "1,000,000,000"},
        {"###,###,##0;-###,###,##0", "999999999999", "999,999,999,999"},
        {"###,###,##0;-###,###,##0", "-999999999999", "-999,999,999,999"},
        {"###,###,##0;-###,###,##0;0", "0.005", "0"},
        {"###,###,##0;-###,###,##0;0", "0.5", "1"},
        {"###,###,##0;-###,###,##0;0", "100", "100"},
        // Two decimals.
        {"###,###,##0.00;-###,###,##0.00", "2.675", "2.68"},
        {"###,###,##0.00;-###,###,##0.00", "1.005", "1.01"},
        {"###,###,##0.00;-###,###,##0.00", "-1.005", "-1.01"},
        {"###,###,##0.00;-###,###,##0.00", "0.005", "0.01"},
        {"###,###,##0.00;-###,###,##0.00", "0.0049", "0.00"},
        {"###,###,##0.00;-###,###,##0.00", "0", "0.00"},
        {"###,###,##0.00;-###,###,##0.00", "-0.5", "-0.50"},
        {"###,###,##0.00;-###,###,##0.00", "999999999999.99", "999,999,999,999.99"},
        {"###,###,##0.00;-###,###,##0.00", "1234567", "1,234,567.00"},
        {"###,###,##0.00;-###,###,##0.00", "-5000", "-5,000.00"},
        {"###,###,##0.00;-###,###,##0.00;0.00", "-0.001", "0.00"},
        {"###########0.00;-###########0.00;0", "0", "0"},
        {"###########0.00;-###########0.00;0", "1234567.125", "1234567.13"},
        {"###########0.00;-###########0.00;0", "-999999999999", "-999999999999.00"},
        // Zero shown blank: only "#" in the first section, or an empty zero section.
        {"#,###,###;-#,###,###", "0", ""},
        {"#,###,###;-#,###,###", "0.4", ""},
        {"#,###,###;-#,###,###", "-1234", "-1,234"},
        {"###,###,###,##0;-###,###,###,##0;;0", "0", ""},
        {"###,###,###,##0;-###,###,###,##0;;0", "-999999999999", "-999,999,999,999"},
        // No digit before the point when the whole part is 0, but at least one below zero.
        {"###.00;-##0.00;0", "0.5", ".50"},
        {"###.00;-##0.00;0", "-0.5", "-0.50"},
        {"###.00;-##0.00;0", "5", "5.00"},
        {"###.00;-##0.00;0", "0", "0"},
        {"###,###,###.00;-###,###,###.00;0.00", "0.5", ".50"},
        {"###,###,###.00;-###,###,###.00;0.00", "0", "0.00"},
        {"###,###,###;-###,###,###;0", "1234567", "1,234,567"},
        // Plain, no grouping.
        {"########0;-########0;0", "-1234", "-1234"},
        {"########0;-########0;0", "999999999999", "999999999999"},
        {"########0.####;-########0.####;0", "1234.5", "1234.5"},
        {"########0.####;-########0.####;0", "-0.0001", "-0.0001"},
        {"########0.####;-########0.####;0", "7", "7"},
        {"########0.000;-#######0.000;0", "2.0005", "2.001"},
        {"##0.00;-##0.00;0", "0.05", "0.05"},
        {"##0.00;-##0.00;0", "0.1", "0.10"},
        {"##0.00", "0.085", "0.09"},
        {"#0.00", "0", "0.00"},
        {"#########0", "2.5", "3"},
        {"#########0", "-2.5", "-3"},
        // A different negative section: stock quantities with decimals below zero.
        {"###,###,##0;-###,###,##0.00", "-3", "-3.00"},
        {"###,###,##0;-###,###,##0.00", "3", "3"},
        // The minus sign only for a negative value, where the pattern puts it.
        {"-###,###,##0.00", "1234.5", "1,234.50"},
        {"-###,###,##0.00", "-3", "-3.00"},
        {"-###,###,##0.00", "0", "0.00"},
        {"-##.###", "0.05", ".05"},
        {"-##.###", "-1.5", "-1.5"},
        // Leading zeros and text around the number.
        {"0000", "2026", "2026"},
        {"00", "7", "07"},
        {"00000", "42", "00042"},
        {"00", "105", "105"},
        {"#,##0", "1000", "1,000"},
        {"¥#,##0円", "-1500", "-¥1,500円"},
        {"###,##0;(###,##0);0", "-1500", "(1,500)"},
    };
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(QUBRAformat::number(cur(c.value), pattern), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
        // A pattern read once gives what the shared cache gives.
        EXPECT_EQ(QUBRAnumberFormat(pattern).apply(cur(c.value)), QString::fromUtf8(c.text));
    }
}

// Patterns taken in turn, more of them than are kept at hand, each twice running and
// with padded and grouped whole parts: every call gives what its own pattern gives.
TEST(Format, PatternsInTurnKeepTheirOwnFormat) {
    const char* patterns[] = {"########0;-########0;0", "000000", "0,000,000", "###,###,##0.00",
                              "#,##0円", "-##0;(##0)", "00.0", "###,###,##0;-###,###,##0;0"};
    const char* values[] = {"0", "7", "-1234.5", "1234567", "0.25"};
    for (int round = 0; round < 3; ++round)
        for (const char* value : values)
            for (const char* p : patterns) {
                const QString pattern = QString::fromUtf8(p);
                const QString expected = QUBRAnumberFormat(pattern).apply(cur(value));
                EXPECT_EQ(QUBRAformat::number(cur(value), pattern), expected) << p << " " << value;
            }
    EXPECT_EQ(QUBRAformat::number(cur("1234567"), u"0,000,000,000"), QStringLiteral("0,001,234,567"));
    EXPECT_EQ(QUBRAformat::number(cur("7"), u"000000"), QStringLiteral("000007"));
}

TEST(Format, DoublesAndWholeNumbersReadTheirDecimalValue) {
    // 2.675 and 1.005 are below the half in binary; their decimal value is the half.
    EXPECT_EQ(QUBRAformat::number(2.675, u"##0.00"), QStringLiteral("2.68"));
    EXPECT_EQ(QUBRAformat::number(1.005, u"##0.00"), QStringLiteral("1.01"));
    EXPECT_EQ(QUBRAformat::number(100 * 1.1, u"########0"), QStringLiteral("110"));
    const QUBRAnumberFormat whole(QUBRAformat::kWhole);
    EXPECT_EQ(whole.apply(qint64(999999999999)), QStringLiteral("999,999,999,999"));
    EXPECT_EQ(whole.apply(qint64(-42)), QStringLiteral("-42"));
    EXPECT_EQ(whole.apply(std::numeric_limits<qint64>::min()),
              whole.apply(-QUBRAcurrency::fromUnits(std::numeric_limits<qint64>::max())));
}

TEST(Format, WholeOrTwoDecimals) {
    const struct {
        const char* value;
        const char* text;
    } cases[] = {{"1200", "1,200"},
                 {"-5", "-5"},
                 {"0.5", "0.50"},
                 {"1234.567", "1,234.57"},
                 {"-1234567", "-1,234,567"},
                 {"0", "0"},
                 {"0.005", "0.01"},
                 {"-0.004", "0.00"},
                 {"999999999999", "999,999,999,999"}};
    for (const auto& c : cases)
        EXPECT_EQ(QUBRAformat::wholeOrTwoDecimals(cur(c.value)), QString::fromLatin1(c.text)) << c.value;
}

TEST(Format, Dates) {
    const QDate d(2009, 3, 5);
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd", "2009-03-05"},
        {"yyyy年M月d日", "2009年3月5日"},
        {"yy/MM/dd", "09/03/05"},
        {"yyyyMMdd", "20090305"},
        {"M/d", "3/5"},
        {"(yyyy)", "(2009)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QUBRAformat::date(d, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text)) << c.pattern;
    EXPECT_EQ(QUBRAformat::date(QDate(1, 1, 1), QUBRAformat::kDate), QStringLiteral("0001-01-01"));
    EXPECT_EQ(QUBRAformat::date(QDate(), QUBRAformat::kDate), QString());
    EXPECT_EQ(QUBRAformat::dateTime(QDateTime(d, QTime(7, 4, 9)), u"yyyyMMdd-HHmmss"),
              QStringLiteral("20090305-070409"));
    EXPECT_EQ(QUBRAformat::dateTime(QDateTime(d, QTime(17, 0)), u"yyyy-MM-dd HH:mm:ss"),
              QStringLiteral("2009-03-05 17:00:00"));
}

}  // namespace
