#pragma once

#include "controls/EFcustBase.h"

// The partner field that picks customers (the sales side).
class EFcustU : public EFcustBase {
    Q_OBJECT

public:
    explicit EFcustU(QWidget* parent = nullptr);

protected:
    void Event_open() override;
};
