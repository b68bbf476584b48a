// The staff statistics through their window: the split rules as a table of sums, the
// totals of a generated company under every rule against plain per-member selects, and
// a small company at the edges (order of the members, the period's bounds, the slips
// of a member and the slip they open).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/ScreenArea.h"
#include "stats/LBqueryList.h"
#include "stats/StaffTotals.h"
#include "stats/WcalcStaff.h"
#include "stats/tests/StatsTest.h"
#include "testsupport/GeneratedCompanyTest.h"

namespace {

// Every figure in these tests is a count of whole yen, so amounts are built from integers and no
// expected value passes through a binary fraction.
QUBRAcurrency yen(qint64 v) {
    return QUBRAcurrency::fromWhole(v);
}

// A Side holds a member's period sums in four parts, price and profit of the slips shared with
// another member, then the same two for slips the member has alone. The parts stay separate
// because rule 1 applies the percent to the first pair only.
StaffTotals::Side shared(qint64 price, qint64 profit) {
    return {yen(price), yen(profit), {}, {}};
}

StaffTotals::Side alone(qint64 price, qint64 profit) {
    return {{}, {}, yen(price), yen(profit)};
}

StaffTotals::Side both(StaffTotals::Side a, StaffTotals::Side b) {
    return {a.sharedPrice + b.sharedPrice, a.sharedProfit + b.sharedProfit, a.alonePrice + b.alonePrice,
            a.aloneProfit + b.aloneProfit};
}

// Rule 0 credits both sides in full. Rule 1 gives the first side p % and the second 100 - p % of
// shared slips, with lone slips added whole. Rule 2 applies those percents to shared and lone
// slips alike. So 1,000 shared plus 1,000 alone at 70 % makes 700 + 1,000 = 1,700 for the first
// side under rule 1.
TEST(StaffSplit, EachRuleCreditsBothSidesOnTheMembersSums) {
    struct Case {
        const char* what;
        StaffTotals::Side first, second;
        // The percent is the first side's; the second side gets what is left up to 100, so 130
        // gives it -30 and turns a sum of 1,000 into -300.
        int rule, percent;
        qint64 price1, profit1, price2, profit2;
    };
    // A fraction of a yen is rounded away from zero on each side by itself, so half of 1,001 is
    // 501 twice and the two sides add up to 1,002. Rounding comes after summing: two slips of 51
    // make 102 and half of that is 51, while rounding 25.5 for each slip would make 52. The 7 % of
    // 100 must be exactly 7, since 0.07 * 100 in binary floating point lies just above 7 and would
    // round up to 8.
    const Case cases[] = {
        {"in full, shared and alone", both(shared(1000, 300), alone(5, 1)), shared(1000, 300), 0, 70, 1005,
         301, 1000, 300},
        {"70 % of a shared 1,000", shared(1000, 300), shared(1000, 300), 1, 70, 700, 210, 300, 90},
        {"then one more slip alone", both(shared(1000, 300), alone(1000, 100)), {}, 1, 70, 1700, 310, 0, 0},
        {"rule 2 gives a lone member p % only", alone(1000, 100), {}, 2, 70, 700, 70, 0, 0},
        {"half of 1,001 is 501 on both sides", shared(1001, 1001), shared(1001, 1001), 2, 50, 501, 501, 501,
         501},
        {"minus is rounded away from zero", alone(-1001, -3), alone(-1001, -3), 2, 50, -501, -2, -501, -2},
        {"the period's sum is rounded, not each slip", alone(102, 0), {}, 2, 50, 51, 0, 0, 0},
        {"p = 0 keeps only the lone slips", both(shared(1000, 10), alone(200, 2)), {}, 1, 0, 200, 2, 0, 0},
        {"p = 100 leaves the second its lone slips",
         {},
         both(shared(1000, 10), alone(300, 3)),
         1,
         100,
         0,
         0,
         300,
         3},
        {"exact percent: 7 % of 100, 14 % of 1,500", alone(100, 1500), {}, 2, 7, 7, 105, 0, 0},
        {"beyond 100 and below 0 pass as given", alone(1000, 0), alone(1000, 0), 2, 130, 1300, 0, -300, 0},
    };
    for (const Case& c : cases) {
        StaffTotals::Member m;
        m.first = c.first;
        m.second = c.second;
        const std::optional<StaffTotals::Figures> f = StaffTotals::split(m, c.rule, c.percent);
        // An empty result ends the test here, before the next line dereferences it.
        ASSERT_TRUE(f) << c.what;
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into several macro arguments; the row comparisons further down need them for the same
        // reason.
        EXPECT_EQ(*f, (StaffTotals::Figures{yen(c.price1), yen(c.profit1), yen(c.price2), yen(c.profit2)}))
            << c.what;
    }
    // Any fraction rounds up, not just a half: 14.0001 at 100 percent becomes 15.
    EXPECT_EQ(StaffTotals::share(QUBRAcurrency::fromText(QStringLiteral("14.0001")), 100), yen(15));
    // A share of a sum past the range, or one that rounds past it, stays past it.
    QUBRAcurrency past;
    // Ten times 99,999,999,999,999 leaves the currency's range. One percent of that would be a
    // presentable amount again, so the loop below checks that the overflow is carried through the
    // share instead of being hidden by it.
    for (int i = 0; i < 10; ++i) past += yen(99'999'999'999'999);
    for (const int percent : {1, 50, 100, -50}) {
        EXPECT_TRUE(StaffTotals::share(past, percent).pastRange()) << percent;
        // The sign survives the overflow: -50 percent of a positive sum past the range is past it
        // on the negative side.
        EXPECT_EQ(StaffTotals::share(past, percent).units() < 0, percent < 0) << percent;
    }
    // Zero percent is the exception, giving a plain 0 even from a sum past the range.
    EXPECT_EQ(StaffTotals::share(past, 0), yen(0));
    // Here the sum itself still fits and only the share of 101 percent leaves the range.
    EXPECT_TRUE(StaffTotals::share(yen(QUBRAcurrency::kLargestWhole), 101).pastRange());
    EXPECT_FALSE(StaffTotals::split({}, 3, 50));
    // A rule that is none of the three leaves every figure to be shown as "-----".
    StaffTotals::Member m;
    m.code = 9;
    const QUBRAresultTable t = StaffTotals::memberRows({m}, 3, 50);
    // Columns 0 to 2 are code, branch and name, and the four figures follow in 3 to 6. The same
    // empty member shows 0 under rule 0, so the dashes come from the rule and not from missing
    // sums.
    EXPECT_EQ(t.text(0, 3), QStringLiteral("-----"));
    EXPECT_EQ(StaffTotals::memberRows({m}, 0, 50).text(0, 6), QStringLiteral("0"));
}

// ---- Through the window ----

QStringList rowOf(QUBRAlistBox* list, int r) {
    QStringList cells;
    for (int c = 0; c < list->ColumnCount(); ++c) cells << list->Cell(r, c);
    return cells;
}

// Fills the fields and runs the calculation as a user would. The rule is set before the ratio
// because choosing a rule can write a default of 50 into the ratio field, which would overwrite a
// ratio entered earlier. Kind index 2 loads the sales, stored as Dcat 4; index 0 loads the
// estimates, stored as Dcat 1.
void runWith(WcalcStaff* w, const QString& first, const QString& last, int rule, const QString& ratio,
             int kindIndex = 2) {
    w->EFdateStart->setText(first);
    w->EFdateEnd->setText(last);
    w->PMcondition->setCurrentIndex(rule);
    w->EFratio->setText(ratio);
    w->PMcondition2->setCurrentIndex(kindIndex);
    w->PBexecCalc->click();
}

// The rule's share written as the statistics write it, worked out from plain sums.
QString shareText(double sum, int percent) {
    const long double v = static_cast<long double>(sum) * percent / 100;
    const long double up = std::ceil(std::fabs(v) - 1e-7L);
    return QUBRAformat::number(QUBRAcurrency::fromDouble(double(v < 0 ? -up : up)), QUBRAformat::kWhole);
}

QString sumText(double sum) {
    return QUBRAformat::number(QUBRAcurrency::fromDouble(sum), QUBRAformat::kWhole);
}

class StaffGenerated : public StatsGeneratedTest {
protected:
    // The updates run on top of the generated data, so the base set-up comes first. Slip 7 (7 % 3
    // = 1) ends with a second member only, slip 14 (14 % 3 = 2) with no member at all, and codes
    // divisible by 3 keep the second member they were generated with. Together they supply the
    // shared, lone and memberless slips that the rules treat differently.
    void SetUp() override {
        StatsGeneratedTest::SetUp();
        // The generated slips name one member twice; some get a second member of their
        // own, some none, some no first member.
        for (const char* sql :
             {"update TBLhead set staff2U_CODE=(select min(U_CODE) from TBLstaff) where U_CODE % 3 = 1",
              "update TBLhead set staff2U_CODE=0 where U_CODE % 3 = 2",
              "update TBLhead set staff1U_CODE=0 where U_CODE % 7 = 0"})
            requireDone(QUBRA_SYS_DBsqlExecute(QString::fromLatin1(sql)));
    }
    // The sums of price1 and X_profit of the period's sales under one more condition.
    static std::pair<double, double> sums(const QString& condition, const QVariantList& values) {
        QVariantList all = {QStringLiteral("2025-07-01 00:00:00"), QStringLiteral("2026-06-30 23:59:59")};
        all += values;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select sum(price1),sum(X_profit) from TBLhead where Dcat=4 and date1>=? and "
                           "date1<=? and ") +
                condition,
            all);
        EXPECT_TRUE(rs.ok());
        return {QUBRAfield(rs.row(0)[0], rs.localFile()).DoubleValue(),
                QUBRAfield(rs.row(0)[1], rs.localFile()).DoubleValue()};
    }
};

