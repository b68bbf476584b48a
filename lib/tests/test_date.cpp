/*
 * Pins down how typed text becomes dates and times: which texts pass the checks, what normal form
 * they are written in, how a day past the month's end is treated, how the span between two dates
 * is counted, and which last days and weekday names come out. The tests run tables of cases
 * through loops of EXPECT_EQ, so a failing row is reported and the rows after it still run. They
 * share the program's clock, which the fixture fixes before each test, because a date typed
 * without a year takes its year from there.
 */
#include <gtest/gtest.h>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAdate.h"

namespace {

// Dates of the "current year" are read in 2026.
class DateTest : public ::testing::Test {
protected:
    // With the clock held in 2026, "1/5" means 2026-01-05 and "2/1" falls in a February of 28
    // days, whatever day the tests are run on.
    void SetUp() override { QUBRAsetClock(QDateTime(QDate(2026, 7, 4), QTime(9, 30))); }
    // Replaces the fixed time with a null QDateTime, so that 2026 does not carry over into tests
    // run later in the same process.
    void TearDown() override { QUBRAsetClock(QDateTime()); }
};

struct Check {
    QString text;
    bool accepted;
};

struct Make {
    QString text;
    // Empty where no date can be made. Qt's == holds a null and an empty QString equal, so these
    // rows do not tell which of the two comes back.
    QString made;
};

TEST_F(DateTest, CheckAcceptsTypedDatesAndRejectsImpossibleParts) {
    // The empty text passes while blanks alone do not, so a field may be left out but not filled
    // with spaces. Two parts are read as month and day, which is why "2024-1" fails. 1900-2-29
    // would be refused for its year alone; the clamp test is where the leap rule for 1900 shows by
    // itself.
    const Check cases[] = {
        {QString(), true},
        {QStringLiteral("   "), false},
        {QStringLiteral("1/5"), true},
        {QStringLiteral("２０２４／１／５"), true},
        {QStringLiteral("2024.1.5"), true},
        {QStringLiteral("2024\u22121\u22125"), true},   // minus sign folds to "-"
        {QStringLiteral("2024\uFF0D1\uFF0D5"), false},  // full-width hyphen-minus does not
        {QStringLiteral("２０２４．１．５"), false},    // nor the full-width full stop
        {QStringLiteral("2024-2-29"), true},
        {QStringLiteral("2026-2-28"), true},
        // A day the month lacks is no date: it is never taken for a nearby one.
        {QStringLiteral("2024-2-30"), false},
        {QStringLiteral("2026-2-29"), false},
        {QStringLiteral("1900-2-29"), false},
        {QStringLiteral("2000-2-29"), true},
        {QStringLiteral("2024-4-31"), false},
        {QStringLiteral("2-30"), false},
        {QStringLiteral("0000-00-00"), false},
        {QStringLiteral("9999-99-99"), false},
        {QStringLiteral("2024-13-1"), false},
        {QStringLiteral("2024-0-5"), false},
        {QStringLiteral("2024-1-32"), false},
        {QStringLiteral("2024-1"), false},  // month 2024 of this year
        {QStringLiteral("20240105"), false},
        // A year the program cannot hold: 1900 and before stand for "no date".
        {QStringLiteral("24-1-5"), false},
        {QStringLiteral("26-2-3"), false},
        {QStringLiteral("0026-02-03"), false},
        {QStringLiteral("1900-12-31"), false},
        {QStringLiteral("1901-1-1"), true},
        {QStringLiteral("2024-1-5-9"), true},
        {QStringLiteral("2024 - 1 - 5"), true},
        {QStringLiteral("9999-12-31"), true},
        {QStringLiteral("10000-1-1"), false},  // no four-digit year
        {QStringLiteral("99999999999999999999-1-1"), false},
    };
    for (const Check& c : cases) EXPECT_EQ(QUBRAcheckDateFormat(c.text), c.accepted) << c.text.toStdString();
}

// The normal form of a date changes no day; a text that is no date makes no date.
TEST_F(DateTest, MakeWritesTheDayTypedAndNoOther) {
    // The empty text passes the check but makes no date here, so an accepted text is not yet proof
    // of a date.
    const Make cases[] = {
        {QStringLiteral("2024-2-29"), QStringLiteral("2024-02-29")},
        {QStringLiteral("1/5"), QStringLiteral("2026-01-05")},
        {QStringLiteral("１２／２４"), QStringLiteral("2026-12-24")},
        {QStringLiteral("24-1-5"), QString()},
        {QStringLiteral("0001-1-1"), QString()},
        {QStringLiteral("1901-1-1"), QStringLiteral("1901-01-01")},
        {QStringLiteral("9999-12-31"), QStringLiteral("9999-12-31")},
        {QStringLiteral("2026-2-30"), QString()},
        {QStringLiteral("2026-13-01"), QString()},
        {QStringLiteral("9999-99-99"), QString()},
        {QStringLiteral("0000-00-00"), QString()},
        {QStringLiteral("12345-6-7"), QString()},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    for (const Make& c : cases) EXPECT_EQ(QUBRAmakeDateFormat(c.text), c.made) << c.text.toStdString();
}

// A date the program derives or reads back is brought to the month's last day by name; a
// month past 12 or a day past 31 is still no date.
TEST_F(DateTest, ClampTakesADayPastTheMonthsEndAsItsLastDay) {
    // The day is only ever brought down, and only from 31 or less: 2024-2-31 gives the 29th, while
    // day 0 and day 32 give nothing. The lower limit on years does not hold here: 0001-1-1 is
    // kept, though the make function refuses it.
    const Make cases[] = {
        {QStringLiteral("2024-2-31"), QStringLiteral("2024-02-29")},
        {QStringLiteral("2023-2-31"), QStringLiteral("2023-02-28")},
        {QStringLiteral("1900-2-29"), QStringLiteral("1900-02-28")},
        {QStringLiteral("2000-2-30"), QStringLiteral("2000-02-29")},
        {QStringLiteral("2024-4-31"), QStringLiteral("2024-04-30")},
        {QStringLiteral("2024-4-30"), QStringLiteral("2024-04-30")},
        {QStringLiteral("1/5"), QStringLiteral("2026-01-05")},
        {QStringLiteral("0001-1-1"), QStringLiteral("0001-01-01")},
        {QStringLiteral("2024-13-1"), QString()},
        {QStringLiteral("2024-1-32"), QString()},
        {QStringLiteral("2024-1-0"), QString()},
        {QStringLiteral("12345-6-7"), QString()},
        {QString(), QString()},
    };
    for (const Make& c : cases) EXPECT_EQ(QUBRAclampDateFormat(c.text), c.made) << c.text.toStdString();
}

TEST_F(DateTest, TimesAreCheckedAndLimited) {
    const Check checks[] = {
        {QString(), true},
        {QStringLiteral("12:30"), true},
        {QStringLiteral("24:00"), false},
        {QStringLiteral("12:60"), false},
        {QStringLiteral("\u22121:00"), false},
        {QStringLiteral("12.30"), true},
        {QStringLiteral("23:59:59"), true},
        {QStringLiteral("0:0:60"), false},
    };
    for (const Check& c : checks) EXPECT_EQ(QUBRAcheckTimeFormat(c.text), c.accepted) << c.text.toStdString();

    // Here parts past their limit are cut, where the check refuses them. Each part is cut by
    // itself with no carry, so 12:75 becomes 12:59:00 and not 13:15:00. A dot separates parts and
    // is no decimal point: 9.5 is five past nine. An empty text becomes midnight.
    const Make makes[] = {
        {QString(), QStringLiteral("00:00:00")},
        {QStringLiteral("9"), QStringLiteral("09:00:00")},
        {QStringLiteral("9.5"), QStringLiteral("09:05:00")},
        {QStringLiteral("12-30"), QStringLiteral("12:30:00")},
        {QStringLiteral("１２：３０"), QStringLiteral("12:30:00")},
        {QStringLiteral("25:70:80"), QStringLiteral("23:59:59")},
        {QStringLiteral("12:75"), QStringLiteral("12:59:00")},
    };
    for (const Make& c : makes) EXPECT_EQ(QUBRAmakeTimeFormat(c.text), c.made) << c.text.toStdString();
}

TEST_F(DateTest, CountYMDCountsWholeYearsMonthsAndDays) {
    // Whole years are taken first, then months, then the days left: from 2020-06-15, two years
    // reach 2022-06-15, eleven months 2023-05-15, and five days 2023-05-20. From 2024-02-29 to
    // 2028-02-29 the start counts as the 28th, hence "4 0 1" although 2028 has a 29th.
    const struct {
        const char* from;
        const char* to;
        // Decides what an end before the start gives: the same span as with the dates swapped, or
        // zeros.
        bool zeroWhenReversed;
        // Years, months and days. "-1 -1 -1" means that one of the texts is no date, which keeps
        // it apart from the "0 0 0" of a single day.
        const char* count;
    } cases[] = {
        {"2020-03-15", "2023-05-20", false, "3 2 5"},
        {"2020-06-15", "2023-05-20", false, "2 11 5"},
        {"2020-06-15", "2020-06-15", false, "0 0 0"},
        {"2020-02-29", "2021-02-28", false, "1 0 0"},
        {"2023-05-20", "2020-03-15", false, "3 2 5"},
        {"2023-05-20", "2020-03-15", true, "0 0 0"},
        {"", "2020-03-15", false, "-1 -1 -1"},
        {"2020-03-15", " ", false, "-1 -1 -1"},
        {"2020-13-15", "2021-03-15", false, "-1 -1 -1"},
        {"2021-02-29", "2021-03-15", false, "-1 -1 -1"},
        {"2019-12-31", "2020-01-01", false, "0 0 1"},
        {"2020-01-15", "2021-01-14", false, "0 11 30"},
        // Month steps end on the last day of a shorter month and keep counting from the start day.
        {"2023-01-31", "2023-03-01", false, "0 1 1"},
        {"2023-03-31", "2023-05-01", false, "0 1 1"},
        {"2023-01-31", "2023-03-31", false, "0 2 0"},
        {"2024-01-31", "2024-02-29", false, "0 1 0"},
        // 29 February becomes the 28th only when the count reaches into another year.
        {"2024-02-29", "2024-03-01", false, "0 0 1"},
        {"2024-02-29", "2025-03-01", false, "1 0 1"},
        {"2024-02-29", "2028-02-29", false, "4 0 1"},
        {"1/5", "2026-02-05", false, "0 1 0"},
        {"1901-01-01", "9999-12-31", false, "8098 11 30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QUBRAcountYMD(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.zeroWhenReversed),
                  QString::fromLatin1(c.count))
            << c.from << " .. " << c.to;
}

TEST_F(DateTest, LastDayOfMonthAndDayNames) {
    // A text that is no date comes back exactly as given, neither emptied nor clamped: 2023-2-30
    // stays as typed, although its month is clear.
    const Make cases[] = {
        {QStringLiteral("2024-2-10"), QStringLiteral("2024-02-29")},
        {QStringLiteral("2023-2-10"), QStringLiteral("2023-02-28")},
        {QStringLiteral("2024-12-5"), QStringLiteral("2024-12-31")},
        {QStringLiteral("2/1"), QStringLiteral("2026-02-28")},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("2023-2-30"), QStringLiteral("2023-2-30")},
        {QString(), QString()},
        {QStringLiteral(" "), QStringLiteral(" ")},
    };
    for (const Make& c : cases) EXPECT_EQ(QUBRAgetLastDayOfMonth(c.text), c.made) << c.text.toStdString();

    const QStringList names = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                               QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                               QStringLiteral("土")};
    // Day 1 is Sunday. QDate::dayOfWeek() counts differently, with 1 for Monday and 7 for Sunday,
    // so its result does not fit here unconverted.
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(QUBRAgetJapaneseDayName(d, false), names[d - 1]) << d;
    // The flag puts brackets round Sunday only; Monday stays bare with the same flag.
    EXPECT_EQ(QUBRAgetJapaneseDayName(1, true), QStringLiteral("(日)"));
    EXPECT_EQ(QUBRAgetJapaneseDayName(2, true), QStringLiteral("月"));
    // Numbers just outside 1 to 7 fall back to Sunday instead of wrapping round: 0 does not give
    // Saturday.
    EXPECT_EQ(QUBRAgetJapaneseDayName(0, false), QStringLiteral("日"));
    EXPECT_EQ(QUBRAgetJapaneseDayName(8, true), QStringLiteral("(日)"));
}

}  // namespace
