#pragma once

#include <ostream>

#include "lib/QUBRAcurrency.h"

// An exact amount against the number a test writes: equal when the number, taken as
// exact money, is the amount; a failure prints the amount in its decimals.
inline bool operator==(QUBRAcurrency amount, double written) {
    return amount == QUBRAcurrency::fromDouble(written);
}
inline void PrintTo(QUBRAcurrency amount, std::ostream* os) {
    *os << amount.toString().toStdString();
}
