/*
 * Builds the month controls and keeps them in step with the workstation's working month. The
 * fields' text is the only store of the month shown: readers parse it afresh and setMonth() writes
 * it back. Typed values may lie outside the range until a clamp or a step corrects them, so
 * valid() tells whether they name a usable month.
 */
#include "controls/EFyearMonth.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

#include "data/DruntimeDefUnique.h"
#include "data/TableObjects.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

EFyearMonth::EFyearMonth(QWidget* parent, const Places& places, int buttonFontSize) : QObject(parent) {
    EFyear = new EFnumINT(parent);
    EFyear->setGeometry(places.year);
    EFmonth = new EFnumINT(parent);
    EFmonth->setGeometry(places.month);
    // A field takes the digits of its figure only: the month key (year × 100 + month) and
    // the dates made from the fields stay within range whatever is typed.
    QUBRAnumberValidator::limitDigits(EFyear, kYearDigits);
    QUBRAnumberValidator::limitDigits(EFmonth, kMonthDigits);
    auto* yearLabel = new QLabel(QStringLiteral("年"), parent);
    yearLabel->setGeometry(places.yearLabel);
    auto* monthLabel = new QLabel(QStringLiteral("月"), parent);
    monthLabel->setGeometry(places.monthLabel);
    const auto button = [&](const QString& text, QRect place) {
        auto* b = new QPushButton(text, parent);
        b->setGeometry(place);
        // In a dialog an auto-default button could be pressed by Return typed in a field, which
        // would step the month unasked.
        b->setAutoDefault(false);
        QUBRAsetScreenFont(b, buttonFontSize);
        return b;
    };
    PBbefore = button(QStringLiteral("← 前月"), places.before);
    PBnext = button(QStringLiteral("次月 →"), places.next);
    connect(PBbefore, &QPushButton::clicked, this, [this] { stepMonth(-1); });
    connect(PBnext, &QPushButton::clicked, this, [this] { stepMonth(1); });
}

namespace {

// The largest figures that kYearDigits and kMonthDigits allow; keep them in step.
constexpr int kYearBound = 9999, kMonthBound = 99;

}  // namespace

int EFyearMonth::year() const {
    return QUBRAvalInt(EFyear->text(), kYearBound);
}

int EFyearMonth::month() const {
    return QUBRAvalInt(EFmonth->text(), kMonthBound);
}

bool EFyearMonth::valid() const {
    const int y = year(), m = month();
    return y >= kFirstYear && y <= kLastYear && m >= 1 && m <= 12;
}

void EFyearMonth::setMonth(int year, int month) {
    EFyear->setText(QString::number(year));
    EFmonth->setText(QString::number(month));
}

void EFyearMonth::showWorkingMonth() {
    if (DruntimeDefUnique* d = Tables().DruntimeDefUnique.get()) setMonth(d->useYear, d->useMonth);
}

// Stores the fields as they stand, without clamping.
void EFyearMonth::storeWorkingMonth() const {
    if (DruntimeDefUnique* d = Tables().DruntimeDefUnique.get()) {
        d->useYear = year();
        d->useMonth = month();
    }
}

// Call it once per object: a second call would connect the handlers again. Each handler clamps
// first, so the value kept is within range.
void EFyearMonth::keepWorkingMonth() {
    connect(EFyear, &EFbase::LostFocus, this, [this] {
        clampYear();
        if (DruntimeDefUnique* d = Tables().DruntimeDefUnique.get()) d->useYear = year();
    });
    connect(EFmonth, &EFbase::LostFocus, this, [this] {
        clampMonth();
        if (DruntimeDefUnique* d = Tables().DruntimeDefUnique.get()) d->useMonth = month();
    });
}

namespace {

// True only when the number itself had to move. Month "13" becomes "12" and gives true; "07" is
// rewritten as "7" but gives false.
bool clampField(EFnumINT* field, int low, int high, int bound) {
    const int v = QUBRAvalInt(field->text(), bound);
    const int bounded = qBound(low, v, high);
    const QString text = QString::number(bounded);
    if (field->text() == text) return false;
    field->setText(text);
    return v != bounded;
}

}  // namespace

bool EFyearMonth::clampYear() {
    return clampField(EFyear, kFirstYear, kLastYear, kYearBound);
}

bool EFyearMonth::clampMonth() {
    return clampField(EFmonth, 1, 12, kMonthBound);
}

void EFyearMonth::stepMonth(int step) {
    if (stepGuard_ && !stepGuard_()) return;
    // A month past 12 steps from December, as the fields are clamped when they are left.
    QDate from(qBound(1, year(), 9999), qBound(1, month(), 12), 1);
    QDate to;
    // A field without a number names no month: the current one is taken.
    if (year() < 1 || month() < 1 || !from.isValid()) {
        const QDate today = QUBRAtoday();
        // With from and to equal, the beep below stays silent: falling back to the current month
        // is no blocked step.
        from = to = QDate(today.year(), today.month(), 1);
    } else {
        to = from.addMonths(step);
    }
    // Months are compared as year × 100 + month, here 200001 to 209912.
    const int first = kFirstYear * 100 + 1, last = kLastYear * 100 + 12;
    int key = qBound(first, to.year() * 100 + to.month(), last);
    // The start is bounded too. A step on from 209912 gives 210001, which is held to 209912 and
    // equals the start, so it beeps.
    const int fromKey = qBound(first, from.year() * 100 + from.month(), last);
    // Read before setMonth() overwrites the fields. A typed 2024/13 stepped forward goes from
    // December to 202501, and stepped() follows because 202413 was shown.
    const int shown = targetYM();
    // At either end the step goes no further; the fields still show the end month.
    if (key == fromKey && to != from) QUBRAseam::beep();
    setMonth(key / 100, key % 100);
    if (key != shown) emit stepped();
}
