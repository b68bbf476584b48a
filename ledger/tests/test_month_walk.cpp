#include <gtest/gtest.h>

#include "ledger/MotoKmonthList.h"
#include "ledger/tests/LedgerTest.h"

namespace {

using Stored = MotoKmonthList::Stored;

QUBRAcurrency yen(qint64 v) {
    return QUBRAcurrency::fromWhole(v);
}

Stored stored(qint32 code, qint64 ym, qint64 finalBalance) {
    Stored s;
    s.U_CODE = code;
    s.targetYM = ym;
    s.before = yen(finalBalance - 1);
    s.finalBalance = yen(finalBalance);
    return s;
}

QStringList months(const QVector<MotoKmonthList::Row>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(r.key())
                   .arg(r.U_CODE)
                   .arg(r.before.toString(), r.finalBalance.toString());
    return out;
}

// Newest first from the first stored month to the month before the limit, or to a
// later stored month; a month without a row carries the closing balance with no
// movements; duplicates, a missing and impossible months are passed over and the walk
// always ends, also across a year end.
TEST(MotoKmonthList, MonthsFromTheFirstStoredOneToTheLimit) {
    const struct {
        const char* what;
        QVector<Stored> rows;
        int limit;
        QStringList want;
    } cases[] = {
        {"gaps carried",
         {stored(1, 200901, 10), stored(2, 200903, 30)},
         200906,
         {"200905:0:30:30", "200904:0:30:30", "200903:2:29:30", "200902:0:10:10", "200901:1:9:10"}},
        {"across a year end", {stored(1, 200812, 5)}, 200902, {"200901:0:5:5", "200812:1:4:5"}},
        {"a stored month after the limit ends the list",
         {stored(1, 200903, 1), stored(2, 200905, 2)},
         200904,
         {"200905:2:1:2", "200904:0:1:1", "200903:1:0:1"}},
        {"duplicates, a missing and impossible months",
         {stored(9, 0, 99), stored(1, 200902, 3), stored(2, 200902, 7), stored(3, 200913, 50),
          stored(4, 999912, 60)},
         200904,
         {"200903:0:3:3", "200902:1:2:3"}},
        {"no valid month", {stored(9, 0, 99)}, 200904, {}},
        {"nothing stored", {}, 200904, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(months(MotoKmonthList::build(c.rows, c.limit)), c.want) << c.what;
}

class MotoKmonthRead : public LedgerTest {};

// The rows are read in the group asked for, purchase columns by their own names, and
// a stored fraction and an amount beyond 32 bits come back exactly.
TEST_P(MotoKmonthRead, ReadsOneCounterpartsGroup) {
    QUBRAsetClock(QDateTime(QDate(2009, 3, 10), QTime(9, 0)));
    const int cust = addCust(0, 0, 0, 0);
    const int other = addCust(0, 0, 0, 0);
    DMSTmotoK r;
    r.custU_CODE = cust;
    r.targetYM = 200902;
    r.SM01before = QUBRAcurrency::fromWhole(1234567890123);
    r.SM02FLGbeforeRepair = true;
    r.SM02beforeRepair = QUBRAcurrency::fromText(QStringLiteral("1.5"));
    r.SM03payment = QUBRAcurrency::fromWhole(7);
    r.SM05buy = QUBRAcurrency::fromWhole(8);
    r.SM08finalZANDAKA = QUBRAcurrency::fromWhole(9);
    r.UD08finalZANDAKA = QUBRAcurrency::fromWhole(555);
    requireDone(MSTmotoK().insertRecord(r));
    r.custU_CODE = other;
    requireDone(MSTmotoK().insertRecord(r));

    const auto rows = MotoKmonthList::load(cust, {false, false});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].key(), 200903);
    EXPECT_EQ(rows[0].U_CODE, 0);
    EXPECT_EQ(rows[0].before, yen(9));
    const auto& feb = rows[1];
    EXPECT_GT(feb.U_CODE, 0);
    EXPECT_EQ(feb.before, yen(1234567890123));
    EXPECT_TRUE(feb.FLGbeforeRepair);
    EXPECT_EQ(feb.beforeRepair.toString(), QStringLiteral("1.5"));
    EXPECT_EQ(feb.effectiveBefore().toString(), QStringLiteral("1.5"));
    EXPECT_EQ(feb.received, yen(7));
    EXPECT_EQ(feb.sold, yen(8));
    EXPECT_EQ(MotoKmonthList::load(cust, {true, true})[1].finalBalance, yen(555));
    EXPECT_TRUE(MotoKmonthList::load(cust + other + 1, {true, true}).isEmpty());
}

TALVEX_BOTH_ENGINES(MotoKmonthRead);

}  // namespace
