#include "ledger/LedgerMonthWalk.h"

#include <QDate>

#include "lib/QUBRAclock.h"

qint32 LedgerMonthWalk::nextMonth(qint32 key) {
    const qint32 y = key / 100, m = key % 100;
    return m >= 12 ? (y + 1) * 100 + 1 : y * 100 + m + 1;
}

qint32 LedgerMonthWalk::limitMonth() {
    const QDate today = QUBRAnow().date();
    return nextMonth(today.year() * 100 + today.month());
}

QVector<LedgerMonthWalk::Slot> LedgerMonthWalk::walk(const QVector<qint64>& keys, qint32 limitYM) {
    // A month from 1900 to ten years past the limit; anything else is no month at all.
    const auto valid = [limitYM](qint64 ym) {
        const qint64 y = ym / 100, m = ym % 100;
        return y >= 1900 && y <= limitYM / 100 + 10 && m >= 1 && m <= 12;
    };
    qsizetype next = 0;
    while (next < keys.size() && !valid(keys[next])) ++next;
    QVector<Slot> out;
    if (next == keys.size()) return out;
    qint32 M = qint32(keys[next]);
    for (;;) {
        // Every row up to this month is taken: the first of the month is shown, the others passed over.
        qsizetype own = -1;
        while (next < keys.size() && keys[next] <= M) {
            if (own < 0 && keys[next] == M) own = next;
            ++next;
        }
        while (next < keys.size() && !valid(keys[next]) && keys[next] > M) ++next;
        out.append({M, own});
        M = nextMonth(M);
        if (next >= keys.size() && M >= limitYM) break;
    }
    return out;
}