// A year's sales under each rule equal, cell for cell, the member's plain sums split
// as the rule says; the totals count every slip once.
TEST_P(StaffGenerated, EveryRuleEqualsPlainSumsPerMember) {
    // The left join keeps members whose branch does not exist, and the ordering is the one
    // expected of the window. The list is compared with this result by row number, so the final
    // U_CODE is needed to settle ties.
    const QUBRArecordSet staff = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select TBLstaff.U_CODE from TBLstaff left join TBLshiten on TBLstaff.shitenU_CODE=TBLshiten.U_CODE "
        "order by TBLshiten.no,TBLstaff.FLGretire,TBLstaff.NoInShiten,TBLstaff.U_CODE"));
    ASSERT_GT(staff.RecordCount(), 2);
    const auto [price, profit] = sums(QStringLiteral("1=1"), {});
    ASSERT_NE(price, 0);

    auto* w = WcalcStaff::open();
    for (int rule : {0, 1, 2}) {
        // The end date is given without a leading zero in the month on purpose; the window has to
        // read it as 2026-06-30.
        runWith(w, QStringLiteral("2025-07-01"), QStringLiteral("2026-6-30"), rule, QStringLiteral("70"));
        // The expected totals do not depend on the rule, since they sum the slips themselves and
        // not the members' shares.
        EXPECT_EQ(w->STinfo->text(), QStringLiteral("期間内総金額：") + sumText(price) +
                                         QStringLiteral("　総粗利：") + sumText(profit));
        ASSERT_EQ(w->LBlistStaff->ListCount(), staff.RecordCount());
        bool sawShared = false;
        for (int r = 0; r < staff.RecordCount(); ++r) {
            const qint64 code = QUBRAfield(staff.row(r)[0], staff.localFile()).IntegerValue();
            const QVariantList m = {code};
            QStringList want = {QString::number(code)};
            // Rule 1 needs four sums per member: shared and lone slips as first member, then the
            // same as second. A slip naming one member on both sides counts as shared, giving that
            // member 70 percent in the first figures and 30 percent in the second.
            if (rule == 1) {
                const auto c = sums(QStringLiteral("staff1U_CODE=? and staff2U_CODE>0"), m);
                const auto d = sums(QStringLiteral("staff2U_CODE=? and staff1U_CODE>0"), m);
                const auto e = sums(QStringLiteral("staff1U_CODE=? and staff2U_CODE<1"), m);
                const auto f = sums(QStringLiteral("staff2U_CODE=? and staff1U_CODE<1"), m);
                // Notes whether some member has both shared and lone sales. Without one, the
                // comparison could succeed while never mixing a percentage with a full amount.
                sawShared = sawShared || (c.first != 0 && e.first != 0);
                // Only the shared part is rounded; the lone part is added to the rounded share
                // afterwards. The thousands separators are removed before the text is read back as
                // an amount.
                const auto plus = [](const QString& share, double rest) {
                    return QUBRAformat::number(QUBRAcurrency::fromText(QString(share).remove(u',')) +
                                                   QUBRAcurrency::fromDouble(rest),
                                               QUBRAformat::kWhole);
                };
                want << plus(shareText(c.first, 70), e.first) << plus(shareText(c.second, 70), e.second)
                     << plus(shareText(d.first, 30), f.first) << plus(shareText(d.second, 30), f.second);
            } else {
                const auto a = sums(QStringLiteral("staff1U_CODE=?"), m);
                const auto b = sums(QStringLiteral("staff2U_CODE=?"), m);
                if (rule == 0)
                    want << sumText(a.first) << sumText(a.second) << sumText(b.first) << sumText(b.second);
                else
                    want << shareText(a.first, 70) << shareText(a.second, 70) << shareText(b.first, 30)
                         << shareText(b.second, 30);
            }
            QStringList got = rowOf(w->LBlistStaff, r);
            // Drops the branch and then the name, which moves into position 1 once the branch is
            // gone. The code and the four figures remain, in the layout of the expected row.
            got.removeAt(1);
            got.removeAt(1);
            EXPECT_EQ(got, want) << "rule " << rule << " member " << code;
        }
        if (rule == 1) {
            EXPECT_TRUE(sawShared);
        }
    }
}

