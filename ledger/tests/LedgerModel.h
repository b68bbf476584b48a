/*
 * Sums the seeded slips into moves per month, then walks the months in ascending order and carries
 * each closing balance into the next opening. Rows read back from the tables get the same keys and
 * column order, so a test can compare two whole maps. Account rows sit under {0, month}, stock
 * rows under {branch, month}. The slips must carry both dates, which LedgerTest::addSlip sees to
 * before it keeps them.
 */
#pragma once

#include <QDate>
#include <QString>

#include <algorithm>
#include <array>
#include <tuple>
#include <map>
#include <vector>

#include "ledger/tests/LedgerTest.h"

// The ledgers computed in the test itself from the seeded slips, to hold the
// rebuilds' rows against.
namespace LedgerModel {
using Rows = std::map<std::pair<int, int>, std::vector<long long>>;

// The month as a number that sorts by time: 2014-03-20 gives 201403, with or without a time behind
// the date. Text that is no date gives 0, which would stand as a month of its own.
inline int keyOf(const QString& date) {
    const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.year() * 100 + d.month();
}

// n / 100 rounded by the ledger's codes: 1 floor, 2 ceiling, else halves away from zero.
inline long long percentOf(long long base, int percent, int code) {
    // Division cuts toward zero and the remainder keeps the sign, so floor and ceiling each step
    // away from q on one sign only. Base -150 at 5 percent is n = -750, q = -7, r = -50: code 1
    // gives -8, code 2 gives -7, and another code gives -8.
    const long long n = base * percent;
    const long long q = n / 100, r = n % 100;
    if (r == 0) return q;
    if (code == 1) return n < 0 ? q - 1 : q;
    if (code == 2) return n > 0 ? q + 1 : q;
    if (2 * (r < 0 ? -r : r) >= 100) return n < 0 ? q - 1 : q + 1;
    return q;
}

// Percent of the tax period in force on the first day of the month (the test's two rates).
inline int percentIn(int month) {
    return month >= 201404 ? 8 : 5;
}

// Per (0, month): for UD, UM, SD, SM in turn before, money, after money, goods, tax, total, final.
inline Rows accounts(const QVector<LedgerTest::Slip>& slips, int cust,
                     const std::array<long long, 4>& opening, int uCode, int sCode,
                     const std::map<std::pair<int, int>, long long>& corrections = {}) {
    std::map<int, std::array<std::array<long long, 4>, 4>>
        moves;  // month -> group -> money, goods, slip tax, base
    for (const auto& s : slips) {
        if (s.cust != cust || s.kind < 4 || s.kind > 7) continue;
        moves[keyOf(s.date1)];
        moves[keyOf(s.date2)];
    }
    for (const auto& s : slips) {
        if (s.cust != cust || s.kind < 4 || s.kind > 7) continue;
        for (int g = 0; g < 4; ++g) {
            const bool sales = g < 2;
            // A slip of 2014-03-31 with date2 2014-04-30 counts in 201404 for groups 0 and 2 and
            // in 201403 for groups 1 and 3.
            const int month = keyOf(g % 2 == 0 ? s.date2 : s.date1);
            // This creates the month for all four groups, so a group without moves still has
            // figures there and hands its balance on.
            auto& m = moves[month][g];
            if (s.kind == (sales ? 5 : 7)) m[0] += s.price3;
            if (s.kind != (sales ? 4 : 6)) continue;
            m[1] += s.price1;
            // Below 2 the slip's own tax counts; at 2 the lines' taxable amounts are gathered and
            // taxed once for the month.
            if (s.taxRise < 2) m[2] += s.price2;
            if (s.taxRise == 2)
                for (const auto& l : s.lines) m[3] += l.taxable;
        }
    }
    Rows rows;
    std::array<long long, 4> balance = opening;
    for (const auto& [month, groups] : moves) {
        std::vector<long long> row;
        for (int g = 0; g < 4; ++g) {
            const auto& m = groups[g];
            // Rounded once on the month's sum: two bases of 110 at 5 percent give 11, where
            // rounding each half up would give 12.
            const long long tax = m[2] + percentOf(m[3], percentIn(month), g < 2 ? uCode : sCode);
            const long long before = balance[g];
            // A correction, keyed {month, group}, replaces the balance worked on but not the
            // `before` shown. With before 1000, correction 800, money 300, goods 500 and tax 25
            // the group reads 1000, 300, 500, 500, 25, 525, 1025, and 1025 goes on to the next
            // month.
            const auto fix = corrections.find({month, g});
            long long working = fix != corrections.end() ? fix->second : before;
            working -= m[0];
            const long long afterMoney = working;
            working += m[1] + tax;
            balance[g] = working;
            row.insert(row.end(), {before, m[0], afterMoney, m[1], tax, m[1] + tax, working});
        }
        rows[{0, month}] = row;
    }
    return rows;
}

// Per (branch, month): beforeCount, beforeReal, inNo, outNo, total.
inline Rows stock(const QVector<LedgerTest::Slip>& slips, int prod,
                  const std::vector<std::pair<int, long long>>& branches,
                  const std::map<std::pair<int, int>, long long>& corrections = {}) {
    std::map<int, std::map<int, std::pair<long long, long long>>> moves;  // month -> branch -> in, out
    for (const auto& s : slips)
        for (const auto& l : s.lines)
            if (l.prod == prod && (s.kind == 4 || s.kind == 6)) {
                // A move at one branch gives the month to every branch listed; a slip of an
                // unlisted branch adds the month, but its count appears nowhere.
                auto& m = moves[keyOf(s.date1)][s.branch];
                (s.kind == 6 ? m.first : m.second) += l.count;
            }
    Rows rows;
    for (const auto& [branch, opening] : branches) {
        long long carried = opening;
        for (const auto& [month, at] : moves) {
            const auto it = at.find(branch);
            const long long in = it != at.end() ? it->second.first : 0;
            const long long out = it != at.end() ? it->second.second : 0;
            const auto fix = corrections.find({branch, month});
            const long long used = fix != corrections.end() ? fix->second : carried;
            const long long total = used + in - out;
            // The carried stock stays visible beside the one used: carried 10, corrected to 7, in
            // 4 and out 2 gives {10, 7, 4, 2, 9}.
            rows[{branch, month}] = {carried, used, in, out, total};
            carried = total;
        }
    }
    return rows;
}

// The foreground check's ledger, per (branch, month): every month from the first to the
// last line of kinds 4, 6 and 8 or correction (this month without any), each branch in
// the order given carried on to `nextMonth` while it holds stock, which also holds for
// the branches after it; a slip counts at the branch it names (its staff member's).
inline Rows stockEveryMonth(const QVector<LedgerTest::Slip>& slips, int prod,
                            const std::vector<std::pair<int, long long>>& branches, int thisMonth,
                            int nextMonth, const std::map<std::pair<int, int>, long long>& corrections = {}) {
    const auto next = [](int m) { return m % 100 == 12 ? (m / 100 + 1) * 100 + 1 : m + 1; };
    std::map<int, std::map<int, std::pair<long long, long long>>> moves;  // month -> branch -> in, out
    int first = 0, last = 0;
    const auto widen = [&](int m) {
        first = first ? std::min(first, m) : m;
        last = last ? std::max(last, m) : m;
    };
    for (const auto& s : slips)
        for (const auto& l : s.lines) {
            if (l.prod != prod || (s.kind != 4 && s.kind != 6 && s.kind != 8)) continue;
            widen(keyOf(s.date1));
            // Kind 8 stretches the range of months but moves no stock.
            if (s.kind == 8) continue;
            auto& m = moves[keyOf(s.date1)][s.branch];
            (s.kind == 6 ? m.first : m.second) += l.count;
        }
    // Set before the corrections widen the range, so without lines this month is still in it: this
    // month 201403 and a correction in 201401 give 201401 to 201403.
    if (!first) first = last = thisMonth;
    for (const auto& [at, stock] : corrections) widen(at.second);
    Rows rows;
    int end = last;
    for (const auto& [branch, opening] : branches) {
        long long carried = opening;
        for (int month = first;; month = next(month)) {
            // A branch with stock left moves the shared end to nextMonth and goes on. With the
            // last line in 201403 and nextMonth 201405 it gains 201404 and 201405, and so does
            // each later branch, even at zero; an earlier one at zero has stopped at 201403.
            if (month > end) {
                if (carried == 0 || end >= nextMonth) break;
                end = nextMonth;
            }
            long long in = 0, out = 0;
            if (const auto m = moves.find(month); m != moves.end())
                if (const auto it = m->second.find(branch); it != m->second.end())
                    std::tie(in, out) = it->second;
            const auto fix = corrections.find({branch, month});
            const long long used = fix != corrections.end() ? fix->second : carried;
            const long long total = used + in - out;
            rows[{branch, month}] = {carried, used, in, out, total};
            carried = total;
        }
    }
    return rows;
}

inline Rows storedAccounts(int cust) {
    Rows rows;
    QString columns = QStringLiteral("targetYM");
    // Must follow the group and column order of accounts(), since the rows are compared by
    // position; UD starts with UD01before, UD03income, UD04zandaka.
    for (const char* g : {"UD", "UM", "SD", "SM"}) {
        const QString p = QLatin1String(g);
        const QString money = p.startsWith(u'U') ? QStringLiteral("03income") : QStringLiteral("03payment");
        const QString goods = p.startsWith(u'U') ? QStringLiteral("05sell") : QStringLiteral("05buy");
        for (const QString& c :
             {QStringLiteral("01before"), money, QStringLiteral("04zandaka"), goods, QStringLiteral("06tax"),
              QStringLiteral("07total"), QStringLiteral("08finalZANDAKA")})
            columns += u',' + p + c;
    }
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select ") + columns +
                                   QStringLiteral(" from TBLmotoK where custU_CODE=? order by targetYM"),
                               {cust});
    for (int i = 0; i < rs.RecordCount(); ++i) {
        std::vector<long long> row;
        // Column 0 is the month and becomes the key. The figures are rounded to whole numbers, so
        // 100.4 stored equals 100 expected.
        for (int c = 1; c < rs.columnCount(); ++c)
            row.push_back(qRound64(QUBRAfield(rs.row(i)[c], rs.localFile()).DoubleValue()));
        rows[{0, int(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue())}] = row;
    }
    return rows;
}

// The first two columns are the key, and the other five follow the order of stock() and
// stockEveryMonth().
inline Rows storedStock(int prod) {
    Rows rows;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select shitenU_CODE,targetYM,beforeCount,beforeReal,inNo,outNo,total from TBLmotoP where "
            "prodU_CODE=? order by shitenU_CODE,targetYM"),
        {prod});
    for (int i = 0; i < rs.RecordCount(); ++i) {
        std::vector<long long> row;
        for (int c = 2; c < rs.columnCount(); ++c)
            row.push_back(QUBRAfield(rs.row(i)[c], rs.localFile()).IntegerValue());
        rows[{int(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()),
              int(QUBRAfield(rs.row(i)[1], rs.localFile()).IntegerValue())}] = row;
    }
    return rows;
}
}  // namespace LedgerModel
