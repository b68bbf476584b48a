#pragma once

#include <QString>

#include "lib/QUBRAcurrency.h"

// The SRY edition's price arithmetic, exact: minute rates, a process's amount and the
// decided price after the rate in percent.
namespace SryPricing {

// The whole number away from zero (63.33 gives 64, -1.5 gives -2).
QUBRAcurrency ceilAway(QUBRAcurrency value);
// The rate per minute of an hourly rate: hourly / 60, whole, away from zero (4,500 gives
// 75, 3,800 gives 64).
QUBRAcurrency minuteRate(QUBRAcurrency hourly);
// The decided price of a total at a rate in percent: the total itself at exactly 100,
// otherwise total × rate / 100 whole, away from zero (100 at 7 gives 7, 12,345 at 90 11,111).
QUBRAcurrency decided(QUBRAcurrency total, QUBRAcurrency ratePercent);
// What the window shows of it: "12,345" at 100, "12,345→11,111" otherwise.
QString decidedText(QUBRAcurrency total, QUBRAcurrency ratePercent);
// A whole number with thousands separators and a leading minus.
QString wholeText(QUBRAcurrency value);
// A number with thousands separators and up to four decimals ("12.5", "3,800", "1.5").
QString groupedText(QUBRAcurrency value);
// Whether a line's unit price field holds the decided price (its digits within what the
// field takes), and what the decision window says of one it does not.
bool unitPriceHolds(QUBRAcurrency price);
QString tooLargeText();
// A typed number ("4,500", blanks of either width, empty as 0).
QUBRAcurrency numberOf(const QString& text);

}  // namespace SryPricing
