#pragma once

#include "editions/PMhdmrCatProd.h"

// The marketplace directory categories, numbered from 200, by their whole names.
class PMhdmrCatProdRAKTENcatID : public PMhdmrCatProd {
    Q_OBJECT

public:
    explicit PMhdmrCatProdRAKTENcatID(QWidget* parent = nullptr) : PMhdmrCatProd(parent) {}

protected:
    Numbers numbers() const override { return {200, INT_MAX}; }
};