TALVEX_BOTH_ENGINES(StaffGenerated);

// ---- On a small company, at the edges ----

class StaffStats : public StatsCompanyTest {
protected:
    // The clock stands on the 20th, past the middle of the month, so the window opens on May 2010,
    // the month of the slips below.
    StaffStats() : StatsCompanyTest(QDateTime(QDate(2010, 5, 20), QTime(9, 0))) {}
    // Branch 2 is inserted before branch 1, and the retired member has a lower number than the
    // active one in the same branch, so neither insertion order nor member number alone gives the
    // expected list: lost, a, retired, b. Branch 999 does not exist. The slips cover both ends of
    // the month, the first second of June, a slip without members, an estimate and a slip naming a
    // twice.
    void SetUp() override {
        StatsCompanyTest::SetUp();
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLstaff")));
        const int second = addBranch(2, QStringLiteral("本店"));
        const int firstBranch = addBranch(1, QStringLiteral("支店"));
        b = addStaff(QStringLiteral("坂井"), second, 1, false);
        a = addStaff(QStringLiteral("青木"), firstBranch, 2, false);
        retired = addStaff(QStringLiteral("森"), firstBranch, 1, true);
        lost = addStaff(QStringLiteral("行方"), 999, 1, false);
        h1 = addHead(4, QStringLiteral("2010-05-12 10:00:00"), a, b, 1000, 300, kOBrien,
                     QStringLiteral("件名"), QStringLiteral("メモ"));
        h2 = addHead(4, QStringLiteral("2010-05-01 00:00:00"), a, 0, 500, 50);
        addHead(4, QStringLiteral("2010-05-31 23:59:59"), 0, 0, 7, 0);
        addHead(4, QStringLiteral("2010-06-01 00:00:00"), a, 0, 9999, 9);
        estimate = addHead(1, QStringLiteral("2010-05-20 12:00:00"), a, b, 2000, 100);
        h6 = addHead(4, QStringLiteral("2010-05-20 12:00:00"), a, a, 40, 4);
    }
    static int addBranch(int no, const QString& name) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into TBLshiten(no,name) values(?,?)"),
                                            {no, name}));
        return key(QStringLiteral("TBLshiten"));
    }
    static int addStaff(const QString& name, int branch, int no, bool retired) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLstaff(name,shitenU_CODE,NoInShiten,FLGretire) values(?,?,?,?)"),
            {name, branch, no, retired}));
        return key(QStringLiteral("TBLstaff"));
    }
    static int addHead(int dcat, const QString& date1, int staff1, int staff2, double price, double profit,
                       const QString& customer = {}, const QString& subject = {}, const QString& memo = {}) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "insert into TBLhead(Dcat,date1,staff1U_CODE,staff2U_CODE,price1,X_profit,cust1Name,"
                "kenmei,memo) values(?,?,?,?,?,?,?,?,?)"),
            {dcat, date1, staff1, staff2, price, profit, customer, subject, memo}));
        return key(QStringLiteral("TBLhead"));
    }
    int a = 0, b = 0, retired = 0, lost = 0, h1 = 0, h2 = 0, h6 = 0, estimate = 0;
};

