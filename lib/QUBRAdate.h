#pragma once

#include <QString>

// Typed dates and times: checking, completing and normalising them into the texts
// the system stores and compares ("YYYY-MM-DD", "HH:MM:SS"), and the bit of calendar
// arithmetic the windows need. Gregorian calendar; a year is taken as written, and a
// typed year must lie in 1901..9999: "24-1-5" is no date (not the year 24, nor 2024),
// as 1900 and before stand for "no date" in what the program stores. The year of a date typed
// as month and day alone is that of QUBRAstampNow(), the clock a new slip is dated by, while a
// company is open (QUBRAtoday()'s with none).
//
// Use: test a typed text with the check function, handle the blank text yourself
// (it passes the check), then normalise it with the make function. A typed date is never
// moved to another day: a day the calendar lacks is refused, not made into a nearby one.
// Only a date the program derives itself (a day past the month's end) is brought to the
// month's last day, by QUBRAclampDateFormat.

// True for the empty text and for a day of the calendar: year 1901..9999, month 1..12 and a
// day the month has ("2024-2-29" passes, "2023-2-29" and "2024-4-31" do not). "1/5" is
// 5 January of this year.
bool QUBRAcheckDateFormat(const QString& text);
// "YYYY-MM-DD" of a text the check accepts; the empty text for a blank text and for one
// that is no date.
QString QUBRAmakeDateFormat(const QString& text);
// For a date the program derives or reads back, never for a typed one: "YYYY-MM-DD" of a
// text whose year is 1..9999 (what is stored may be older), month 1..12 and day 1..31, a
// day past the month's end taken as its last day ("2026-2-31" gives "2026-02-28"); the
// empty text for any other text.
QString QUBRAclampDateFormat(const QString& text);
// What a user is told of a date field whose text `typed` is no day of the calendar, the
// field named by its caption ("「入金日」の「2026-02-30」は，ない日付です。…").
QString QUBRAnoSuchDayMessage(const QString& caption, const QString& typed);

// True for the empty text and for hours 0..23, minutes and seconds 0..59 (fields split at ":").
bool QUBRAcheckTimeFormat(const QString& text);
// Limits every part into range and gives "HH:MM:SS"; ".", "-" and ":" separate the fields.
QString QUBRAmakeTimeFormat(const QString& text);

// Whole years, months and days from the earlier date to the later one, as "Y M D"
// ("3 2 5"); "-1 -1 -1" when either text is blank or no date. When the second date is
// before the first: "0 0 0" if zeroWhenReversed, otherwise the dates are swapped.
QString QUBRAcountYMD(const QString& first, const QString& second, bool zeroWhenReversed);

// The last day of the text's month as a date text; a blank or invalid text comes back unchanged.
QString QUBRAgetLastDayOfMonth(const QString& text);

// 2 "月" .. 7 "土"; 1 and any other value "日", or "(日)" when parenthesisedSunday.
QString QUBRAgetJapaneseDayName(int dayOfWeek, bool parenthesisedSunday);
