#pragma once

#include "controls/PMfixedChoice.h"

// The tax posting unit: 0 per line, 1 per slip, 2 per billing statement, 3 tax included or not taxed. An
// unknown code shows 伝票単位. The stored code is the row's position.
class PMtaxRaising : public PMfixedChoice {
    Q_OBJECT

public:
    explicit PMtaxRaising(QWidget* parent = nullptr);
};
