#include "lib/QUBRAround.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();

__int128 pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

long long saturate(__int128 v) {
    if (v > kMax) return kMax;
    if (v < -kMax) return -kMax;
    return static_cast<long long>(v);
}

// Whole arguments need no rounding, and writing them with 15 digits could change a large one.
bool passesUnchanged(double x) {
    return !std::isfinite(x) || x == std::trunc(x);
}

double roundWhole(double x, QUBRAroundMode mode) {
    if (passesUnchanged(x)) return x == 0 ? 0.0 : x;
    // Not whole means |x| < 2^52, well inside the units' range.
    return static_cast<double>(QUBRAdecimalUnits(x, 0, mode));
}

}  // namespace

__int128 QUBRAdivRound(__int128 value, __int128 unit, QUBRAroundMode mode) {
    const bool negative = value < 0;
    const __int128 a = negative ? -value : value;
    __int128 q = a / unit;
    const __int128 r = a % unit;
    switch (mode) {
        case QUBRAroundMode::TowardZero:
            break;
        case QUBRAroundMode::AwayFromZero:
            if (r != 0) ++q;
            break;
        case QUBRAroundMode::HalfAwayFromZero:
            if (2 * r >= unit) ++q;
            break;
    }
    return negative ? -q : q;
}

long long QUBRAdecimalUnits(double x, int places, QUBRAroundMode mode) {
    if (std::isnan(x) || x == 0) return 0;
    if (std::isinf(x)) return x > 0 ? kMax : -kMax;

    // "-d.dddddddddddddde±x": the shortest decimal that money texts were written as.
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 14);
    *res.ptr = '\0';  // to_chars writes no terminator; the exponent is read up to here
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    __int128 digits = 0;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') digits = digits * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);  // "e+02", "e-05"

    // value = digits * 10^(exponent - 14); in units of 10^-places that is digits * 10^scale.
    const int scale = exponent - 14 + places;
    __int128 units;
    if (scale >= 0) {
        if (scale > 19) return negative ? -kMax : kMax;
        units = digits * pow10(scale);
    } else if (-scale > 30) {
        // Far below one unit (digits < 10^15): only rounding away from zero makes a unit of it.
        units = mode == QUBRAroundMode::AwayFromZero ? 1 : 0;
    } else {
        units = QUBRAdivRound(digits, pow10(-scale), mode);
    }
    return saturate(negative ? -units : units);
}

double QUBRAnumFloor(double x) {
    return roundWhole(x, QUBRAroundMode::TowardZero);
}

double QUBRAnumCeil(double x) {
    return roundWhole(x, QUBRAroundMode::AwayFromZero);
}

double QUBRAnumRound(double x) {
    if (passesUnchanged(x)) return x == 0 ? 0.0 : x;
    // Thousandths first, so a value a hair below a half (2.4996) goes up; then halves away from zero.
    const long long thousandths = QUBRAdecimalUnits(x, 3, QUBRAroundMode::HalfAwayFromZero);
    return static_cast<double>(QUBRAdivRound(thousandths, 1000, QUBRAroundMode::HalfAwayFromZero));
}