// Members by branch, a missing branch first, active before retired; the month's first
// and last second count, the next month's first does not; the totals count a slip once.
TEST_P(StaffStats, MembersAndFiguresOfTheMonth) {
    auto* w = WcalcStaff::open();
    EXPECT_EQ(w->EFdateStart->text(), QStringLiteral("2010-05-01"));
    EXPECT_EQ(w->EFdateEnd->text(), QStringLiteral("2010-05-31"));
    // No totals are shown until a calculation has run.
    EXPECT_EQ(w->STinfo->text(), QStringLiteral("-"));
    // The ratio cannot be edited under rule 0, which credits both sides in full.
    EXPECT_FALSE(w->EFratio->isEnabled());
    // With the same day as start and end, the slip of 10:00 is still found, so the end date
    // reaches to the end of its day.
    runWith(w, QStringLiteral("2010-05-12"), QStringLiteral("2010-05-12"), 0, QString());
    EXPECT_EQ(w->STinfo->text(), QStringLiteral("期間内総金額：1,000　総粗利：300"));

    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-05-31"), 0, QString());
    using Row = QStringList;
    const QString n = QString::number(lost), ca = QString::number(a), cr = QString::number(retired),
                  cb = QString::number(b);
    EXPECT_EQ(rowOf(w->LBlistStaff, 0), (Row{n, "", QStringLiteral("行方"), "0", "0", "0", "0"}));
    // Member a is first on the slips of 1,000, 500 and 40, which makes 1,540, and second on the 40
    // alone, because that slip names a on both sides.
    EXPECT_EQ(rowOf(w->LBlistStaff, 1),
              (Row{ca, QStringLiteral("支店"), QStringLiteral("青木"), "1,540", "354", "40", "4"}));
    EXPECT_EQ(rowOf(w->LBlistStaff, 2),
              (Row{cr, QStringLiteral("支店"), QStringLiteral("【退職】森"), "0", "0", "0", "0"}));
    EXPECT_EQ(rowOf(w->LBlistStaff, 3),
              (Row{cb, QStringLiteral("本店"), QStringLiteral("坂井"), "0", "0", "1,000", "300"}));
    // The slip of 7 without members is why the total is 1,547, while the members' first prices add
    // up to only 1,540.
    EXPECT_EQ(w->STinfo->text(), QStringLiteral("期間内総金額：1,547　総粗利：354"));

    // Rule 1: the lone slip in full beside 70 % of the shared ones; rule 2 refuses 0 %.
    w->PMcondition->setCurrentIndex(1);
    EXPECT_EQ(w->EFratio->text(), QStringLiteral("50"));
    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-05-31"), 1, QStringLiteral("70"));
    // The shared slips are 1,000 and 40: 70 percent of 1,040 is 728, and the lone 500 makes 1,228.
    // For profit, 70 percent of 304 is 212.8, rounded to 213, plus 50 makes 263. As second member,
    // a gets 30 percent of 40 and of 4, that is 12 and 1.2, the latter rounded up to 2.
    EXPECT_EQ(rowOf(w->LBlistStaff, 1).mid(3), (Row{"1,228", "263", "12", "2"}));
    EXPECT_EQ(rowOf(w->LBlistStaff, 3).mid(3), (Row{"0", "0", "300", "90"}));
    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-05-31"), 2, QStringLiteral(""));
    // A refused run moves the focus to the field at fault and leaves the list as it was, so the
    // next line still finds the rule 1 figures.
    EXPECT_EQ(w->focusWidget(), w->EFratio);
    EXPECT_EQ(rowOf(w->LBlistStaff, 1).mid(3), (Row{"1,228", "263", "12", "2"}));
    // A blank or impossible date keeps the last figures.
    runWith(w, QStringLiteral("  "), QStringLiteral("2010-05-31"), 0, QString());
    EXPECT_EQ(w->focusWidget(), w->EFdateStart);
    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-13-01"), 0, QString());
    EXPECT_EQ(w->focusWidget(), w->EFdateEnd);
    EXPECT_EQ(w->STinfo->text(), QStringLiteral("期間内総金額：1,547　総粗利：354"));
    // A period ending before it starts finds nothing.
    runWith(w, QStringLiteral("2010-05-31"), QStringLiteral("2010-05-01"), 0, QString());
    // Reversed dates are not refused like an unreadable one: the calculation runs and replaces the
    // old figures with zeros.
    EXPECT_EQ(w->STinfo->text(), QStringLiteral("期間内総金額：0　総粗利：0"));
    EXPECT_EQ(rowOf(w->LBlistStaff, 1).mid(3), (Row{"0", "0", "0", "0"}));
}

