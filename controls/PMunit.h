#pragma once

#include "data/MSTunit.h"
#include "controls/PMcodeList.h"

// The unit popup: "（なし）" (code 0), then every unit in code order.
class PMunit : public PMcodeList {
    Q_OBJECT

public:
    explicit PMunit(QWidget* parent = nullptr);

    void Event_Open() override;

private:
    MSTunit MSTunit_;
};
