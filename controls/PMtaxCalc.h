#pragma once

#include "controls/PMfixedChoice.h"

// The rounding rule of tax and line amounts: 0 to the nearest yen, 1 down, 2 up. An unknown code shows
// 四捨五入. The stored code is the row's position.
class PMtaxCalc : public PMfixedChoice {
    Q_OBJECT

public:
    explicit PMtaxCalc(QWidget* parent = nullptr);
};
