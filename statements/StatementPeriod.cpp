/*
 * Splits a month key into its first and last day and writes them as text bounds.
 */
#include "statements/StatementPeriod.h"

#include <algorithm>

StatementPeriod StatementPeriod::of(int targetYM) {
    const int year = std::max(1, targetYM / 100);
    const int month = std::clamp(targetYM - 100 * (targetYM / 100), 1, 12);
    StatementPeriod p;
    p.first = QDate(year, month, 1);
    // One month on and one day back finds the month's length: 200802 ends on 2008-02-29.
    p.last = p.first.addMonths(1).addDays(-1);
    return p;
}

QString StatementPeriod::start() const {
    return first.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString StatementPeriod::end() const {
    return last.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}
