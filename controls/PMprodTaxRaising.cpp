/*
 * Hands the base three rows whose values equal their positions, with row 1 as fallback.
 */
#include "controls/PMprodTaxRaising.h"

PMprodTaxRaising::PMprodTaxRaising(QWidget* parent)
    : PMfixedChoice({{QStringLiteral("内税"), 0}, {QStringLiteral("外税"), 1}, {QStringLiteral("非課税"), 2}},
                    1, parent) {}
