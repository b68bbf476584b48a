#pragma once

#include "controls/PMcatProd2.h"

// The HDMR edition's category popups: one number range of the categories after
// "（なし）" (0). Of several rows with one code the last is the one chosen.
class PMhdmrCatProd : public PMcatProd2 {
    Q_OBJECT

public:
    explicit PMhdmrCatProd(QWidget* parent = nullptr) : PMcatProd2(parent) {}

    void setValue(int code) override;
};
