#pragma once

#include "editions/PMhdmrCatProd.h"

// The brands, numbered 1 to 99, each by its name up to the first colon (":" or "："):
// a brand's name carries its label after the colon. A name without one shows whole.
class PMhdmrCatProdBRAND : public PMhdmrCatProd {
    Q_OBJECT

public:
    explicit PMhdmrCatProdBRAND(QWidget* parent = nullptr) : PMhdmrCatProd(parent) {}

    static QString brandText(const QString& name);

protected:
    Numbers numbers() const override { return {1, 99}; }
    QString rowText(const QString& name) const override { return brandText(name); }
};
