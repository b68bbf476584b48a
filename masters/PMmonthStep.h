#pragma once

#include "controls/PMfixedChoice.h"

// The month of receipt or payment, counted in months from the month of the closing day (0 to 12). An unknown
// code shows 当月. The stored code is the row's position.
class PMmonthStep : public PMfixedChoice {
    Q_OBJECT

public:
    explicit PMmonthStep(QWidget* parent = nullptr);
};
