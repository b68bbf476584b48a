#pragma once

#include "editions/PMhdmrCatProd.h"

// The appeal categories, numbered 100 to 199, by their whole names.
class PMhdmrCatProdAPPEAL : public PMhdmrCatProd {
    Q_OBJECT

public:
    explicit PMhdmrCatProdAPPEAL(QWidget* parent = nullptr) : PMhdmrCatProd(parent) {}

protected:
    Numbers numbers() const override { return {100, 199}; }
};
