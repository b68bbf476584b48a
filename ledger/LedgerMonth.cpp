/*
 * Converts month keys to date texts and back, so that one mark can tell both the month to rebuild
 * from and whether a pass holds the row, and turns a stop request into a failure.
 */
#include "ledger/LedgerMonth.h"

#include <QDate>

#include "lib/QUBRAdb.h"

namespace {
QDate dayOne(qint32 key) {
    return QDate(key / 100, key % 100, 1);
}
QString text(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}
}  // namespace

QString LedgerMonth::firstDay(qint32 key) {
    return text(dayOne(key));
}

QString LedgerMonth::nextFirstDay(qint32 key) {
    return text(dayOne(key).addMonths(1));
}

// Years before 1901 count as no date, so a 1900-01-01 text gives 190001 just as an unreadable one
// does.
qint32 LedgerMonth::keyOf(const QString& dateTime) {
    const QDate d = QDate::fromString(dateTime.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d.year() < 1901) return 190001;
    return d.year() * 100 + d.month();
}

// 1902 stands for the beginning because keyOf would read a 1900 date back as 190001, no mark.
QString LedgerMonth::markFor(qint32 key) {
    if (key < 190101) return QStringLiteral("1902-01-01");
    return firstDay(key).left(10);
}

namespace {
constexpr int kTakenYears = 7000;
// January 1901, the earliest month keyOf takes as real, moved on by kTakenYears.
constexpr qint32 kTakenFrom = 890101;
}  // namespace

QString LedgerMonth::takenMarkFor(qint32 key) {
    const qint32 from = key < 190101 ? keyOf(markFor(key)) : key;
    return text(dayOne(from).addYears(kTakenYears));
}

bool LedgerMonth::isTakenMark(const QString& mark) {
    return keyOf(mark) >= kTakenFrom;
}

// For example 902603 - 700000 = 202603.
qint32 LedgerMonth::markKeyOf(const QString& mark) {
    const qint32 key = keyOf(mark);
    return key >= kTakenFrom ? key - kTakenYears * 100 : key;
}

QString LedgerMonth::keySql(const QString& column) {
    return QStringLiteral("(substr(%1,1,4)*100)+substr(%1,6,2)").arg(column);
}

// The hook runs first, so a stop requested during its pause is seen here.
QUBRAresult LedgerStop::check() const {
    if (betweenMonths) betweenMonths();
    return requestedStop();
}

QUBRAresult LedgerStop::requestedStop() const {
    if (requested && requested())
        return QUBRAresult::failure(QString(), QStringLiteral("ledger rebuild stopped"), true);
    return {};
}

QUBRAresult LedgerStop::asUnit(const std::function<QUBRAresult()>& rebuild) {
    return QUBRAdbFLGrealSQL ? QUBRAasOneUnit(rebuild) : rebuild();
}
