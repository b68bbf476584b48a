/*
 * Passes four fixed rows to PMfixedChoice; the 1 after them makes 伝票単位 the fallback.
 */
#include "controls/PMtaxRaising.h"

PMtaxRaising::PMtaxRaising(QWidget* parent)
    : PMfixedChoice({{QStringLiteral("明細単位"), 0},
                     {QStringLiteral("伝票単位"), 1},
                     {QStringLiteral("請求単位"), 2},
                     {QStringLiteral("内/非課税"), 3}},
                    1, parent) {}