// A slip whose first member is gone, or names none at all, counts in the totals and in
// no member's row.
TEST_P(StaffStats, SlipsOfNoMemberCountInTheTotalsOnly) {
    addHead(4, QStringLiteral("2010-05-12 11:00:00"), 99999, 0, 10, 1);
    // The slip is first stored with b as second member because the helper takes plain integers;
    // the update then sets both members to null. Had b kept it, the last row below would show
    // 1,020 instead of 1,000.
    const int none = addHead(4, QStringLiteral("2010-05-12 12:00:00"), 0, b, 20, 2);
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLhead set staff1U_CODE=null,staff2U_CODE=null where U_CODE=?"), {none}));
    auto* w = WcalcStaff::open();
    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-05-31"), 0, QString());
    // The two added slips raise 1,547 by 10 and 20, and 354 by 1 and 2.
    EXPECT_EQ(w->STinfo->text(), QStringLiteral("期間内総金額：1,577　総粗利：357"));
    ASSERT_EQ(w->LBlistStaff->ListCount(), 4);
    EXPECT_EQ(rowOf(w->LBlistStaff, 0).mid(3), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(rowOf(w->LBlistStaff, 1).mid(3), (QStringList{"1,540", "354", "40", "4"}));
    EXPECT_EQ(rowOf(w->LBlistStaff, 3).mid(3), (QStringList{"0", "0", "1,000", "300"}));
}

// The opening period: from the 15th on the month of today, before it the month before.
TEST_P(StaffStats, OpeningPeriodFollowsTheDayOfTheMonth) {
    struct Case {
        QDate today;
        const char *first, *last;
    };
    // The 14th and 15th lie on either side of the switch, and 5 January has to step back over the
    // turn of the year.
    for (const Case& c : {Case{QDate(2026, 12, 14), "2026-11-01", "2026-11-30"},
                          Case{QDate(2026, 12, 15), "2026-12-01", "2026-12-31"},
                          Case{QDate(2027, 1, 5), "2026-12-01", "2026-12-31"}}) {
        // The clock has to be set before the window opens, since the opening period is worked out
        // from it.
        QUBRAsetClock(QDateTime(c.today, QTime(23, 0)));
        auto* w = WcalcStaff::open();
        EXPECT_EQ(w->EFdateStart->text(), QString::fromLatin1(c.first)) << c.today.toString().toStdString();
        EXPECT_EQ(w->EFdateEnd->text(), QString::fromLatin1(c.last));
        w->close();
        // Delivers any deletion that closing the window put off. No event loop runs between the
        // rounds, so it would otherwise stay pending while the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A member's slips newest first with their whole figures; a double-click opens the slip
// in the window of the kind loaded, whatever the kind chosen since.
TEST_P(StaffStats, SlipsOfAMemberOpenInTheirWindow) {
    // The slip windows have to be registered before the double-clicks below, which are expected to
    // open them.
    app_->registerSlipWindows();
    auto* w = WcalcStaff::open();
    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-05-31"), 1, QStringLiteral("70"));
    w->LBlistStaff->setListIndex(1);
    using Row = QStringList;
    // Three rows, although a is named four times: the slip with a on both sides is listed once.
    // The June sale and the estimate stay out.
    ASSERT_EQ(w->LBlistDetail->ListCount(), 3);
    EXPECT_EQ(rowOf(w->LBlistDetail, 0), (Row{QString::number(h6), "'10-05-20【】", "40", "4"}));
    // The slip shows its full 1,000 and 300, although the member is credited with only 70 percent
    // of it under the rule in force.
    EXPECT_EQ(rowOf(w->LBlistDetail, 1),
              (Row{QString::number(h1),
                   QStringLiteral("'10-05-12【") + kOBrien + QStringLiteral("】件名メモ"), "1,000", "300"}));
    EXPECT_EQ(rowOf(w->LBlistDetail, 2), (Row{QString::number(h2), "'10-05-01【】", "500", "50"}));

    // Changes the kind without running the calculation, so the list still holds sales; the slip
    // has to open as kind 4 and no estimate window may appear.
    w->PMcondition2->setCurrentIndex(0);
    w->LBlistDetail->setListIndex(1);
    emit w->LBlistDetail->DoubleClick();
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    EXPECT_EQ(app_->WINdenpyoU_CODE(4, 0), h1);
    EXPECT_EQ(app_->WINdenpyoCount(1), 0);

    // Estimates loaded, the second member's list opens the estimate.
    w->LBlistStaff->setListIndex(-1);
    // Taking the selection away empties the slip list as well.
    EXPECT_EQ(w->LBlistDetail->ListCount(), 0);
    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-05-31"), 0, QString(), 0);
    // Row 3 is b, who is only the second member on the estimate, so the slip list has to search
    // both member columns.
    w->LBlistStaff->setListIndex(3);
    ASSERT_EQ(w->LBlistDetail->ListCount(), 1);
    w->LBlistDetail->setListIndex(0);
    emit w->LBlistDetail->DoubleClick();
    ASSERT_EQ(app_->WINdenpyoCount(1), 1);
    EXPECT_EQ(app_->WINdenpyoU_CODE(1, 0), estimate);
    // A new run empties the slips of the member that was selected.
    w->PBexecCalc->click();
    EXPECT_EQ(w->LBlistStaff->ListIndex(), -1);
    EXPECT_EQ(w->LBlistDetail->ListCount(), 0);
}

// A long subject in the slips of a member widens the window, as far as the screen
// allows, until it shows whole; the lists keep inside the window.
TEST_P(StaffStats, LongSubjectShowsWhole) {
    const QString subject =
        QStringLiteral("株式会社ロングネーム東日本物流サービスセンター営業本部向け年間保守契約更新");
    // The ten-digit price widens its column too, so the subject and the figures compete for the
    // same width.
    addHead(4, QStringLiteral("2010-05-13 10:00:00"), a, 0, 1234567890, 123456789, kOBrien, subject,
            QStringLiteral("メモ"));
    const QRect screen(0, 0, 1366, 740);
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), screen}});
    // A shared_ptr calls its deleter even when it holds a null pointer, so this restores the real
    // screens when the test ends, also when an ASSERT leaves it early.
    const std::shared_ptr<void> realScreens(nullptr, [](void*) { setScreenAreasForTests(std::nullopt); });
    auto* w = WcalcStaff::open();
    runWith(w, QStringLiteral("2010-05-01"), QStringLiteral("2010-05-31"), 0, QString());
    // Measured after the run but before a member is selected, so the growth checked below comes
    // from the slips being shown.
    const int before = w->width();
    w->LBlistStaff->setListIndex(1);
    // Lets posted layout and resize events take effect before anything is measured.
    QApplication::processEvents();
    QUBRAlistBox* slips = w->LBlistDetail;
    int row = -1;
    for (int r = 0; r < slips->ListCount(); ++r)
        if (slips->Cell(r, 1).contains(subject)) row = r;
    ASSERT_GE(row, 0);
    EXPECT_GT(w->width(), before);
    EXPECT_LE(w->frameGeometry().right(), screen.right());
    // QRect::right() is the last pixel inside the rectangle, that is left + width - 1, so width -
    // 21 leaves a margin of 20 pixels. The cast gives both entries the one type a braced list in a
    // range-for needs.
    for (QUBRAlistBox* list : {static_cast<QUBRAlistBox*>(w->LBlistStaff), slips})
        EXPECT_EQ(list->geometry().right(), w->width() - 21);
    for (int r = 0; r < slips->ListCount(); ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_TRUE(QUBRAlistDelegate::cutText(slips->cellOption(r, c)).isEmpty());
    // The last column has to end inside the viewport; uncut text alone would not show that, as a
    // column could be wide enough and still lie partly outside the visible area.
    EXPECT_LE(slips->columnViewportPosition(3) + slips->columnWidth(3), slips->viewport()->width());
}

TALVEX_BOTH_ENGINES(StaffStats);

}  // namespace
