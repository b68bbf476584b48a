#pragma once

#include "controls/EFcustBase.h"

// The partner field that picks suppliers (the purchase side).
class EFcustS : public EFcustBase {
    Q_OBJECT

public:
    explicit EFcustS(QWidget* parent = nullptr);

protected:
    void Event_open() override;
};
