/*
 * Passes three fixed rows to PMfixedChoice, with 0 as fallback.
 */
#include "controls/PMtaxCalc.h"

PMtaxCalc::PMtaxCalc(QWidget* parent)
    : PMfixedChoice(
          {{QStringLiteral("四捨五入"), 0}, {QStringLiteral("切り捨て"), 1}, {QStringLiteral("切り上げ"), 2}},
          0, parent) {}
