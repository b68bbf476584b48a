#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QTest>
#include <QToolTip>
#include <QPushButton>
#include <QWidget>

#include "controls/EFyearMonth.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAseam.h"

namespace {

const EFyearMonth::Places kPlaces = {{0, 0, 70, 22},   {70, 0, 20, 20}, {90, 0, 40, 22},
                                     {130, 0, 20, 20}, {0, 30, 80, 20}, {90, 30, 80, 20}};

// A step moves one month across the year's end, normalises a month past 12 first,
// takes the current month for fields that form no date, and stops at January 2000
// and December 2099 with a beep and no further month.
TEST(EFyearMonth, StepsWithinTheBounds) {
    QUBRAsetClock(QDateTime(QDate(2009, 7, 20), QTime(9, 0)));
    QWidget window;
    EFyearMonth pair(&window, kPlaces);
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

// The year field takes four digits and the month field two, typed, pasted or committed;
// a text set past them reads held to those digits, so that the month key and the period
// computed from it stay in range (202602301 once reached year × 100 + month in an int).
TEST(EFyearMonth, FieldsTakeOnlyTheirDigits) {
    QWidget window;
    EFyearMonth pair(&window, kPlaces);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    enum How { Typed, Pasted };
    const struct {
        How how;
        bool year;
        QString input, shown;
    } entries[] = {
        {Typed, true, QStringLiteral("202602301"), QStringLiteral("2026")},
        {Typed, true, QStringLiteral("２０２６０２"), QStringLiteral("2026")},
        {Typed, true, QStringLiteral("99999999999999999999"), QStringLiteral("9999")},
        {Typed, false, QStringLiteral("123"), QStringLiteral("12")},
        {Typed, false, QStringLiteral("-123"), QStringLiteral("-12")},
        {Pasted, true, QStringLiteral("202602301"), QString()},
        {Pasted, true, QStringLiteral("2026"), QStringLiteral("2026")},
        {Pasted, false, QStringLiteral("007"), QString()},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE((e.year ? "year " : "month ") + e.input.toStdString());
        EFnumINT* field = e.year ? pair.EFyear : pair.EFmonth;
        field->clear();
        field->setFocus();
        if (e.how == Typed) {
            for (const QChar c : e.input)
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else {
            QApplication::clipboard()->setText(e.input);
            field->paste();
        }
        EXPECT_EQ(field->text(), e.shown);
    }
    // The fifth digit of a year is told beside the field, with the field's own limit.
    pair.EFyear->setText(QStringLiteral("2026"));
    pair.EFyear->end(false);
    const int beeps = QUBRAseam::beepCount();
    QTest::keyClick(pair.EFyear, Qt::Key_0);
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("入力できる数は 4 桁までです"));

    const QString forty(40, u'9');
    const struct {
        QString year, month;
        int targetYM;
        bool valid;
    } set[] = {
        {QStringLiteral("202602301"), QStringLiteral("1"), 999901, false},
        {forty, forty, 999999, false},
        {QLatin1Char('-') + forty, QLatin1Char('-') + forty, -999999, false},
        {QStringLiteral("2026"), QStringLiteral("2.5"), 202602, true},
    };
    for (const auto& s : set) {
        SCOPED_TRACE(s.year.left(12).toStdString() + "/" + s.month.left(12).toStdString());
        pair.EFyear->setText(s.year);
        pair.EFmonth->setText(s.month);
        EXPECT_EQ(pair.targetYM(), s.targetYM);
        EXPECT_EQ(pair.valid(), s.valid);
        // Clamped into the months the strip shows, however far out the text was.
        pair.clampYear();
        pair.clampMonth();
        EXPECT_TRUE(pair.valid());
    }
}

}  // namespace
