#include <gtest/gtest.h>

#include <QDateTime>
#include <QPushButton>
#include <QWidget>

#include "controls/EFyearMonth.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAseam.h"

namespace {

// A step moves one month across the year's end, normalises a month past 12 first,
// takes the current month for fields that form no date, and stops at January 2000
// and December 2099 with a beep and no further month.
TEST(EFyearMonth, StepsWithinTheBounds) {
    QUBRAsetClock(QDateTime(QDate(2009, 7, 20), QTime(9, 0)));
    QWidget window;
    EFyearMonth pair(&window, {{0, 0, 70, 22},
                               {70, 0, 20, 20},
                               {90, 0, 40, 22},
                               {130, 0, 20, 20},
                               {0, 30, 80, 20},
                               {90, 30, 80, 20}});
    int stepped = 0;
    QObject::connect(&pair, &EFyearMonth::stepped, [&] { ++stepped; });
    const struct {
        const char* year;
        const char* month;
        int step;
        int wantYear, wantMonth;
        bool moved, beep;
    } cases[] = {
        {"2009", "1", -1, 2008, 12, true, false}, {"2009", "12", 1, 2010, 1, true, false},
        {"2009", "13", 1, 2010, 1, true, false},  {"", "", 1, 2009, 7, true, false},
        {"2000", "1", -1, 2000, 1, false, true},  {"2099", "12", 1, 2099, 12, false, true},
        {"1999", "5", 1, 2000, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month);
        pair.EFyear->setText(QString::fromLatin1(c.year));
        pair.EFmonth->setText(QString::fromLatin1(c.month));
        const int before = stepped, beeps = QUBRAseam::beepCount();
        (c.step < 0 ? pair.PBbefore : pair.PBnext)->click();
        EXPECT_EQ(pair.year(), c.wantYear);
        EXPECT_EQ(pair.month(), c.wantMonth);
        EXPECT_EQ(stepped, before + (c.moved ? 1 : 0));
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + (c.beep ? 1 : 0));
    }
    // Typed values brought back into the bounds: a field that changes says so.
    pair.EFyear->setText(QStringLiteral("2100"));
    pair.EFmonth->setText(QStringLiteral("0"));
    EXPECT_FALSE(pair.valid());
    EXPECT_TRUE(pair.clampYear());
    EXPECT_TRUE(pair.clampMonth());
    EXPECT_EQ(pair.targetYM(), 209901);
    EXPECT_TRUE(pair.valid());
    EXPECT_FALSE(pair.clampYear());
    QUBRAsetClock(QDateTime());
}

}  // namespace
