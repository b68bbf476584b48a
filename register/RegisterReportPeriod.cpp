/*
 * Turns the typed texts of the report period into dates and moments back into texts. valid() is
 * the strict test; stepped() needs a real year and month, while normalised() clamps each field and
 * so copes with whatever was typed.
 */
#include "register/RegisterReportPeriod.h"

#include "lib/QUBRAdate.h"
#include "lib/QUBRAtext.h"

#include <algorithm>

namespace {

// A field's text as a number, as the window's integer fields read it; blank is 0.
qint64 number(const QString& text) { return text.trimmed().isEmpty() ? 0 : qint64(QUBRAval(text)); }

bool within(const QString& text, qint64 low, qint64 high, bool blankAllowed) {
    // Blank counts as 0, so it passes only where 0 is in range: hour and minute may be blank, the
    // date fields may not.
    if (text.trimmed().isEmpty()) return blankAllowed && low <= 0;
    const qint64 n = number(text);
    return n >= low && n <= high;
}

}  // namespace

bool RegisterReportPeriod::Moment::valid() const {
    return within(year, 1, 9999, false) && within(month, 1, 12, false) && within(day, 1, 31, false) &&
           within(hour, 0, 23, true) && within(minute, 0, 59, true);
}

QString RegisterReportPeriod::Moment::sqlText() const {
    const QString date = QUBRAclampDateFormat(QStringLiteral("%1-%2-%3").arg(number(year)).arg(number(month)).arg(number(day)));
    const QString time = QUBRAmakeTimeFormat(QStringLiteral("%1:%2:00").arg(number(hour)).arg(number(minute)));
    return date + QLatin1Char(' ') + time;
}

QDate RegisterReportPeriod::Moment::stepped(int days) const {
    const QDate first(int(number(year)), int(number(month)), 1);
    // The day is cut before the step: 31 April with -1 becomes 30 April, then 29 April.
    const int d = qMin(int(number(day)), first.daysInMonth());
    return QDate(first.year(), first.month(), d).addDays(days);
}

QDateTime RegisterReportPeriod::Moment::normalised() const {
    const auto bounded = [](const QString& text, qint64 low, qint64 high) {
        return int(std::clamp(number(text), low, high));
    };
    // Year and month are settled first because the day's limit hangs on them: 2023, 2, 30 gives 28
    // February.
    const QDate first(bounded(year, 1, 9999), bounded(month, 1, 12), 1);
    const QDate date(first.year(), first.month(), bounded(day, 1, first.daysInMonth()));
    return QDateTime(date, QTime(bounded(hour, 0, 23), bounded(minute, 0, 59)));
}

RegisterReportPeriod::Moment RegisterReportPeriod::Moment::of(const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    return {QString::number(d.year()), QString::number(d.month()), QString::number(d.day()),
            QString::number(t.hour()), QString::number(t.minute())};
}

RegisterReportPeriod RegisterReportPeriod::defaults(const QDateTime& now, const QDateTime& newestSale) {
    QDateTime reference = now;
    if (newestSale.isValid() && newestSale < reference) reference = newestSale;
    // A reference of 5 March 09:00 gives 4 March 12:00 to 5 March 12:00, so the end can lie after
    // now.
    const QDateTime noon(reference.date(), QTime(12, 0));
    return {Moment::of(noon.addDays(-1)), Moment::of(noon)};
}
