#pragma once

#include <QComboBox>

// A product's tax kind: "内税" (0, included), "外税" (1, added), "非課税" (2, exempt);
// the value is the row. A kind outside 0-2 selects "外税".
class PMprodTaxRaising : public QComboBox {
    Q_OBJECT

public:
    explicit PMprodTaxRaising(QWidget* parent = nullptr);

    int getValue() const { return currentIndex(); }
    void setValue(int kind) { setCurrentIndex(kind < 0 || kind > 2 ? 1 : kind); }
};
