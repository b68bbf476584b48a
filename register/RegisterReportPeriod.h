#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The period of the register report as its ten fields hold it: year, month, day, hour
// and minute of the start and of the end, each read as a number (blank is 0).
struct RegisterReportPeriod {
    struct Moment {
        QString year, month, day, hour, minute;
        // Year 1 or more, month 1..12, day 1..31 whatever the month, hour 0..23, minute 0..59.
        bool valid() const;
        // "YYYY-MM-DD HH:MM:00", a day past the month's end taken as its last day.
        QString sqlText() const;
        // The date one step of days away; a day past the month's end counts as its last day.
        QDate stepped(int days) const;
        // The moment the fields come nearest to, as a print shows it: year and day at least
        // 1, month 1..12, a day past the month's end its last day, hour up to 23, minute up to 59.
        QDateTime normalised() const;
        static Moment of(const QDateTime& at);
    };
    Moment start, end;

    bool valid() const { return start.valid() && end.valid(); }

    // The default period: 12:00 of the day before the reference day to 12:00 of that day,
    // the reference day being that of the newest sale unless it lies after now.
    static RegisterReportPeriod defaults(const QDateTime& now, const QDateTime& newestSale);
};
