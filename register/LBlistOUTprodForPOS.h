#pragma once

#include "lib/QUBRAlistBox.h"

// The products sold in the register report's period: code (hidden), category, name and
// quantity, from the one grouped query of the report's store.
class LBlistOUTprodForPOS : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBlistOUTprodForPOS(QWidget* parent = nullptr);
};
