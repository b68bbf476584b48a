#pragma once

#include <QDate>
#include <QString>

// The days a statement of one month covers: the calendar month of the month key
// (year × 100 + month), from its first day at 00:00:00 to its last at 23:59:59, both
// included. On the closing-day basis the slip's closing date (date2) must lie in it,
// on the calendar basis its slip date (date1). The screen list, the statement prints
// and their slip check all take the period from here.
struct StatementPeriod {
    QDate first;
    QDate last;

    // A month outside 1..12 or a year below 1 is brought to the nearest valid one.
    static StatementPeriod of(int targetYM);

    // "yyyy-MM-dd 00:00:00" and "yyyy-MM-dd 23:59:59", as slip dates are compared.
    QString start() const;
    QString end() const;
    // The header column whose date places a slip in the period.
    static QString dateColumn(bool closingDayBasis) {
        return closingDayBasis ? QStringLiteral("TBLhead.date2") : QStringLiteral("TBLhead.date1");
    }
};
