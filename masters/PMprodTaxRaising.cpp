/*
 * Adds the rows in code order, because getValue() returns the row index.
 */
#include "masters/PMprodTaxRaising.h"

PMprodTaxRaising::PMprodTaxRaising(QWidget* parent) : QComboBox(parent) {
    addItems({QStringLiteral("内税"), QStringLiteral("外税"), QStringLiteral("非課税")});
}
