#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class EFnumINT;
class QLabel;
class QPushButton;
class QWidget;

// The year and month fields with their "年" and "月" labels and the previous-month and
// next-month buttons, as the month windows (stock list, ledger lists, statements,
// product ledger, statistics) share them. The month shown lies from January 2000 to
// December 2099: a step stops there with a beep, and clamp() brings typed values back
// into it. The working year and month of the workstation are where a window starts.
class EFyearMonth : public QObject {
    Q_OBJECT

public:
    static constexpr int kFirstYear = 2000;
    static constexpr int kLastYear = 2099;
    static constexpr int kYearDigits = 4, kMonthDigits = 2;  // what the fields take

    struct Places {
        QRect year, yearLabel, month, monthLabel, before, next;
    };
    // The places in the top strip of a 750-wide month window (statements, product ledger).
    static Places topStrip() {
        return {{218, 21, 70, 22}, {295, 24, 25, 20}, {337, 21, 40, 22},
                {384, 24, 25, 20}, {421, 23, 80, 20}, {510, 23, 80, 20}};
    }
    // The controls are children of `parent`, placed at `places`; `buttonFontSize` is the
    // buttons' point size.
    EFyearMonth(QWidget* parent, const Places& places, int buttonFontSize = 10);

    EFnumINT* EFyear;
    EFnumINT* EFmonth;
    QPushButton* PBbefore;
    QPushButton* PBnext;

    // The fields read as numbers, held to their digits; text that is no number reads as 0.
    int year() const;
    int month() const;
    int targetYM() const { return year() * 100 + month(); }
    // True when the fields name a month from January 2000 to December 2099.
    bool valid() const;
    void setMonth(int year, int month);
    // The workstation's working year and month into the fields, and back.
    void showWorkingMonth();
    void storeWorkingMonth() const;
    // From now on a field that loses the focus is clamped and kept as the working year
    // or month.
    void keepWorkingMonth();
    // The year to 2000 .. 2099 and the month to 1 .. 12; true when a field changed.
    bool clampYear();
    bool clampMonth();
    // One month back (-1) or forward (1). Fields that form no date give the current
    // month instead; a step past either end stops there with a beep. stepped() follows
    // whenever the fields now name another month.
    void stepMonth(int step);
    // A step is taken only while `allowed` says so (a window that is running refuses it).
    void setStepGuard(std::function<bool()> allowed) { stepGuard_ = std::move(allowed); }

signals:
    void stepped();

private:
    std::function<bool()> stepGuard_;
};
