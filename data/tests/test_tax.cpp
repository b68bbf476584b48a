// Tax-rate periods: the default periods of a new table and the rate in force on a day.
#include <gtest/gtest.h>

#include "data/MSTtax.h"
#include "data/tests/DataTest.h"

namespace {

class TaxTest : public DataTest {};

TEST_P(TaxTest, ANewTableRunsUpToTheCurrentRateAndAnExistingOneIsNeverTouched) {
    MSTtax tax;
    ASSERT_DONE(tax.checkTable(true));
    tax.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(tax.recordCount, 4);
    // Oldest first, in the order of their codes, so the period at index 0 has code 1.
    const QList<QPair<QDate, double>> expected = {{QDate(1989, 4, 1), 0.03},
                                                  {QDate(1997, 4, 1), 0.05},
                                                  {QDate(2014, 4, 1), 0.08},
                                                  {QDate(2019, 10, 1), 0.10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tax.dat[i].U_CODE, i + 1);
        EXPECT_EQ(tax.dat[i].startDate, expected[i].first.startOfDay());
        EXPECT_EQ(tax.dat[i].rate, expected[i].second);
    }

    // A company made with the two old periods keeps exactly those.
    exec(QStringLiteral("delete from TBLtax where U_CODE>'2'"));
    ASSERT_DONE(tax.checkTable(true));
    // The count arrives in U_CODE, the field named inside it, so the 2 below is a number of rows
    // and not a code.
    tax.searchData(QStringLiteral("count(U_CODE)"), QString());
    EXPECT_EQ(tax.dat[0].U_CODE, 2);
    // A restore's empty table gets none.
    exec(QStringLiteral("delete from TBLtax"));
    ASSERT_DONE(tax.checkTable(false));
    tax.searchData(QStringLiteral("count(U_CODE)"), QString());
    EXPECT_EQ(tax.dat[0].U_CODE, 0);
}

TEST_P(TaxTest, TheRateInForceOnADay) {
    MSTtax tax;
    ASSERT_DONE(tax.checkTable(true));
    // A period holds from its start day on: 1997-03-31 still gives 0.03 and 1997-04-01 gives 0.05.
    // Slashes, blanks around them and a day without its year are read as dates. Text that is
    // blank, has no separators or names a day that does not exist, such as 2008-02-30, gives 0.0,
    // the same as a day before the first period.
    const struct {
        QString day;
        double rate;
    } cases[] = {
        {"1989-03-31", 0.0},
        {"1989-04-01", 0.03},
        {"1997-03-31", 0.03},
        {"1997-04-01", 0.05},
        {"2008/04/01", 0.05},
        {"2014-03-31", 0.05},
        {"2014-04-01", 0.08},
        {"2019-09-30", 0.08},
        {"2019-10-01", 0.10},
        {"2024-05-06", 0.10},
        {"4/1", 0.10},
        {"2008 / 04 / 01", 0.05},
        {"", 0.0},
        {"   ", 0.0},
        {"　", 0.0},
        {"2008-13-01", 0.0},
        {"20080401", 0.0},
        {"2008-02-29", 0.05},
        {"2008-02-30", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(tax.LIBgetTaxRateByDate(c.day), c.rate) << c.day.toStdString();

    // Of two periods with one start date, the one entered later applies.
    ASSERT_DONE(
        tax.insertData(QStringLiteral("startDate,rate"), QStringLiteral("'2019-10-01 00:00:00','0.12'")));
    EXPECT_EQ(tax.LIBgetTaxRateByDate(QStringLiteral("2020-01-01")), 0.12);
    // A rate is accepted when it belongs to one of the periods, even one that has ended: 0.08
    // passes although 2019-10-01 replaced it, while 0.07 was never entered.
    EXPECT_TRUE(tax.LIBcheckCorrectRate(0.08));
    EXPECT_FALSE(tax.LIBcheckCorrectRate(0.07));
}

TALVEX_BOTH_ENGINES(TaxTest);

}  // namespace
