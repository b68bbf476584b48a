#include "lib/QUBRAdate.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <compare>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAstampClock.h"
#include "lib/QUBRAtext.h"

namespace {

constexpr int kLastYear = 9999;  // the date text has four digits for the year
// A typed date before this year is refused: the program stores 1900 and before as "no
// date" (the ledger months, the marks and the tax rates start after it), so "26-2-3"
// must not become a day of the year 26.
constexpr int kFirstTypedYear = 1901;

// A calendar date; QDate is avoided so that the years 1..99 and the arithmetic below
// stay plain and the same on every platform.
struct Ymd {
    qint64 y = 0;
    qint64 m = 0;
    qint64 d = 0;
    auto operator<=>(const Ymd&) const = default;
};

bool isLeap(qint64 y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

qint64 daysInMonth(qint64 y, qint64 m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Field i read as a number and cut to a whole one; a missing field is 0. Absurd sizes are
// held far outside every valid range instead of overflowing.
qint64 wholeField(const QStringList& fields, int i) {
    if (i >= fields.size()) return 0;
    return static_cast<qint64>(std::clamp(std::trunc(QUBRAval(fields[i])), -1e12, 1e12));
}

// The year of month and day typed alone: that of the clock a new slip's date and number come
// from (the server's, in this workstation's zone) while a company is open, so that "12/31"
// typed just after midnight on a workstation a few minutes ahead is no day of the year to
// come; with none open, this workstation's.
qint64 yearOfMonthAndDay() {
    return QUBRAdbIsOpen() ? QUBRAstampNow().date().year() : QUBRAtoday().year();
}

Ymd readDate(const QString& text) {
    QString t = QUBRAtrimAll(QUBRAzenToHan(text));
    t.replace(QLatin1Char('.'), QLatin1Char('-'));
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    QStringList fields = t.split(QLatin1Char('-'));
    // Month and day alone are a date of this year.
    if (fields.size() == 2) fields.prepend(QString::number(yearOfMonthAndDay()));
    return {wholeField(fields, 0), wholeField(fields, 1), wholeField(fields, 2)};
}

// A date whose parts are in range, the day up to 31 whatever the month.
bool inRange(const Ymd& r) {
    return r.y >= 1 && r.y <= kLastYear && r.m >= 1 && r.m <= 12 && r.d >= 1 && r.d <= 31;
}

// A day of the calendar that a user may type.
bool isDay(const Ymd& r) {
    return inRange(r) && r.y >= kFirstTypedYear && r.d <= daysInMonth(r.y, r.m);
}

QString dateText(const Ymd& r) {
    return QStringLiteral("%1-%2-%3")
        .arg(r.y, 4, 10, QLatin1Char('0'))
        .arg(r.m, 2, 10, QLatin1Char('0'))
        .arg(r.d, 2, 10, QLatin1Char('0'));
}

// k months later on the same day, or on the month's last day when it is shorter.
Ymd addMonths(const Ymd& r, qint64 k) {
    const qint64 months = r.y * 12 + (r.m - 1) + k;
    Ymd out{months / 12, months % 12 + 1, 0};
    out.d = std::min(r.d, daysInMonth(out.y, out.m));
    return out;
}

Ymd nextDay(const Ymd& r) {
    if (r.d < daysInMonth(r.y, r.m)) return {r.y, r.m, r.d + 1};
    if (r.m < 12) return {r.y, r.m + 1, 1};
    return {r.y + 1, 1, 1};
}

QList<qint64> readTime(const QString& t) {
    const QStringList fields = t.split(QLatin1Char(':'));
    return {wholeField(fields, 0), wholeField(fields, 1), wholeField(fields, 2)};
}

}  // namespace

bool QUBRAcheckDateFormat(const QString& text) {
    return text.isEmpty() || isDay(readDate(text));
}

QString QUBRAmakeDateFormat(const QString& text) {
    const Ymd r = readDate(text);
    return isDay(r) ? dateText(r) : QString();
}

QString QUBRAclampDateFormat(const QString& text) {
    Ymd r = readDate(text);
    if (!inRange(r)) return QString();
    r.d = std::min(r.d, daysInMonth(r.y, r.m));
    return dateText(r);
}

QString QUBRAnoSuchDayMessage(const QString& caption, const QString& typed) {
    return QStringLiteral("「") + caption + QStringLiteral("」の「") + typed.trimmed() +
           QStringLiteral("」は，ない日付です。正しい日付を入れてください。");
}

bool QUBRAcheckTimeFormat(const QString& text) {
    if (text.isEmpty()) return true;
    const QList<qint64> t = readTime(QUBRAtrimAll(QUBRAzenToHan(text)));
    return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[0] <= 23 && t[1] <= 59 && t[2] <= 59;
}

QString QUBRAmakeTimeFormat(const QString& text) {
    QString s = QUBRAtrimAll(QUBRAzenToHan(text));
    s.replace(QLatin1Char('.'), QLatin1Char(':'));
    s.replace(QLatin1Char('-'), QLatin1Char(':'));
    const QList<qint64> t = readTime(s);
    return QStringLiteral("%1:%2:%3")
        .arg(std::clamp<qint64>(t[0], 0, 23), 2, 10, QLatin1Char('0'))
        .arg(std::clamp<qint64>(t[1], 0, 59), 2, 10, QLatin1Char('0'))
        .arg(std::clamp<qint64>(t[2], 0, 59), 2, 10, QLatin1Char('0'));
}

QString QUBRAcountYMD(const QString& first, const QString& second, bool zeroWhenReversed) {
    for (const QString& t : {first, second})
        if (!QUBRAcheckDateFormat(t) || QUBRAtrimAll(t).isEmpty()) return QStringLiteral("-1 -1 -1");

    Ymd a = readDate(first);
    Ymd b = readDate(second);
    if (b < a) {
        if (zeroWhenReversed) return QStringLiteral("0 0 0");
        std::swap(a, b);
    }
    // A year counted from 29 February ends on 28 February; within one year the day stays.
    if (a.y != b.y && a.m == 2 && a.d == 29) a.d = 28;

    qint64 years = b.y - a.y - 1;
    Ymd c = a;
    if (years < 0)
        years = 0;
    else
        c.y = b.y - 1;

    // Months are counted from the start day each time (clamped to shorter months), so a start
    // on the 31st loses no days: 31 January to 1 March is one month and one day.
    qint64 months = 0;
    while (addMonths(c, months + 1) <= b) ++months;
    c = addMonths(c, months);
    if (months > 11) {
        ++years;
        months -= 12;
    }

    qint64 days = 0;
    for (c = nextDay(c); c <= b; c = nextDay(c)) ++days;
    return QStringLiteral("%1 %2 %3").arg(years).arg(months).arg(days);
}

QString QUBRAgetLastDayOfMonth(const QString& text) {
    if (!QUBRAcheckDateFormat(text) || QUBRAtrimAll(text).isEmpty()) return text;
    Ymd r = readDate(text);
    r.d = daysInMonth(r.y, r.m);
    return dateText(r);
}

QString QUBRAgetJapaneseDayName(int dayOfWeek, bool parenthesisedSunday) {
    switch (dayOfWeek) {
        case 2:
            return QStringLiteral("月");
        case 3:
            return QStringLiteral("火");
        case 4:
            return QStringLiteral("水");
        case 5:
            return QStringLiteral("木");
        case 6:
            return QStringLiteral("金");
        case 7:
            return QStringLiteral("土");
        default:
            return parenthesisedSunday ? QStringLiteral("(日)") : QStringLiteral("日");
    }
}
