#pragma once

// Rounding of amounts to whole yen. Down and up mean toward and away from zero; the
// rule works on the absolute value and the result keeps the argument's sign.
//
// Each function first takes the double's value written with 15 significant digits and
// applies its rule to that decimal exactly, so a binary artefact never moves a yen:
// 100 * 1.1 (110.00000000000001 in double) rounds up to 110, and 229.99999999999997
// rounds down to 230. A whole argument (and infinity or NaN) comes back unchanged.

double QUBRAnumFloor(double x);  // the whole number toward zero
double QUBRAnumCeil(double x);   // the whole number away from zero
double QUBRAnumRound(double x);  // to three decimals first, then halves away from zero

enum class QUBRAroundMode { TowardZero, AwayFromZero, HalfAwayFromZero };

// value / unit (unit > 0), rounded exactly by mode.
__int128 QUBRAdivRound(__int128 value, __int128 unit, QUBRAroundMode mode);

// The finite x written with 15 significant digits, rounded by mode to `places` (0..4)
// decimals, as a count of 10^-places units. Saturates at the range of qint64.
long long QUBRAdecimalUnits(double x, int places, QUBRAroundMode mode);
