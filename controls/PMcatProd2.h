#pragma once

#include "controls/PMcatProd.h"

// The product category popup with a first row "（なし）" (no category, or all categories).
class PMcatProd2 : public PMcatProd {
    Q_OBJECT

public:
    explicit PMcatProd2(QWidget* parent = nullptr) : PMcatProd(parent) {}

protected:
    bool withNoneRow() const override { return true; }
};
