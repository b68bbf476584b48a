#pragma once

#include "controls/PMfixedChoice.h"

// A product's or line's tax kind: 0 tax included, 1 tax added, 2 not taxed. An unknown code shows 外税.
// The stored code is the row's position.
class PMprodTaxRaising : public PMfixedChoice {
    Q_OBJECT

public:
    explicit PMprodTaxRaising(QWidget* parent = nullptr);
};
